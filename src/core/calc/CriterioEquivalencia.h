// What a laboratory states as its stability criterion: a margin around the initial value,
// a confidence, a rule for the several conditions, the sides that matter and the model of
// the data. A plain value; DefectoCriterio says what is wrong with one that cannot be used.
#pragma once

#include <QString>
#include <optional>

enum class ReglaEquivalencia {
    Simultanea,   // the confidence holds for every condition at once (Dunnett)
    PorCondicion, // each condition's own test at the confidence (TOST)
};

enum class LadosEquivalencia {
    Bilateral,   // within -margin .. +margin
    SoloPerdida, // above -margin
};

enum class ModeloEquivalencia {
    // Logarithms of the values in blocks of replicates: time zero's noise counted once.
    MuestrasDependientes,
    // The calculation's own difference Media - 100 and error sqrt(2 s2 / R).
    MetodoOriginal,
};

struct TCriterioEquivalencia {
    double margen = 2.0;     // % of the initial value, 0 < margen < 100
    double confianza = 0.95; // 0.5 < confianza < 1
    ReglaEquivalencia regla = ReglaEquivalencia::Simultanea;
    LadosEquivalencia lados = LadosEquivalencia::Bilateral;
    ModeloEquivalencia modelo = ModeloEquivalencia::MuestrasDependientes;

    bool operator==(const TCriterioEquivalencia &) const = default;
};

// The first thing that makes the criterion unusable, as a message (MensajesEquivalencia);
// none when it can be used. A NaN is out of range.
std::optional<QString> DefectoCriterio(const TCriterioEquivalencia &criterio);

// A verdict's text for the criterion's margin and sides: "EQUIVALENCIA DEMOSTRADA (±2 %)",
// "(-2 %)" for a loss only, or "EQUIVALENCIA NO DEMOSTRADA"; the margin in FormatoGeneral.
QString VeredictoEquivalencia(const TCriterioEquivalencia &criterio, bool demostrada);

// The criterion's choices as fixed words: the record stores them in a criterion's entry and
// the command line takes them (--regla simultanea|por-condicion, --lados dos|perdida,
// --modelo bloques|original). Never translated, never changed once released.
QString ClaveRegla(ReglaEquivalencia regla);
QString ClaveLados(LadosEquivalencia lados);
QString ClaveModelo(ModeloEquivalencia modelo);
std::optional<ReglaEquivalencia> ReglaDeClave(const QString &clave);
std::optional<LadosEquivalencia> LadosDeClave(const QString &clave);
std::optional<ModeloEquivalencia> ModeloDeClave(const QString &clave);

// The same choices as people read them ("simultánea (Dunnett)", "solo pérdida"...).
QString PalabraRegla(ReglaEquivalencia regla);
QString PalabraLados(LadosEquivalencia lados);
QString PalabraModelo(ModeloEquivalencia modelo);

// The criterion in one line: "±2 % del valor inicial, confianza 95 %, regla simultánea
// (Dunnett), bilateral, modelo de muestras dependientes (bloques)".
QString DescripcionCriterio(const TCriterioEquivalencia &criterio);
