#include "simulation/IRSensor.h"

#include "simulation/Arena.h"

#include <cmath>
#include <numbers>

namespace taviro {

namespace {

const TIRSensorParameters& AsIRSensorParameters(const TSensorParameters& parameters)
{
    const auto* p = dynamic_cast<const TIRSensorParameters*>(&parameters);
    if (p == nullptr)
        throw platform::Exception("Invalid class typecast: an IR sensor needs IR sensor parameters");
    return *p;
}

}  // namespace

TIRSensor::TIRSensor(const TSensorParameters& parameters)
{
    const TIRSensorParameters& p = AsIRSensorParameters(parameters);
    RelativePosition = p.RelativePosition;
    RelativeDirection = p.RelativeDirection;
    OpeningAngle = p.OpeningAngle;
    Range = p.Range;
    Reading = p.Reading;
    AbsoluteDirection = RelativeDirection;
}

TIRSensor::TIRSensor(const TIRSensor& source)
    : TSensor(source), RelativePosition(source.RelativePosition), RelativeDirection(source.RelativeDirection),
      AbsoluteDirection(source.RelativeDirection), OpeningAngle(source.OpeningAngle), Range(source.Range),
      Reading(source.Reading)
{
}

TMatrix TIRSensor::GetReading() const
{
    TMatrix reading(1, 1);
    reading.SetVal(1, 1, Reading);
    return reading;
}

void TIRSensor::UpdatePose(double x, double y, double zOffset, double heading)
{
    UpdatePose(x, y, zOffset, heading, std::cos(-heading), std::sin(-heading));
}

void TIRSensor::UpdatePose(double x, double y, double zOffset, double heading, double cosMinusHeading,
                           double sinMinusHeading)
{
    // RotateVector(x, y, -heading) with its cosine and sine given.
    const double rx = RelativePosition.GetVal(1);
    const double ry = RelativePosition.GetVal(2);
    const double a = rx * cosMinusHeading + ry * sinMinusHeading;
    const double b = -rx * sinMinusHeading + ry * cosMinusHeading;
    AbsolutePosition.SetVal(1, x + a);
    AbsolutePosition.SetVal(2, y + b);
    AbsolutePosition.SetVal(3, RelativePosition.GetVal(3) + zOffset);
    AbsoluteDirection = heading + RelativeDirection;
    if (AbsoluteDirection > std::numbers::pi)
        AbsoluteDirection = AbsoluteDirection - 2 * std::numbers::pi;
    else if (AbsoluteDirection < -std::numbers::pi)
        AbsoluteDirection = AbsoluteDirection + 2 * std::numbers::pi;
}

void TIRSensor::Read(const TArena& arena)
{
    Reading = 0.0;
    const double half = OpeningAngle / 2;
    const double sx = AbsolutePosition.GetVal(1);
    const double sy = AbsolutePosition.GetVal(2);
    // The axis turns neither during the walk: its cosine and sine are those
    // RotateVector would take for every obstacle.
    const double c = std::cos(AbsoluteDirection);
    const double s = std::sin(AbsoluteDirection);
    for (const TCylinderZ* obstacle : arena.Obstacles()) {
        const double dx = obstacle->Position.GetVal(1) - sx;
        const double dy = obstacle->Position.GetVal(2) - sy;
        const double f = dx * c + dy * s;   // ahead along the axis
        const double l = -dx * s + dy * c;  // to the left of it
        if (!(f > 0))
            continue;
        // The range test comes before the cone test: both only skip, so their
        // order changes nothing, and most obstacles are out of range, which
        // spares their arc tangent.
        const double d = std::sqrt(f * f + l * l) - obstacle->Radius;
        if (!(d > 0 && d <= Range))
            continue;
        const double alpha = std::atan2(l, f);
        if (std::fabs(alpha) > half)
            continue;
        const double r = std::cos(alpha) * (1 - d / Range);
        if (r > Reading)
            Reading = r;
    }
}

}  // namespace taviro
