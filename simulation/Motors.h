#pragma once
// The abstract motor and the owning, 1-based motor list of a body. In a body's
// list motor 1 drives the left wheel and motor 2 the right wheel.
#include "platform/Exceptions.h"

#include <memory>
#include <vector>

namespace taviro {

class TMotorParameters {
public:
    virtual ~TMotorParameters() = default;
    // A copy of the concrete parameter object.
    virtual std::unique_ptr<TMotorParameters> Clone() const = 0;
};

class TMotor {
public:
    virtual ~TMotor() = default;
    // Takes the control signal of this step.
    virtual void SetSignal(double signal) = 0;
    // A copy of the same class; the copy starts with AngularSpeed and Torque 0.
    virtual std::unique_ptr<TMotor> Clone() const = 0;
    // Torque from the signal and AngularSpeed.
    virtual void Update() = 0;

    void SetAngularSpeed(double value) { AngularSpeed = value; }

    double AngularSpeed = 0.0;  // rad/s of the driven wheel, set by the body
    double Torque = 0.0;        // N m at the wheel, read by the body

protected:
    TMotor() = default;
    // A copy carries no speed and no torque.
    TMotor(const TMotor&) {}
    TMotor& operator=(const TMotor&) = delete;
};

// Owns its motors; adding stores a clone, so the caller keeps its own object.
class TMotors {
public:
    TMotors() = default;
    // Clones of the source's motors, in its order.
    TMotors(const TMotors& source);
    TMotors& operator=(const TMotors&) = delete;

    int GetNumberOfMotors() const { return static_cast<int>(Items_.size()); }
    TMotor& GetMotor(int index) const
    {
        PLATFORM_ASSERT(index >= 1 && index <= GetNumberOfMotors());
        return *Items_[static_cast<std::size_t>(index - 1)];
    }
    void AddMotor(const TMotor& motor);

private:
    std::vector<std::unique_ptr<TMotor>> Items_;
};

}  // namespace taviro
