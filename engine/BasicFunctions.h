#pragma once
// Signs and plane geometry.
#include <cmath>

namespace taviro {

// 1 for x >= 0 (zero included), -1 otherwise.
inline int Sign(double x) { return x >= 0 ? 1 : -1; }

// Components (A, B) of the vector (X, Y) in a frame turned counter-clockwise by
// angle radians: A ahead, B to the left.
inline void RotateVector(double x, double y, double angle, double& a, double& b)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    a = x * c + y * s;
    b = -x * s + y * c;
}

inline double Distance(double x1, double y1, double x2, double y2)
{
    const double dx = x1 - x2;
    const double dy = y1 - y2;
    return std::sqrt(dx * dx + dy * dy);
}

}  // namespace taviro
