// One row of a study's history as every view shows it (--historial, the history window,
// its printed pages, its CSV, the dossier), or of the record's whole history
// (--historial-registro, its window): plain texts the record gives.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// An entry with one of its changes, or the entry alone.
struct TFilaHistorial {
    qint64 entrada = 0;
    QString fechaHora; // local date and time with the workstation's offset
    QString usuario;
    QString estacion;
    QString accion;
    QString lugar;     // the field or cell; for an issue, what was issued
    QString anterior;
    QString nuevo;     // for an issue, the verdict; for a failed replacement, its error
    QString motivo;
    QString contenido; // SHA-256 of the state the entry names
    // The record's history: the study's file the entry names, or the account ("cuenta
    // «ana»"); and the exception a reviewer must see it as, if any ("firma anulada").
    QString estudio;
    QString excepcion;
};

// The history's columns, as --historial's header, the history window and its printed
// page name them, and a row's texts in that order.
QStringList ColumnasHistorial();
QStringList CamposHistorial(const TFilaHistorial &fila);
// The record's history's columns (--historial-registro's header, its window): the entry,
// the workstation, the study or account and the exception besides.
QStringList ColumnasRegistro();
QStringList CamposRegistro(const TFilaHistorial &fila);
