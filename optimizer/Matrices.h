#pragma once
// 1-based containers of the optimiser: element i lives in slot i; slot 0 exists,
// is 0 and is never written, so reading index 0 yields 0. Writing needs 1..Length,
// reading 0..Length; anything else raises EAssertionFailed.
#include "evolution/Containers.h"

#include <cstdint>

namespace plendor {

using TVector = evolution::TOneBasedVector<double, evolution::TSlotZero::ReadsZero>;
using TIntegerVector = evolution::TOneBasedVector<std::int32_t, evolution::TSlotZero::ReadsZero>;

}  // namespace plendor
