// The record's results as text: a study's history as rows and lines (--historial, the
// history window, its printed page and CSV), the record's whole history and the
// exceptions a reviewer must see (--historial-registro, its window, the review of a
// study's history), and the line --verificar writes for a file.
#pragma once

#include "core/comun/FilaHistorial.h"
#include "core/registro/Registro.h"

#include <QDate>
#include <QSet>
#include <optional>

// The rows of the entries in the order given (linaje: newest first); an entry's
// changes in their own order. A signature's row names its meaning and who signed; one
// whose state a later save among the entries replaced reads "firma anulada". A review's
// names the last entry it covers and who reviewed.
QList<TFilaHistorial> FilasHistorial(const QList<TEntrada> &entradas);

// A header line, then a line per row, its columns separated by tabs; a tab, a line end
// or a backslash inside a value is written as \t, \n, \r or \\.
QStringList LineasHistorial(const QList<TFilaHistorial> &filas);

// "FILE: registrado (guardado por USER en STATION, DATE)" and the like, then, when
// its history rests on an altered entry, a line naming it; then a line per signature
// of a signed state ("FILE: Realizado por: …"), or "FILE: sin firmas"; then a line per
// review of its history ("FILE: Historial revisado por: …").
QStringList LineasVerificacion(const QString &archivo, const TEstadoArchivo &estado);

// What closes a check's lines: the record's identity and head (read now, in the view the
// caller holds), then why this workstation refuses the record, if it does.
QStringList LineasAncla(AlmacenRegistro &almacen);

// The whole chain's check as --verificar-registro and "Verificar..." give it, from one view:
// its line, then LineasAncla. bien: intact and not refused.
QStringList LineasVerificacionRegistro(Registro &registro, bool &bien);

// The events of a history a reviewer must see: wrong passwords, locks, resets, signatures a
// later save annulled, incorporations, and among these the changes made outside the program
// (a file incorporated at a path where another content of it was recorded), and saves of a
// change whose reason was left empty. Decided over the entries given, in order: the
// record's every entry, or at least its incorporations, saves, failed replacements and the
// signatures asked about.
class Excepciones {
public:
    explicit Excepciones(const QList<TEntrada> &entradas);
    // The exception the entry is ("firma anulada"...); empty for none.
    QString de(const TEntrada &entrada) const;

private:
    QSet<qint64> anuladas_;
    QSet<qint64> fuera_;
};

// What the record's history is filtered by; empty fields keep every entry.
struct TFiltroRegistro {
    std::optional<QDate> desde, hasta; // the entry's local date, both included
    QString usuario;  // the entry's user, or the account it concerns
    QString accion;   // the action's word or key, or the exception's word
    QString estudio;  // part of the study's file, or of the account ("cuenta «ana»")
    bool excepciones = false; // only the entries that are exceptions
};

// The record's every entry as rows (an entry with its changes, as FilasHistorial), with the
// study or account it concerns and its exception, newest first; those the filter keeps.
QList<TFilaHistorial> FilasRegistro(Registro &registro, const TFiltroRegistro &filtro);

// A study's history as a reviewer reads it: its rows with their exceptions, the
// exceptions first, each part newest first.
QList<TFilaHistorial> FilasParaRevision(Registro &registro, const QList<TEntrada> &linaje);

// A header line (CabeceraRegistro), then a line per row, escaped as LineasHistorial does.
QStringList LineasHistorialRegistro(const QList<TFilaHistorial> &filas);
