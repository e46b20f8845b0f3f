#pragma once
// 1-based containers of the optimiser: element i lives in slot i; slot 0 exists,
// is 0 and is never written, so reading index 0 yields 0. Writing needs 1..Length,
// reading 0..Length; anything else raises EAssertionFailed.
#include "platform/Exceptions.h"

#include <cstdint>
#include <vector>

namespace plendor {

class TVector {
public:
    explicit TVector(int n = 0);
    // Elements 1..Length copied into storage of its own. Assignment reuses the
    // target's storage, which keeps a population's chromosomes allocation-free.
    TVector(const TVector& source) = default;
    TVector& operator=(const TVector& source) = default;
    TVector(TVector&&) noexcept = default;
    TVector& operator=(TVector&&) noexcept = default;

    int Length() const { return Length_; }

    double GetVal(int i) const
    {
        PLATFORM_ASSERT(i >= 0 && i <= Length_);
        return Data_[static_cast<std::size_t>(i)];
    }
    void SetVal(int i, double x)
    {
        PLATFORM_ASSERT(i >= 1 && i <= Length_);
        Data_[static_cast<std::size_t>(i)] = x;
    }

    // Element i := Low + r * (High - Low), one platform draw per element in index order.
    void RandomFill(double low, double high);
    void Zero();
    // Adds one element at Length + 1; earlier values are kept.
    void Append(double x);
    // Elements added in index order into an accumulator starting at 0.
    double Sum() const;
    // Undefined (NaN) for an empty vector.
    double Mean() const;
    // Population standard deviation: divides by Length, not Length - 1.
    double StandardDeviation() const;

    // Slot storage for loops that have checked their bounds: element i at [i].
    double* Slots() { return Data_.data(); }
    const double* Slots() const { return Data_.data(); }

private:
    int Length_ = 0;
    std::vector<double> Data_;
};

class TIntegerVector {
public:
    explicit TIntegerVector(int n = 0);
    TIntegerVector(const TIntegerVector& source) = default;
    TIntegerVector& operator=(const TIntegerVector& source) = default;
    TIntegerVector(TIntegerVector&&) noexcept = default;
    TIntegerVector& operator=(TIntegerVector&&) noexcept = default;

    int Length() const { return Length_; }

    std::int32_t GetVal(int i) const
    {
        PLATFORM_ASSERT(i >= 0 && i <= Length_);
        return Data_[static_cast<std::size_t>(i)];
    }
    void SetVal(int i, std::int32_t v)
    {
        PLATFORM_ASSERT(i >= 1 && i <= Length_);
        Data_[static_cast<std::size_t>(i)] = v;
    }
    void Append(std::int32_t v);

private:
    int Length_ = 0;
    std::vector<std::int32_t> Data_;
};

}  // namespace plendor
