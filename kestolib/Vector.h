#pragma once
// The library's vector: the evolution layer's 1-based checked vector of doubles,
// with a text form for result files.
#include <string>

#include "evolution/Containers.h"

namespace kesto {

class TVector : public evolution::TVector {
public:
    using evolution::TVector::TVector;
    TVector(const evolution::TVector& source) : evolution::TVector(source) {}

    // Elements 1..Length in the general number format with '.', joined by sep.
    std::string AsString(char sep) const;
};

}  // namespace kesto
