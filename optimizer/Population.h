#pragma once
// An owning, 1-based list of individuals in insertion order; indices are the
// identity that selection and replacement use.
#include "optimizer/Agent.h"

#include "evolution/Population.h"

namespace plendor {

using TPopulation = evolution::TPopulationOf<TAgent>;

}  // namespace plendor
