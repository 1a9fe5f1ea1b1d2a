// The text report of a study as a list of lines: general information and data
// (shown as soon as the report window opens), then the results tables and totals
// (added once the calculation has run). Counts and assay values appear exactly as
// typed; every computed number goes through FormatoGeneral.
#pragma once

#include "core/calc/EstudioCalculado.h"
#include "core/comun/Firma.h"

#include <QString>
#include <QStringList>

// Fixed headings of the two results tables (152 and 80 characters).
QString EncabezadoMedias();
QString EncabezadoDispersion();

// General information and every grid column 1..N+1 with its R values.
// 9 + (N+1)(R+1) lines.
QStringList LineasDatos(const TEstudioComprobado &comprobado);

// Means and limits with verdicts, dispersion, totals: 9 + 3N lines.
QStringList LineasResultados(const TEstudioCalculado &calculado);

// A signed study's closing block: an empty line, "Firmas", a line per signature
// (TextoFirma), the verification code and the record with its head (TextoAncla).
// Nothing for an unsigned one.
QStringList LineasFirmas(const TFirmasEstudio &firmas);

// The whole report: LineasDatos followed by LineasResultados, the equivalence section when
// a criterion is in force (LineasEquivalencia) and, for a signed study, LineasFirmas.
QStringList LineasInforme(const TEstudioCalculado &calculado, const TFirmasEstudio &firmas = {});
