#pragma once
// A wheel of a differentially steered body.
namespace taviro {

struct TWheelPosition {
    double X = 0.0, Y = 0.0, Z = 0.0;  // m
};

class TWheel {
public:
    TWheel() { SetRadius(0.5); }

    // The axle stands at wheel-radius height.
    void SetRadius(double r)
    {
        Radius = r;
        Position.Z = r;
    }
    // Accumulates the spin of dt seconds, kept in [-pi, pi].
    void Rotate(double dt);

    double Radius = 0.5;        // m
    double AngularSpeed = 0.0;  // rad/s
    double SpinAngle = 0.0;     // rad
    TWheelPosition Position;
};

}  // namespace taviro
