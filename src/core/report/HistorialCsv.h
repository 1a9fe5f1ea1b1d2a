// A study's history for a spreadsheet, written by the export's CSV rules; kept with the
// exports so the record's code does not lean on them.
#pragma once

#include "core/comun/FilaHistorial.h"

#include <QByteArray>

// The entry's number, the history's columns, the workstation and the SHA-256 of the
// state the entry names (TablaCsv's rules).
QByteArray HistorialCsv(const QList<TFilaHistorial> &filas, QChar separadorDecimal);
// The record's history: its columns (ColumnasRegistro) and the state's SHA-256.
QByteArray HistorialRegistroCsv(const QList<TFilaHistorial> &filas, QChar separadorDecimal);
