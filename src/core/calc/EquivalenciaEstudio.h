// A study's results judged against the laboratory's criterion: the criterion in force for
// the study (the record's for its method name, or one given on the command line) and the
// equivalence it gives, or why it gives none. Carried by the one road's value, so every
// view that shows a study's results shows this beside them, and none shows anything new
// when no criterion is in force.
#pragma once

#include "core/calc/CriterioEquivalencia.h"
#include "core/calc/Equivalencia.h"

#include <QString>
#include <optional>

struct TEstudioCalculado;

struct TCriterioVigente {
    TCriterioEquivalencia criterio;
    // The method name the record keeps it under, and its version there; empty and 0 for
    // a criterion given on the command line.
    QString metodo;
    int version = 0;

    bool delRegistro() const { return version > 0; }
    bool operator==(const TCriterioVigente &) const = default;
};

struct TEquivalenciaEstudio {
    TCriterioVigente vigente;
    std::optional<TEquivalencia> resultado; // none when it cannot be computed
    QString error;                          // then why, as the error box says it
};

// The equivalence of the computed study under the criterion; a study the calculation
// computed but the criterion's model cannot (a value not above 0 for the dependent-samples
// model, a figure too large) gives the reason instead of a result.
TEquivalenciaEstudio EquivalenciaDelEstudio(const TEstudioCalculado &calculado, const TCriterioVigente &vigente);

// Where the criterion comes from, in one line: "Criterio de aceptación de «HPLC-12»,
// versión 3" or "Criterio de aceptación dado en la línea de órdenes".
QString OrigenCriterio(const TCriterioVigente &vigente);
