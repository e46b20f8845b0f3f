/*
 * Holds the per-step primitives of the robot body. Reset restores the start state and places the
 * sensors. UpdateBattery may zero the commanded speeds when the battery is empty, so that takes
 * effect on motion only when it runs before Move. Move integrates the pose, wraps it at the
 * floor's bounds and places the sensors again, so ReadSensors and Collides afterwards see the new
 * pose.
 */
#include "kestolib/Body.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/BasicFunctions.h"

namespace kesto {

void TBody::Reset()
{
    Coordinates.Pose = StartPose;
    Battery.Level = Battery.InitialLevel;
    DistanceTraveled = 0.0;
    ForwardSpeed = 0.0;
    AngularSpeed = 0.0;
    Charging = false;
    for (TIRSensor& s : IRSensors)
        s.Reset();
    // Places the sensors at the start pose, so a reading before the first move is taken from
    // there.
    PlaceSensors();
}

void TBody::PlaceSensors()
{
    const double x = Coordinates.Pose.GetVal(1);
    const double y = Coordinates.Pose.GetVal(2);
    const double heading = Coordinates.Pose.GetVal(3);
    if (IRSensors.empty())
        return;
    // The cosine and sine of -heading are computed once and shared by every sensor; the sensors
    // sit at half the body's height.
    const double c = std::cos(-heading);
    const double s = std::sin(-heading);
    for (TIRSensor& sensor : IRSensors)
        sensor.UpdatePose(x, y, Height / 2, heading, c, s);
}

void TBody::ReadSensors(const TArena& arena)
{
    for (TIRSensor& s : IRSensors)
        s.Read(arena);
}

double TBody::StrongestReading() const
{
    double strongest = 0.0;
    for (const TIRSensor& s : IRSensors)
        if (s.Reading > strongest)
            strongest = s.Reading;
    return strongest;
}

void TBody::UpdateBattery(double dt)
{
    if (Charging) {
        // Charging drains nothing whatever the speeds, is clamped at 1, and is checked before the
        // empty case, so an empty battery can still charge.
        Battery.Level = std::min(1.0, Battery.Level + Battery.ChargeRate * dt);
        return;
    }
    // Written as !(Level > 0) so that a NaN level is also taken as empty and set to exactly 0.
    if (!(Battery.Level > 0.0)) {
        // Empty: the wheels stop.
        Battery.Level = 0.0;
        ForwardSpeed = 0.0;
        AngularSpeed = 0.0;
        return;
    }
    double drain = 0.0;
    // Driving takes precedence over turning when both speeds are set; standing still drains
    // nothing.
    if (ForwardSpeed != 0.0)
        drain = Battery.DrivingDrainRate;
    else if (AngularSpeed != 0.0)
        drain = Battery.TurningDrainRate;
    Battery.Level = Battery.Level - drain * dt;
    // The step that empties the battery still moves. Example: level 0.01, drain 0.02, dt 1 gives
    // 0, and only the next call stops the wheels.
    if (Battery.Level < 0.0)
        Battery.Level = 0.0;
}

double TBody::Move(const TArena& arena, double dt)
{
    constexpr double Pi = std::numbers::pi;
    double x = Coordinates.Pose.GetVal(1);
    double y = Coordinates.Pose.GetVal(2);
    // The translation below uses the heading after this step's turn.
    double heading = Coordinates.Pose.GetVal(3) + AngularSpeed * dt;
    // A long step turns by any number of turns. Within one turn the remainder
    // is the exact difference heading -/+ 2 pi.
    if (heading > Pi || heading < -Pi)
        heading = std::remainder(heading, 2 * Pi);
    x = x + ForwardSpeed * std::cos(heading) * dt;
    y = y + ForwardSpeed * std::sin(heading) * dt;
    // At the first floor's edge the robot comes back in at the opposite edge.
    taviro::TFloorBounds bounds;
    if (arena.GetFloorBounds(bounds)) {
        // The crossing coordinate is set exactly to the opposite edge, and any overshoot is
        // dropped; without floor bounds there is no wrap.
        if (x > bounds.XMax)
            x = bounds.XMin;
        else if (x < bounds.XMin)
            x = bounds.XMax;
        if (y > bounds.YMax)
            y = bounds.YMin;
        else if (y < bounds.YMin)
            y = bounds.YMax;
    }
    Coordinates.Pose.SetVal(1, x);
    Coordinates.Pose.SetVal(2, y);
    Coordinates.Pose.SetVal(3, heading);
    // The distance is taken as the absolute value, so driving backwards counts as positive, and
    // turning on the spot gives 0.
    const double distance = std::fabs(ForwardSpeed) * dt;
    DistanceTraveled = DistanceTraveled + distance;
    PlaceSensors();
    return distance;
}

bool TBody::Collides(const TArena& arena) const
{
    const double x = Coordinates.Pose.GetVal(1);
    const double y = Coordinates.Pose.GetVal(2);
    for (const TCylinderZ* obstacle : arena.Obstacles()) {
        // Only centre distances in the x-y plane are compared; heights play no part.
        const double d = taviro::Distance(obstacle->Position.GetVal(1), obstacle->Position.GetVal(2), x, y);
        if (d - Radius - obstacle->Radius < 0)
            return true;
    }
    return false;
}

const TIRSensor& TBody::GetSensor(int i) const
{
    // Indices are 1-based.
    PLATFORM_ASSERT(i >= 1 && i <= GetNumberOfSensors());
    return IRSensors[static_cast<std::size_t>(i - 1)];
}

}  // namespace kesto
