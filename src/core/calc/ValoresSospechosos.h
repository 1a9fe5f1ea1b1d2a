// Values worth a second look before anyone relies on the results: a typo (9.964 for
// 99.64) can make every condition stable at once, since it swells the pooled variance.
// Two checks, on the values that are numbers so far:
// - plausibility: each condition's value as a percentage of its own time zero within a
//   band (by default 50 to 150 %; the laboratory sets its own); when every condition of a
//   replicate falls outside it on the same side, the suspect is that replicate's time zero;
// - outliers: the percentages fitted by a two-way additive model (condition and
//   replicate); a value whose externally studentized residual passes the two-sided
//   Bonferroni bound at 1 % over all N * R values is an outlier. It needs every value and
//   at least 2 residual degrees of freedom beyond the value itself. The residuals' spread
//   is never taken below what typing the values to their decimals alone gives (values
//   typed as whole numbers are each up to half a unit off), so a study whose values fit
//   the model within their rounding flags nothing. With 2 replicates the
//   two residuals of a condition are equal and opposite, so the test points at the pair
//   (with 2 conditions, at the two conditions of a replicate) and cannot tell which one
//   is wrong. A mistyped time zero scales its whole replicate, which the model takes for
//   the replicate's own level: only the band sees it.
// Nothing is refused: the views name the suspects and go on.
#pragma once

#include "core/study/TRejilla.h"

#include <QList>
#include <QString>
#include <optional>

// The band of plausible percentages of time zero.
struct TBandaPlausible {
    double minima = 50;
    double maxima = 150;
    bool operator==(const TBandaPlausible &) const = default;
};

// The laboratory's band: the system-wide settings [Captura] banda_minima and banda_maxima
// (/etc/xdg/estabilidad/estabilidad.conf); a user's own settings never change it. Missing
// or unusable keys (not numbers, negative, minimum not below maximum) give the default.
TBandaPlausible BandaDelLaboratorio();

// A study's values as far as they are numbers: time zero (condition 0) and conditions
// 1..N, replicates 1..R; an empty cell or one that is not a number has none.
class TValoresCaptura {
public:
    TValoresCaptura(int condiciones, int replicaciones);
    int condiciones() const { return condiciones_; }
    int replicaciones() const { return replicaciones_; }
    std::optional<double> valor(int condicion, int replicacion) const;
    // The step of the last digit the value was typed with (0.01 for "99.64", 1 for "98");
    // 0 when unknown.
    double resolucion(int condicion, int replicacion) const;
    void fija(int condicion, int replicacion, std::optional<double> valor, double resolucion = 0);

private:
    int condiciones_, replicaciones_;
    QList<std::optional<double>> valores_; // condition-major
    QList<double> resoluciones_;
};

// The step of a number's last typed digit, the decimal separator given: 10 to the power
// of its exponent less its decimals ("99.64" 0.01, "1.5E2" 10, "98" 1); 0 for a text that
// is not a plain number.
double ResolucionDeTexto(const QString &texto, QChar separador);

// The grid's values for N conditions and R replicates, each read as StrToFloat reads it.
TValoresCaptura ValoresDeRejilla(const TRejilla &rejilla, int condiciones, int replicaciones);

struct TValorSospechoso {
    int condicion = 0;   // 0: time zero; 1..N
    int replicacion = 0; // 1..R
    double valor = 0;
    // Outside the band: its percentage of its time zero; for a time zero, every condition
    // of its replicate is outside.
    bool fueraDeBanda = false;
    double porcentaje = 0;
    // An outlier: its externally studentized residual and the bound it passed; the other
    // value of its pair when the test cannot tell the two apart.
    bool atipico = false;
    double residuo = 0;
    double limite = 0;
    std::optional<std::pair<int, int>> pareja; // condition, replicate
    bool operator==(const TValorSospechoso &) const = default;
};

// The suspects in grid order: time zero first, then condition by condition, each by
// replicate. A value both outside the band and an outlier is one entry with both marks.
QList<TValorSospechoso> ValoresSospechosos(const TValoresCaptura &valores, const TBandaPlausible &banda);

// The outlier test's numbers for every value (all values needed): the externally
// studentized residual by condition and replicate, and the bound; none when the test
// cannot run. For checks against an outside computation.
struct TResiduosEstudentizados {
    QList<QList<double>> residuos; // [condition 1..N - 1][replicate 1..R - 1]
    double limite = 0;
    int grados = 0; // of the t distribution: (N - 1)(R - 1) - 1
};
std::optional<TResiduosEstudentizados> ResiduosEstudentizados(const TValoresCaptura &valores);

// The texts of the suspects of a study, names from its grid as typed, values as typed,
// computed numbers in the program's number form.
// The line the views of the results show above their content; empty when there is none.
QString LineaSospechosos(const QList<TValorSospechoso> &sospechosos, const TRejilla &rejilla);
// A suspect cell's tooltip in the grid: "Valor sospechoso: " and its reasons.
QString DetalleSospecha(const TValorSospechoso &sospechoso, const TRejilla &rejilla, const TBandaPlausible &banda);
// The reason an export gives: atípico, fuera de banda, both, or a time zero's.
QString MotivoSospecha(const TValorSospechoso &sospechoso);
// The grid cell of a suspect.
inline int ColumnaDe(const TValorSospechoso &s) { return s.condicion == 0 ? TRejilla::ColumnaInicial : TRejilla::ColumnaCondicion(s.condicion); }
