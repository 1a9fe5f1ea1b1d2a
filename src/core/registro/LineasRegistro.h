// The record's results as text: a study's history as rows and lines (--historial, the
// history window, its printed page and CSV), and the line --verificar writes for a file.
#pragma once

#include "core/registro/Registro.h"

// One row of a study's history: an entry with one of its changes, or the entry alone.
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
};

// The rows of the entries in the order given (linaje: newest first); an entry's
// changes in their own order. A signature's row names its meaning and who signed; one
// whose state a later save among the entries replaced reads "firma anulada".
QList<TFilaHistorial> FilasHistorial(const QList<TEntrada> &entradas);

// A header line, then a line per row, its columns separated by tabs; a tab, a line end
// or a backslash inside a value is written as \t, \n, \r or \\.
QStringList LineasHistorial(const QList<TFilaHistorial> &filas);

// The history's columns, as --historial's header, the history window and its printed
// page name them, and a row's texts in that order.
QStringList ColumnasHistorial();
QStringList CamposHistorial(const TFilaHistorial &fila);

// "FILE: registrado (guardado por USER en STATION, DATE)" and the like, then, when
// its history rests on an altered entry, a line naming it; then a line per signature
// of a signed state ("FILE: Realizado por: …"), or "FILE: sin firmas".
QStringList LineasVerificacion(const QString &archivo, const TEstadoArchivo &estado);
