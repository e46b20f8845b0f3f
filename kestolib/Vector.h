#pragma once
// The library's vector: the evolution layer's 1-based checked vector of doubles,
// with a text form for result files.
#include <string>

#include "engine/Matrices.h"

namespace kesto {

class TVector : public taviro::TVector {
public:
    using taviro::TVector::TVector;
    TVector(const taviro::TVector& source) : taviro::TVector(source) {}

    // Elements 1..Length in the general number format with '.', joined by sep.
    std::string AsString(char sep) const;
};

}  // namespace kesto
