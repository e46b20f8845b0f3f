#include "optimizer/MathematicalFunctions.h"

#include <cmath>

namespace plendor {

void TPsi::SetParameters(int n, double alpha, double beta)
{
    PLATFORM_ASSERT(n >= 1);
    NumberOfVariables = n;
    Order_ = n;
    Alpha_ = alpha;
    Beta_ = beta;
    SqrtIBeta_.assign(static_cast<std::size_t>(n) + 1, 0.0);
    for (int i = 1; i <= n; ++i)
        SqrtIBeta_[static_cast<std::size_t>(i)] = std::sqrt(static_cast<double>(i)) * beta;
}

double TPsi::Evaluate(const TVector& x) const
{
    const int n = Order_;
    PLATFORM_ASSERT(n >= 1 && x.Length() >= n);
    const double* v = x.Slots();
    // T_i is the running prefix sum: the same additions, in the same order, as
    // summing j * x_j afresh for every i.
    double s = 0.0;
    double t = 0.0;
    for (int i = 1; i <= n; ++i) {
        const double xi = v[i];
        t += static_cast<double>(i) * xi;
        s += std::cos(SqrtIBeta_[static_cast<std::size_t>(i)] * xi * t);
    }
    double q = 0.0;
    for (int j = 1; j <= n; ++j)
        q += v[j] * v[j];
    return (std::exp(-Alpha_ * q) * s / n + 1.0) / 2.0;
}

}  // namespace plendor
