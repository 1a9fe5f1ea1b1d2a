// The equivalence verdict of a computed study under a laboratory's criterion, beside the
// original method's (which stays as it is): for each condition, whether its change from time
// zero is shown to lie within the margin; the dependent-samples model's own comparisons with
// time zero; "estable hasta" from a regression on the storage times the names state; and the
// replicates a study would need. Every figure in % of the initial value unless said.
//
// Noise never gives "demostrada": the limits must lie strictly inside the margin.
// - Simultaneous rule: the confidence holds for all conditions at once, with Dunnett's exact
//   quantile (two-sided, or one-sided for a loss only) at k = N and the model's degrees of
//   freedom; p is the adjusted one, the smallest 1 - confidence that would demonstrate it.
// - Per condition: the two one-sided tests (TOST), each at 1 - confidence, whose limits are
//   those of Student's t at the confidence; p is the larger one-sided p (the lower one only
//   for a loss only).
// With a standard error of 0 the limits are the difference itself, demonstrated exactly
// when it lies strictly inside, and p is 0 when it is demonstrated and 1 when not.
#pragma once

#include "core/calc/CriterioEquivalencia.h"
#include "core/calc/TiempoCondicion.h"
#include "core/calc/Veredicto.h"

#include <QList>
#include <QString>
#include <optional>

struct TEstudioCalculado;

struct TEquivalenciaCondicion {
    QString condicion;
    double diferencia = 0;     // the model's estimate of the change from time zero
    double lic = 0;            // its lower limit
    std::optional<double> lsc; // its upper limit; none for a loss only
    double p = 1;
    bool demostrada = false;
    QString veredicto; // VeredictoEquivalencia
};

// The dependent-samples model's Dunnett comparison of one condition with time zero, its
// limits two-sided at the criterion's confidence for all conditions at once.
struct TComparacionBloques {
    QString condicion;
    double diferencia = 0; // 100 (exp(d) - 1)
    double lic = 0, lsc = 0;
    std::optional<double> pAjustado; // of no change, adjusted for the N comparisons; none when the error is 0
    TVeredicto veredicto = TVeredicto::Inestable; // the original method's rule on these limits
};

struct TModeloBloques {
    int grados = 0;           // N (R - 1)
    double varianza = 0;      // residual variance of the logarithms
    double errorEstandar = 0; // of each log difference, sqrt(2 varianza / R)
    double cuantil = 0;       // Dunnett's two-sided at the confidence
    QList<TComparacionBloques> filas;
};

// The mean curve of the logarithms against time, and the first time at which its one-sided
// bound at the confidence (both bounds when two-sided) leaves the margin, never beyond the
// last time studied.
struct TEstableHasta {
    UnidadTiempo unidad = UnidadTiempo::Dias;
    QList<double> tiempos;     // of conditions 1..N, in `unidad`; time zero is 0
    double pendiente = 0;      // of the log value, per unit
    double errorPendiente = 0;
    int grados = 0;            // N R - 1
    double cuantil = 0;        // Student's t at the confidence, one-sided
    double tiempo = 0;         // T*
    bool ultimoEstudiado = false; // the bound stays within the margin up to the last time
    QString texto;             // "ESTABLE HASTA 7.5 meses (±2 %)"
    // Lack of fit: the block model with condition means against the line. F and p are
    // none when the block model has no residual variance.
    std::optional<double> faltaAjusteF;
    int faltaAjusteGl1 = 0; // N - 1
    int faltaAjusteGl2 = 0; // N (R - 1)
    std::optional<double> faltaAjusteP;
};

// The replicates per condition and at time zero that the per-condition TOST needs for 80 %
// power at the criterion's margin, sides and confidence when a condition does not change,
// with this study's N and the model's observed variance.
struct TPlanificacion {
    double cv = 0;        // the observed coefficient of variation of one value, %
    double potencia = 0;  // the power at the study's own R
    std::optional<int> replicaciones; // none beyond MaxReplicacionesPlan
};
inline constexpr int MaxReplicacionesPlan = 10000;

struct TEquivalencia {
    TCriterioEquivalencia criterio;
    int comparaciones = 0;    // N
    int replicaciones = 0;    // R
    int grados = 0;           // N (R - 1), the same in both models
    double errorEstandar = 0; // of a difference, in the model's scale (log, or points of %)
    double cuantil = 0;       // the one the limits use
    QList<TEquivalenciaCondicion> condiciones;
    // Needs every value above 0: none otherwise (possible only with the original method).
    std::optional<TModeloBloques> bloques;
    std::optional<TEstableHasta> estableHasta;
    QString sinEstableHasta; // why there is none (MensajesEquivalencia)
    TPlanificacion planificacion;
};

// The equivalence of a study the one road computed. ErrorAplicacion with DefectoCriterio's
// message for a criterion that cannot be used; with MensajesEquivalencia::ValorNoPositivo at
// the value's cell when the dependent-samples model meets a value not above 0; with the
// system's overflow error when a limit is too large for a double.
TEquivalencia CalculaEquivalencia(const TEstudioCalculado &calculado, const TCriterioEquivalencia &criterio);
