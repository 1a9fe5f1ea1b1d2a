// The results of a study for other programs, composed from the one road's value (the
// results record and the statistical detail the windows show): a JSON object per study
// for a laboratory information system, and the results table as CSV for a spreadsheet.
// The formats are one table: "Exportar resultados...", the command line, its --help and
// the help page read it, so adding a format is adding a row and its writer.
#pragma once

#include "core/calc/EstudioCalculado.h"
#include "core/comun/Firma.h"

#include <QByteArray>
#include <QChar>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

// One computed study: archivo (as given), metodo, analista, fecha, the counts
// condiciones, replicaciones, comparaciones, grados_libertad, valor_critico,
// valor_critico_exacto, varianza_comun, resultados (per condition: condicion, media,
// dif_abs, lic, lsc, desv_est, coef_var, t, p_ajustado, estable, estable_con_valor_exacto
// (the verdict the exact critical value would give), and porcentajes: each
// replicate as a percentage of its own time-zero replicate, in replicate order) and the
// three totals. t and p_ajustado are null when the pooled variance is 0. Numbers are
// doubles, which the JSON writer puts out in their shortest form that reads back to the
// same double. A signed study adds firmas (per signature: significado, nombre, usuario,
// fecha_hora in ISO 8601 with its offset) and codigo_verificacion. A study the record
// holds adds registro (identidad, local: an SQLite record, ultima_entrada and
// huella_ultima_entrada: the chain's head, its hash's first 16 digits); a study the
// record does not hold, or read without a record, is exactly as without one. A study
// with suspect values adds sospechosos (per value: condicion, its column's heading;
// replicacion, 1..R; valor; motivo, fixed words from MotivoSospecha); a clean one's
// object is as before. A study judged by a criterion in force adds criterio (origen
// "registro" with metodo and version, or "linea"; margen, confianza, regla, lados, modelo
// as the record's keys; error when no equivalence could be computed), per condition
// equivalencia (diferencia, lim_inf, lim_sup: null for a loss only, p_tost, demostrada)
// and bloques (the dependent-samples model's diferencia, lic, lsc, p_ajustado, estable),
// and estable_hasta when computed (tiempo, unidad, ultimo_estudiado, texto,
// falta_ajuste_f, falta_ajuste_gl, falta_ajuste_p); one judged by none is as before.
QJsonObject ResultadosJson(const QString &archivo, const TEstudioCalculado &calculado,
                           const TFirmasEstudio &firmas = {});

// A study that could not be read, checked or computed: archivo and error, the message.
QJsonObject ErrorJson(const QString &archivo, const QString &mensaje);

// The results table, a heading row and a row per condition (condition, mean,
// difference, LIC, LSC, verdict, standard deviation, coefficient of variation,
// adjusted p-value), as a spreadsheet reads it where the decimal separator is
// `separadorDecimal`: with "," as decimal separator the fields are separated by ";",
// otherwise by "," with "." in the numbers. UTF-8 with a byte-order mark, CR LF after
// every row, a field holding the field separator, a quote or a line end quoted with
// its quotes doubled (RFC 4180). A text (a condition's name) beginning with "=", "+",
// "-", "@", a tab or a CR gets a leading apostrophe, so that no spreadsheet takes it for
// a formula. Numbers in their shortest form that reads back to the same double; an
// adjusted p-value that is not defined is an empty field. Under a criterion in force the
// equivalence's columns follow, and a last one names the criterion. A study the record
// holds (firmas.registrado) gains, after the table and a blank line, rows naming it (its
// file archivo, method, analyst and date), one per signature (meaning, printed name, ID,
// date and time), its verification code and the record with its head when known; a
// spreadsheet reads the table as ever.
QByteArray ResultadosCsv(const TEstudioCalculado &calculado, QChar separadorDecimal, const TFirmasEstudio &firmas = {},
                         const QString &archivo = {});

// Any table as those rules write it (the results and a study's history): the field
// separator for the decimal separator given, the byte-order mark, CR LF, the quoting.
QByteArray TablaCsv(const QList<QStringList> &filas, QChar separadorDecimal);
// A text cell as a spreadsheet must read it: one it would take for a formula gets a
// leading apostrophe. Numbers never pass here.
QString TextoCsv(const QString &texto);

// One study as an export takes it: where it came from, and its results or the message
// it failed with as the error box shows it (full stop included).
struct TEstudioExportado {
    QString archivo; // as given; empty for a study never saved
    std::optional<TEstudioCalculado> calculado;
    QString error;
    TFirmasEstudio firmas; // none unless the record holds them for this content
};

// A file that is a sequence of studies written a study at a time, so that a long list
// needs the memory of one study: the start, each study (the first one knowing it is
// first) and the end (knowing whether there was none). The pieces joined are escribe's bytes.
struct TEscritorPorPartes {
    QByteArray (*inicio)();
    QByteArray (*estudio)(const TEstudioExportado &estudio, bool primero);
    QByteArray (*fin)(bool ninguno);
};

// A format of the table.
struct TFormatoExportacion {
    QString opcion;      // the command-line option, without "--"
    QString ayuda;       // its line in --help
    QString descripcion; // what the help page says it writes, after "estabilidad --<opcion> ..."
    QString nombre;      // the kind of file, as the export dialog names it
    QString sufijo;      // the file name's suffix, without the dot
    bool enDialogo;      // "Exportar resultados..." offers it
    // The command line takes one or more files and writes every one, a failed one with its
    // message (status 1 when any failed); otherwise exactly one file, whose failure is the
    // command's error.
    bool variosEstudios;
    // The file's bytes; without variosEstudios, for exactly one computed study.
    QByteArray (*escribe)(const QList<TEstudioExportado> &estudios);
    // With variosEstudios, the same bytes a study at a time; null when the format has no parts.
    const TEscritorPorPartes *porPartes;
    // The writer puts out a signed study's signatures: the caller looks them up.
    bool conFirmas;

    // The export dialog's filter: "<nombre> (*.<sufijo>)".
    QString filtro() const { return nombre + QStringLiteral(" (*.") + sufijo + QLatin1Char(')'); }
};

// The formats, in the order --help lists their options.
const QList<TFormatoExportacion> &FormatosExportacion();
