// The dependent-samples model: the natural logarithms of the values as a randomised complete
// block (the replicate is the block, the condition the treatment, time zero among them), so
// that time zero's noise enters each comparison once; and the regression of the same
// logarithms on storage time with the same blocks and one common slope.
//
// Every replicate is taken relative to its own time zero, z(c, j) = ln V(c, j) - ln V0(j),
// z(0, j) = 0: the block effects absorb ln V0(j), so residuals, differences and the slope are
// those of the logarithms themselves. Balanced data (R replicates everywhere) give every
// least-squares figure in closed form from the means.
#pragma once

#include "core/comun/Textos.h"
#include "core/study/NumerosEstudio.h"
#include "core/study/TRejilla.h"

#include <QList>
#include <array>

struct TLogaritmosEstudio {
    int condiciones = 0;   // N
    int replicaciones = 0; // R
    // [c][j]: c = 0 time zero, 1..N the conditions; j = 1..R; index 0 of j unused.
    std::array<std::array<double, Limites::MaxReplicaciones + 1>, Limites::MaxCondiciones + 1> z{};
};

// The logarithms of a study's values. A value not above 0 has none: ErrorAplicacion with
// MensajesEquivalencia::ValorNoPositivo quoting its text from `rejilla`, at its cell, the
// first met going down time zero's column and then each condition's.
TLogaritmosEstudio LogaritmosEstudio(const TNumerosEstudio &numeros, const TRejilla &rejilla);

// Whether every value has a logarithm (all of them above 0).
bool TieneLogaritmos(const TNumerosEstudio &numeros);

struct TAjusteBloques {
    // d(c) = mean_j z(c, j): condition c's estimated log ratio to time zero; [1..N].
    std::array<double, Limites::MaxCondiciones + 1> diferencia{};
    double sumaCuadrados = 0; // residual sum of squares of the block model
    int grados = 0;           // its degrees of freedom, N (R - 1)
    double varianza = 0;      // sumaCuadrados / grados; exactly 0 when every residual is
    double errorEstandar = 0; // of each d(c): sqrt(2 varianza / R)
};

TAjusteBloques AjustaBloques(const TLogaritmosEstudio &logaritmos);

struct TAjusteTiempo {
    double pendiente = 0;      // change of the log value per unit of time
    double errorPendiente = 0; // its standard error
    int grados = 0;            // N R - 1: (N + 1) R values, R blocks, one slope
    double sumaCuadrados = 0;  // residual sum of squares of the line
    // The conditions' means about the line: the block model's sum of squares with the
    // condition means against this one with the linear trend, on N - 1 degrees of freedom.
    double sumaFaltaAjuste = 0;
    int gradosFaltaAjuste = 0;
};

// The line through time zero's t = 0 and condition c's tiempos[c - 1]; at least one of them
// differs from 0. `bloques` is AjustaBloques of the same logarithms.
TAjusteTiempo AjustaTiempo(const TLogaritmosEstudio &logaritmos, const TAjusteBloques &bloques,
                           const QList<double> &tiempos);
