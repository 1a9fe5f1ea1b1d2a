// Batch work from the command line, with no window and no display: the report of a
// study file on standard output, one printed page of it as a PDF file, its interval
// plot as SVG, its results table as CSV, or the results of many files as JSON. Each
// returns the process's exit status and writes the system's message to the error
// stream on any failure (file, completeness check, calculation, printing); the JSON
// carries each file's message in its own object instead.
#pragma once

#include <QString>
#include <QTextStream>

int InformeEnSalida(const QString &archivo, QTextStream &salida, QTextStream &errores);

enum class PaginaPdf { InfoGeneral, Resultados, Grafica };
int PaginaEnPdf(PaginaPdf pagina, const QString &pdf, const QString &archivo, QTextStream &errores);

int GraficaEnSvg(const QString &svg, const QString &archivo, QTextStream &errores);

// The results table in CSV for the user's decimal separator (ResultadosCsv).
int CsvEnSalida(const QString &archivo, QTextStream &salida, QTextStream &errores);

// One JSON array with an object per file, in order, all in this one process: the
// results (ResultadosJson), or the file's name and the message --informe would print,
// full stop included (ErrorJson). 0 when every file succeeded, 1 otherwise.
int JsonEnSalida(const QStringList &archivos, QTextStream &salida);
