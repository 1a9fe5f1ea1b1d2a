// Batch work from the command line, with no window and no display: the report of a
// study file on standard output, or one printed page of it as a PDF file. Each returns
// the process's exit status and writes the system's message to the error stream on
// any failure (file, completeness check, calculation, printing).
#pragma once

#include <QString>
#include <QTextStream>

int InformeEnSalida(const QString &archivo, QTextStream &salida, QTextStream &errores);

enum class PaginaPdf { InfoGeneral, Resultados };
int PaginaEnPdf(PaginaPdf pagina, const QString &pdf, const QString &archivo, QTextStream &errores);
