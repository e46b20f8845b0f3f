#pragma once
// Infrared proximity sensor: sees the arena's upright cylinders ahead of it,
// inside its cone and within its range; the reading (0 <= r < 1) grows as the
// best-placed obstacle comes closer and nearer the axis. No noise, no occlusion.
#include "simulation/Sensors.h"

#include "engine/Matrices.h"

#include <memory>

namespace taviro {

class TIRSensorParameters : public TSensorParameters {
public:
    std::unique_ptr<TSensorParameters> Clone() const override { return std::make_unique<TIRSensorParameters>(*this); }

    // Mounting point in the body frame (x ahead, y left), z above half the body's height, m.
    TVector RelativePosition{3};
    double RelativeDirection = 0.0;  // rad, in the body frame
    double OpeningAngle = 0.0;       // rad, full cone
    double Range = 0.0;              // m
    double Reading = 0.0;            // reading a new sensor starts with
};

class TIRSensor final : public TSensor {
public:
    // Raises platform::Exception when parameters are not TIRSensorParameters.
    explicit TIRSensor(const TSensorParameters& parameters);
    // The mounting and the reading are copied; the absolute pose is not (it
    // comes with the next UpdatePose).
    TIRSensor(const TIRSensor& source);

    std::unique_ptr<TSensor> Clone() const override { return std::make_unique<TIRSensor>(*this); }
    // A 1 x 1 matrix holding Reading.
    TMatrix GetReading() const override;
    double GetFirstReading() const override { return Reading; }
    void Read(const TArena& arena) override;
    void Reset() override { Reading = 0.0; }

    // Places the sensor on a body at (x, y) with the given heading; zOffset is
    // the height RelativePosition z is measured from.
    void UpdatePose(double x, double y, double zOffset, double heading);
    // The same with cos(-heading) and sin(-heading) already at hand (a body
    // places all its sensors at one heading).
    void UpdatePose(double x, double y, double zOffset, double heading, double cosMinusHeading, double sinMinusHeading);

    TVector RelativePosition{3};
    double RelativeDirection = 0.0;
    TVector AbsolutePosition{3};     // arena frame, m
    double AbsoluteDirection = 0.0;  // arena frame, rad in [-pi, pi]
    double OpeningAngle = 0.0;
    double Range = 0.0;
    double Reading = 0.0;
};

}  // namespace taviro
