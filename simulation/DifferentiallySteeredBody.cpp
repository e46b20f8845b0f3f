/*
 * A circular body with two wheels, stepped in two calls per time step. UpdateMotors gives each
 * motor its wheel's speed and updates its torque. Move then turns the torques of motors 1 and 2
 * into forward and turning accelerations and takes one Euler step. Move also wraps the heading and
 * the position, counts forward distance, and places the wheels and the IR sensors. The IR sensors
 * are held in a cache that is rebuilt only when the sensor count changes.
 */
#include "simulation/DifferentiallySteeredBody.h"

#include "simulation/Arena.h"
#include "simulation/IRSensor.h"

#include <cmath>
#include <numbers>

namespace taviro {

namespace {

const TDifferentiallySteeredBodyParameters& AsBodyParameters(const TBodyParameters& parameters)
{
    const auto* p = dynamic_cast<const TDifferentiallySteeredBodyParameters*>(&parameters);
    if (p == nullptr)
        throw platform::Exception(
            "Invalid class typecast: a differentially steered body needs differentially steered body parameters");
    return *p;
}

constexpr double Pi = std::numbers::pi;

}  // namespace

TDifferentiallySteeredBody::TDifferentiallySteeredBody(const TBodyParameters& parameters)
{
    const TDifferentiallySteeredBodyParameters& p = AsBodyParameters(parameters);
    Mass = p.Mass;
    Radius = p.Radius;
    MomentOfInertia = p.MomentOfInertia;
    LeftWheel.SetRadius(p.WheelRadius);
    RightWheel.SetRadius(p.WheelRadius);
    Height = p.Height;
    Alpha = p.Alpha;
    Beta = p.Beta;
    ComputeDerivedConstants();
}

// Coordinates are not copied, so the copy starts at the origin at rest, while the odometer is
// carried over.
TDifferentiallySteeredBody::TDifferentiallySteeredBody(const TDifferentiallySteeredBody& source)
    : TBody(source), Mass(source.Mass), Radius(source.Radius), MomentOfInertia(source.MomentOfInertia),
      Height(source.Height), DistanceTraveled(source.GetDistanceTraveled()), Alpha(source.Alpha), Beta(source.Beta)
{
    LeftWheel.SetRadius(source.LeftWheel.Radius);
    RightWheel.SetRadius(source.RightWheel.Radius);
    // The derived constants are recomputed from the copied values rather than copied.
    ComputeDerivedConstants();
}

std::unique_ptr<TBody> TDifferentiallySteeredBody::Clone() const
{
    return std::make_unique<TDifferentiallySteeredBody>(*this);
}

void TDifferentiallySteeredBody::ComputeDerivedConstants()
{
    // Both constants use the left wheel's radius, since the two wheels get the same WheelRadius.
    // With the defaults: 0.1·0.005 = 5e-4, and 0.005·0.000125/0.05² = 2.5e-4.
    VelocityConstant = Mass * LeftWheel.Radius;
    AngularVelocityConstant = (LeftWheel.Radius * MomentOfInertia) / (Radius * Radius);
}

void TDifferentiallySteeredBody::Move(const TArena& arena, double dt)
{
    TCoordinates& c = Coordinates;
    const double tL = Motors.GetMotor(1).Torque;
    const double tR = Motors.GetMotor(2).Torque;
    const double v = c.Speed;
    const double phi = c.Heading;
    const double w = c.AngularSpeed;

    // For example, tL = tR = 1.5e-4 at v = 0 give a = 3e-4/5e-4 = 0.6 m/s².
    const double a = ((tL + tR) - Alpha * v) / VelocityConstant;
    // A right torque above the left one turns the body left (positive).
    const double b = ((tR - tL) - Beta * w) / AngularVelocityConstant;
    c.Speed = v + a * dt;
    c.AngularSpeed = w + b * dt;
    // The heading uses the turn rate already updated in this step, just as X and Y below use the
    // updated velocity.
    c.Heading = phi + c.AngularSpeed * dt;
    // A single 2π shift keeps the heading in [−π, π] only while one step turns less than 2π.
    if (c.Heading > Pi)
        c.Heading = c.Heading - 2 * Pi;
    else if (c.Heading < -Pi)
        c.Heading = c.Heading + 2 * Pi;
    c.VX = c.Speed * std::cos(c.Heading);
    c.VY = c.Speed * std::sin(c.Heading);
    c.X = c.X + c.VX * dt;
    c.Y = c.Y + c.VY * dt;

    // Without a floor there are no bounds to wrap at.
    TFloorBounds bounds;
    // Crossing an edge puts the body on the opposite edge, separately for x and for y.
    if (Wrap && arena.GetFloorBounds(bounds)) {
        if (c.X > bounds.XMax)
            c.X = bounds.XMin;
        else if (c.X < bounds.XMin)
            c.X = bounds.XMax;
        if (c.Y > bounds.YMax)
            c.Y = bounds.YMin;
        else if (c.Y < bounds.YMin)
            c.Y = bounds.YMax;
    }

    // Forward motion only; the first move after a reset and a wrap's jump count nothing.
    if (HasPreviousPosition && c.Speed > 0)
        DistanceTraveled = DistanceTraveled + c.Speed * dt;
    PreviousX = c.X;
    PreviousY = c.Y;
    HasPreviousPosition = true;

    LeftWheel.Position.X = c.X + Radius * std::cos(c.Heading + Pi / 2);
    LeftWheel.Position.Y = c.Y + Radius * std::sin(c.Heading + Pi / 2);
    LeftWheel.Position.Z = 0.0;
    // For example, v = 0.1 m/s with no turning gives 0.1/0.005 = 20 rad/s for each wheel.
    LeftWheel.AngularSpeed = (c.Speed - 0.5 * Radius * c.AngularSpeed) / LeftWheel.Radius;
    LeftWheel.Rotate(dt);
    RightWheel.Position.X = c.X + Radius * std::cos(c.Heading - Pi / 2);
    RightWheel.Position.Y = c.Y + Radius * std::sin(c.Heading - Pi / 2);
    RightWheel.Position.Z = 0.0;
    RightWheel.AngularSpeed = (c.Speed + 0.5 * Radius * c.AngularSpeed) / RightWheel.Radius;
    RightWheel.Rotate(dt);

    const std::vector<TIRSensor*>& irSensors = IRSensors();
    if (!irSensors.empty()) {
        // The cosine and sine are computed once per step and shared by every IR sensor.
        const double cosMinusHeading = std::cos(-c.Heading);
        const double sinMinusHeading = std::sin(-c.Heading);
        for (TIRSensor* ir : irSensors)
            ir->UpdatePose(c.X, c.Y, Height / 2, c.Heading, cosMinusHeading, sinMinusHeading);
    }
}

const std::vector<TIRSensor*>& TDifferentiallySteeredBody::IRSensors()
{
    // The list only grows, so its length tells whether the cache is current.
    const int n = Sensors.GetNumberOfSensors();
    // The count starts at −1, so the first call builds the cache even with no sensors.
    if (n != CachedSensorCount_) {
        IRSensors_.clear();
        for (int i = 1; i <= n; ++i) {
            // Sensors of other classes are skipped, so indices in this vector need not match
            // sensor numbers.
            if (auto* ir = dynamic_cast<TIRSensor*>(&Sensors.GetSensor(i)))
                IRSensors_.push_back(ir);
        }
        CachedSensorCount_ = n;
    }
    return IRSensors_;
}

void TDifferentiallySteeredBody::UpdateMotors()
{
    const TCoordinates& c = Coordinates;
    TMotor& left = Motors.GetMotor(1);
    TMotor& right = Motors.GetMotor(2);
    // Uses the same wheel speed formula as Move, applied to the speeds of the last step, so the
    // torques for the next Move follow from them.
    left.SetAngularSpeed((c.Speed - 0.5 * Radius * c.AngularSpeed) / LeftWheel.Radius);
    right.SetAngularSpeed((c.Speed + 0.5 * Radius * c.AngularSpeed) / RightWheel.Radius);
    left.Update();
    right.Update();
}

void TDifferentiallySteeredBody::Reset()
{
    Coordinates = TCoordinates();
    DistanceTraveled = 0.0;
    const int n = Sensors.GetNumberOfSensors();
    for (int i = 1; i <= n; ++i)
        Sensors.GetSensor(i).Reset();
    // The next Move then counts no distance, even if the body jumped back to the origin.
    HasPreviousPosition = false;
    PreviousX = 0.0;
    PreviousY = 0.0;
}

}  // namespace taviro
