// The record's results as text: a study's history as rows and lines (--historial, the
// history window, its printed page and CSV), and the line --verificar writes for a file.
#pragma once

#include "core/comun/FilaHistorial.h"
#include "core/registro/Registro.h"

// The rows of the entries in the order given (linaje: newest first); an entry's
// changes in their own order. A signature's row names its meaning and who signed; one
// whose state a later save among the entries replaced reads "firma anulada".
QList<TFilaHistorial> FilasHistorial(const QList<TEntrada> &entradas);

// A header line, then a line per row, its columns separated by tabs; a tab, a line end
// or a backslash inside a value is written as \t, \n, \r or \\.
QStringList LineasHistorial(const QList<TFilaHistorial> &filas);

// "FILE: registrado (guardado por USER en STATION, DATE)" and the like, then, when
// its history rests on an altered entry, a line naming it; then a line per signature
// of a signed state ("FILE: Realizado por: …"), or "FILE: sin firmas".
QStringList LineasVerificacion(const QString &archivo, const TEstadoArchivo &estado);

// What closes a check's lines: the record's identity and head (read now, in the view the
// caller holds), then why this workstation refuses the record, if it does.
QStringList LineasAncla(AlmacenRegistro &almacen);

// The whole chain's check as --verificar-registro and "Verificar..." give it, from one view:
// its line, then LineasAncla. bien: intact and not refused.
QStringList LineasVerificacionRegistro(Registro &registro, bool &bien);
