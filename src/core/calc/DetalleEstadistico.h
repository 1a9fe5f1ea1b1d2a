// The statistical detail of one calculation, for the analyst who checks it and for
// the exports: the counts, the critical value used and the exact one, the pooled
// variance, the standard error of a difference, and per condition its t statistic
// and Dunnett-adjusted p-value, with the table of percentages of time zero. Every
// value comes from the same results record the other views show.
#pragma once

#include "core/calc/CalculoEstabilidad.h"
#include "core/study/TEstudio.h"

struct TEstudioCalculado;

#include <QList>
#include <QStringList>
#include <optional>

struct TFilaDetalle {
    QString condicion;
    double diferencia = 0; // Media - 100, percentage points
    double lic = 0, lsc = 0;
    // (Media - 100) / standard error and its adjusted p-value; none when the pooled
    // variance is 0.
    std::optional<double> t;
    std::optional<double> pAjustado;
    // The verdict the exact critical value would give: the same rule around the same
    // difference with the exact value's half-width. The verdict itself is the results'.
    TVeredicto veredictoConExacto = TVeredicto::Inestable;
};

struct TDetalleEstadistico {
    int comparaciones = 0; // k
    int replicaciones = 0; // R
    int grados = 0;        // N * (R - 1)
    double valorCritico = 0;       // the one the limits use
    bool valorDeTabla = false;     // it is the printed table's cell, not the computed value
    double valorCriticoExacto = 0; // two-sided 5 % at k and the degrees of freedom, unrounded
    double varianzaComun = 0;
    double errorEstandar = 0;      // sqrt(2 * s2 / R)
    double semiancho = 0;          // valorCritico * errorEstandar, the same for every condition
    QList<TFilaDetalle> filas;
    QStringList muestras;                 // the replicates' labels, column 0 of the grid
    QList<QList<double>> porcentajes;     // [condition - 1][replicate - 1], the calculation's P(i, j)
};

// The detail of a record that CalculaEstabilidad filled from this study: the study gives
// the names (headings, labels) and the record every number, the percentages included.
// Throws ErrorAplicacion when the exact critical value cannot be computed.
TDetalleEstadistico DetalleEstadistico(const TEstudio &estudio, const TResultados &resultados);

// The probability that the largest |T| of k comparisons with a control (correlation
// 1/2, df degrees of freedom) exceeds |t|: the tail of the distribution whose 95 %
// point is the exact critical value. Within [0, 1].
double PAjustadoDunnett(int k, int df, double t);

// The detail as lines of text in columns (a fixed-pitch font lines them up): the
// study's fields, the values, the table of conditions and the table of percentages, and
// under a criterion in force the equivalence (LineasEquivalencia). Numbers in FormatoGeneral.
QStringList LineasDetalle(const TEstudioCalculado &calculado);

// Rows of cells as lines, each column as wide as its widest cell plus three blanks; the
// last column is not padded.
QStringList Columnas(const QList<QStringList> &filas);
