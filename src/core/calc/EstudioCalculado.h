// The one road from a study to its results: the completeness check, the study's numbers
// read once, the calculation and its statistical detail, in one value that every view,
// export and printed page takes. The frame's computing commands, the print choice
// dialog and the command line go through it; so will the record and signatures.
#pragma once

#include "core/calc/CalculoEstabilidad.h"
#include "core/calc/DetalleEstadistico.h"
#include "core/calc/EquivalenciaEstudio.h"
#include "core/calc/ValoresSospechosos.h"
#include "core/study/NumerosEstudio.h"
#include "core/study/TEstudio.h"

// A study that passed the completeness check, with its numbers.
struct TEstudioComprobado {
    TEstudio estudio;        // its texts, shown as typed where a view shows them
    TNumerosEstudio numeros; // its counts and values, wherever a number is used
};

// A study with its results, their statistical detail, and the values worth a second
// look before anyone relies on them (none for a clean study). Each condition's verdict is
// in the results (Veredicto), the exact critical value's in the detail (veredictoConExacto).
// The equivalence against the laboratory's criterion only when one is in force
// (JuzgaConCriterio): with none, every view shows exactly what it showed before.
struct TEstudioCalculado : TEstudioComprobado {
    TResultados resultados;
    TDetalleEstadistico detalle;
    QList<TValorSospechoso> sospechosos = {};
    std::optional<TEquivalenciaEstudio> equivalencia = {};
};

// The completeness check and the numbers. Throws CapturaIncompleta (ValidaCaptura.h)
// with the check's first fault, or ErrorAplicacion when a count is not an integer.
TEstudioComprobado CompruebaEstudio(const TEstudio &estudio);

// The calculation, its detail and the check of suspect values against the band (the
// laboratory's unless given). Throws ErrorAplicacion with the calculation's message (the
// first value that is not a number, a division by zero, an overflow...).
TEstudioCalculado CalculaEstudio(TEstudioComprobado comprobado, const TBandaPlausible &banda = BandaDelLaboratorio());

// Both, in that order.
TEstudioCalculado CalculaEstudio(const TEstudio &estudio, const TBandaPlausible &banda = BandaDelLaboratorio());

// The study judged against the criterion in force, when there is one (none leaves it as
// it is). The method name a record keeps criteria under: the study's, trimmed.
void JuzgaConCriterio(TEstudioCalculado &calculado, const std::optional<TCriterioVigente> &criterio);
QString MetodoDeCriterio(const TEstudio &estudio);
