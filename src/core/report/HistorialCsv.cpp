/*
 * Builds a history as a table of text cells, a heading row and then a row per entry in the order
 * given, and leaves separators, quoting and line ends to TablaCsv. Cells pass through TextoCsv on
 * the way, except the first of each row.
 */
#include "core/report/HistorialCsv.h"
#include "core/comun/TextosRegistro.h"
#include "core/report/Exportacion.h"

QByteArray HistorialCsv(const QList<TFilaHistorial> &filas, QChar separadorDecimal)
{
    // The headings must keep the order in which the loop fills a row: number, CamposHistorial,
    // workstation, content.
    QList<QStringList> tabla{QStringList{MensajesRegistro::ColumnaEntrada} + ColumnasHistorial()
                             + QStringList{MensajesRegistro::ColumnaEstacion, MensajesRegistro::ColumnaContenido}};
    for (const TFilaHistorial &f : filas) {
        // Every field but the entry's number is text typed by someone.
        QStringList campos{QString::number(f.entrada)};
        for (const QString &t : CamposHistorial(f) + QStringList{f.estacion, f.contenido})
            campos << TextoCsv(t);
        tabla << campos;
    }
    return TablaCsv(tabla, separadorDecimal);
}

QByteArray HistorialRegistroCsv(const QList<TFilaHistorial> &filas, QChar separadorDecimal)
{
    QList<QStringList> tabla{ColumnasRegistro() + QStringList{MensajesRegistro::ColumnaContenido}};
    for (const TFilaHistorial &f : filas) {
        const QStringList todos = CamposRegistro(f) + QStringList{f.contenido};
        // The first field skips TextoCsv, so CamposRegistro must keep a value there that no
        // spreadsheet takes for a formula.
        QStringList campos{todos.front()};
        for (const QString &t : todos.mid(1))
            campos << TextoCsv(t);
        tabla << campos;
    }
    return TablaCsv(tabla, separadorDecimal);
}
