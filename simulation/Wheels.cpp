/*
 * Advances a wheel's spin angle by AngularSpeed times dt and wraps the result by one full turn
 * back toward [-pi, pi].
 */
#include "simulation/Wheels.h"

#include <numbers>

namespace taviro {

void TWheel::Rotate(double dt)
{
    SpinAngle = AngularSpeed * dt + SpinAngle;
    if (SpinAngle > std::numbers::pi)
        SpinAngle = SpinAngle - 2 * std::numbers::pi;
    else if (SpinAngle < -std::numbers::pi)
        SpinAngle = SpinAngle + 2 * std::numbers::pi;
}

}  // namespace taviro
