#pragma once
// 1-based containers of the engine: element i of a vector lives in slot i, slot 0
// exists and holds no element; a matrix likewise has an unused row 0 and column 0.
// Every index is checked, index 0 included: an index out of range raises
// EAssertionFailed.
#include "evolution/Containers.h"

#include <cstdint>

namespace taviro {

using TVector = evolution::TOneBasedVector<double, evolution::TSlotZero::Unreadable>;
using TIntegerVector = evolution::TOneBasedVector<std::int32_t, evolution::TSlotZero::Unreadable>;
using TMatrix = evolution::TMatrix;

}  // namespace taviro
