// The operational qualification: the reference studies, whose expected results were
// computed apart from the program, through the one road from a study to its results;
// each study's file written and read back; the record exercised in a temporary SQLite
// record; and the laboratory's own studies with the verdicts it expects.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

struct TCasoOQ {
    QString caso;
    QString descripcion;
    QStringList diferencias; // each one names what differs; none when the case is right
    QString omitido = {};    // why the case does not run here; empty when it runs
    bool correcto() const { return diferencias.isEmpty(); }
};

// Runs a step of a case; its failure (ErrorAplicacion or another exception) becomes a
// difference, "paso: message".
void SinExcepcion(QStringList &diferencias, const QString &paso, const std::function<void()> &trabajo);

// Every study of esperados.json in the folder, in its order: the JSON fields and the
// report's lines with the decimal point and with the decimal comma, compared within the
// data's tolerance (texts and the critical value exactly), and the study's file through
// the writer and the reader. Throws ErrorAplicacion when esperados.json cannot be read.
QList<TCasoOQ> CompruebaReferencias(const QString &carpeta);

// A temporary SQLite record: a study incorporated, the chain verified whole, one row
// changed behind the record's back, and the change found at that entry.
TCasoOQ CompruebaRegistro(const QString &estudio);

// The laboratory's studies: the folder's veredictos.txt names each study and its
// conditions' verdicts ("archivo.w07 = ESTABLE, INESTABLE"; # starts a comment); a study
// of the folder it does not name is a difference too. Throws ErrorAplicacion when the
// list cannot be read or a line is not of that form.
QList<TCasoOQ> CompruebaEstudiosLaboratorio(const QString &carpeta);
