#pragma once
// Objective functions: real functions of n variables that all share one range.
// A function never changes once set up, so every individual of a run shares it.
#include "optimizer/Matrices.h"

#include <vector>

namespace plendor {

class TMathematicalFunction {
public:
    virtual ~TMathematicalFunction() = default;

    void SetRange(double min, double max)
    {
        MinRange = min;
        MaxRange = max;
    }
    virtual void SetNumberOfVariables(int n) = 0;
    // Variables holds at least NumberOfVariables elements.
    virtual double Evaluate(const TVector& variables) const = 0;

    // Where the variables live: read by the decoder and the plot, not by Evaluate.
    double MinRange = 0.0;
    double MaxRange = 0.0;
    int NumberOfVariables = 0;
};

// The bounds within which Psi's values stay finite for every order up to 1000:
// Alpha in [0, MaxPsiAlpha] keeps the damping factor at most 1; |Beta| and
// every |x_i| up to MaxPsiMagnitude keep each cosine's argument below 1e26.
inline constexpr double MaxPsiAlpha = 1e6;
inline constexpr double MaxPsiMagnitude = 1e6;

// Psi(x) = (exp(-alpha |x|^2) * sum_i cos(sqrt(i) * beta * x_i * sum_{j<=i} j x_j) / n + 1) / 2,
// at most 1, reached at the origin.
class TPsi : public TMathematicalFunction {
public:
    // The order must be at least 1: Psi of order 0 would divide 0 by 0.
    void SetParameters(int n, double alpha, double beta);
    // Leaves the order alone.
    void SetNumberOfVariables(int n) override { NumberOfVariables = n; }
    double Evaluate(const TVector& x) const override;

    int Order() const { return Order_; }
    double Alpha() const { return Alpha_; }
    double Beta() const { return Beta_; }

private:
    int Order_ = 0;
    double Alpha_ = 0.0;
    double Beta_ = 0.0;
    // sqrt(i) * beta, the first factor of each cosine's argument; index i.
    std::vector<double> SqrtIBeta_;
};

}  // namespace plendor
