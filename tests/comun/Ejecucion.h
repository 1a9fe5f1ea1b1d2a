// A program run whole, as a shell would run it, and what it gave: for the tests of the
// command line, the record's modes, the installation and the tools that read its files.
#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QStringList>

struct TEjecucion {
    int estado = -1;    // the exit status; -1 when it crashed, did not start or did not end in time
    QByteArray salida;  // standard output as written
    QByteArray errores; // the error stream without Qt's notices of a root session with no runtime folder

    bool terminado() const { return estado >= 0; }
    // Each split at every '\n', without its empty lines unless they are kept (then the end
    // of the last line gives one more).
    QStringList lineas(Qt::SplitBehavior partes = Qt::SkipEmptyParts) const;
    QStringList lineasDeError(Qt::SplitBehavior partes = Qt::SkipEmptyParts) const;
};

// Runs the program with entrada on its standard input (then closed), and waits for it at
// most espera milliseconds; one still running then is killed.
TEjecucion Ejecuta(const QString &programa, const QStringList &argumentos,
                   const QProcessEnvironment &entorno = QProcessEnvironment::systemEnvironment(),
                   const QByteArray &entrada = {}, int espera = 60000);

// This process's environment with each "NAME=value" set.
QProcessEnvironment EntornoCon(const QStringList &variables);

// The environment of a run with the record at registro (empty: none configured) and
// its data and settings folders in datos, so that it never reads or changes the user's.
QProcessEnvironment EntornoAislado(const QString &registro, const QString &datos);
