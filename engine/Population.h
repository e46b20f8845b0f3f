#pragma once
// An owning, 1-based list of robots (or any individual of the engine) in
// insertion order; indices are the identity that selection uses.
#include "engine/Agent.h"

#include "evolution/Population.h"

namespace taviro {

using TPopulation = evolution::TPopulationOf<TAgent>;

}  // namespace taviro
