/*
 * Copies a motor list by cloning each motor, so the copy and the source share no motor objects.
 */
#include "simulation/Motors.h"

namespace taviro {

TMotors::TMotors(const TMotors& source)
{
    Items_.reserve(source.Items_.size());
    for (const auto& motor : source.Items_)
        Items_.push_back(motor->Clone());
}

void TMotors::AddMotor(const TMotor& motor) { Items_.push_back(motor.Clone()); }

}  // namespace taviro
