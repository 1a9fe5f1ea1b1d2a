/*
 * Counts the living instances per control in atomic counters, so with two for one control it stays
 * off until both are gone.
 */
#include "core/registro/FallasDePrueba.h"

#include <array>
#include <atomic>

namespace {
// Sized by the last enumerator: a control added after SinPolitica needs this bound moved.
std::array<std::atomic<int>, int(FallaDePrueba::SinPolitica) + 1> plantadas{};
}

FallaPlantadaDePrueba::FallaPlantadaDePrueba(FallaDePrueba falla) : falla_(falla) { ++plantadas[int(falla)]; }
FallaPlantadaDePrueba::~FallaPlantadaDePrueba() { --plantadas[int(falla_)]; }

bool FallaPlantada(FallaDePrueba falla) { return plantadas[int(falla)] > 0; }
