#pragma once
// Kinematic state of a body in the arena: metres, metres per second, radians.
#include "platform/Exceptions.h"

namespace taviro {

class TCoordinates {
public:
    // Index 1 is x, 2 is y.
    double GetCMPos(int index) const
    {
        PLATFORM_ASSERT(index == 1 || index == 2);
        return index == 1 ? X : Y;
    }
    void SetCMPos(int index, double value)
    {
        PLATFORM_ASSERT(index == 1 || index == 2);
        (index == 1 ? X : Y) = value;
    }
    double GetCMVel(int index) const
    {
        PLATFORM_ASSERT(index == 1 || index == 2);
        return index == 1 ? VX : VY;
    }
    void SetCMVel(int index, double value)
    {
        PLATFORM_ASSERT(index == 1 || index == 2);
        (index == 1 ? VX : VY) = value;
    }

    double X = 0.0;             // m
    double Y = 0.0;             // m
    double VX = 0.0;            // m/s
    double VY = 0.0;            // m/s
    double Speed = 0.0;         // m/s along the heading; negative when backing
    double Heading = 0.0;       // rad, 0 along +x, counter-clockwise, kept in [-pi, pi]
    double AngularSpeed = 0.0;  // rad/s, positive turns left
};

}  // namespace taviro
