#pragma once
// The arena is the simulation layer's world model and file reader, reused as it
// is. Here its obstacles (upright cylinders) stand still.
#include "simulation/Arena.h"

namespace kesto {

using TArena = taviro::TArena;
using TArenaObject = taviro::TArenaObject;
using TCylinderZ = taviro::TCylinderZ;
using TBasicFloor = taviro::TBasicFloor;

}  // namespace kesto
