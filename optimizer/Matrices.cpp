/*
 * Implements the optimiser's 1-based vectors: construction fills slots 0..n with zeros, and the
 * statistics loop over slots 1..Length only.
 */
#include "optimizer/Matrices.h"

#include "platform/Random.h"

#include <cmath>

namespace plendor {

TVector::TVector(int n)
{
    PLATFORM_ASSERT(n >= 0);
    Length_ = n;
    Data_.assign(static_cast<std::size_t>(n) + 1, 0.0);
}

void TVector::RandomFill(double low, double high)
{
    // One generator draw per element, in index order, scaled from low by high - low.
    for (int i = 1; i <= Length_; ++i)
        Data_[static_cast<std::size_t>(i)] = low + platform::Random() * (high - low);
}

void TVector::Zero()
{
    for (int i = 1; i <= Length_; ++i)
        Data_[static_cast<std::size_t>(i)] = 0.0;
}

void TVector::Append(double x)
{
    Data_.push_back(x);
    ++Length_;
}

double TVector::Sum() const
{
    double s = 0.0;
    for (int i = 1; i <= Length_; ++i)
        s += Data_[static_cast<std::size_t>(i)];
    return s;
}

// On an empty vector this is 0.0 / 0, which gives NaN.
double TVector::Mean() const { return Sum() / Length_; }

double TVector::StandardDeviation() const
{
    const double m = Mean();
    double s = 0.0;
    for (int i = 1; i <= Length_; ++i) {
        const double d = Data_[static_cast<std::size_t>(i)] - m;
        s += d * d;
    }
    // Divides by Length, not Length - 1, so this is the deviation of the values themselves rather
    // than a sample estimate.
    return std::sqrt(s / Length_);
}

TIntegerVector::TIntegerVector(int n)
{
    PLATFORM_ASSERT(n >= 0);
    Length_ = n;
    Data_.assign(static_cast<std::size_t>(n) + 1, 0);
}

void TIntegerVector::Append(std::int32_t v)
{
    Data_.push_back(v);
    ++Length_;
}

}  // namespace plendor
