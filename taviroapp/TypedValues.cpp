/*
 * Implements the checks declared in TypedValues.h. CheckRange compares one typed value with its
 * table entry, and CheckMinMax adds an ordering rule for a pair of boxes. CheckRunTimes bounds the
 * run window's time step by the simulation time, by a step count, and by the brain's and the
 * body's time constants. Bounds are printed with FloatToStr and refused values with
 * FloatToStrExact. Each check either returns or throws platform::Exception, and none keeps state.
 */
#include "taviroapp/TypedValues.h"

#include <cmath>
#include <limits>
#include <string>

#include "platform/Exceptions.h"
#include "platform/NumberText.h"

namespace taviro {

namespace {

// A bound as the table has it; a refused value, or a bound computed from other
// values, exactly, so that a value beside a bound never reads as the bound.
std::string Bound(double v) { return platform::FloatToStr(v); }
std::string Value(double v) { return platform::FloatToStrExact(v); }

// Plain-number ranges have an empty unit, and those numbers are written bare, with no trailing
// space.
std::string WithUnit(const std::string& number, const char* unit) { return *unit ? number + " " + unit : number; }

// "Box (value unit)", as a dependent refusal names each box.
std::string Named(const char* box, double value, const char* unit)
{
    return std::string(box) + " (" + WithUnit(Value(value), unit) + ")";
}

}  // namespace

void CheckRange(double value, const TValueRange& r)
{
    // LowOpen switches to a strict test, so SigmoidParameterRange refuses 0 itself while MassRange
    // accepts 0.001. High is always inclusive. A NaN fails both comparisons and is therefore
    // refused.
    const bool aboveLow = r.LowOpen ? value > r.Low : value >= r.Low;
    if (aboveLow && value <= r.High)
        return;
    throw platform::Exception(std::string(r.Box) + " must be " + (r.LowOpen ? "above " : "at least ") + Bound(r.Low)
                              + " and at most " + WithUnit(Bound(r.High), r.Unit) + ", not " + Value(value) + ".");
}

void CheckMinMax(double minimum, const TValueRange& minRange, double maximum, const TValueRange& maxRange)
{
    CheckRange(minimum, minRange);
    CheckRange(maximum, maxRange);
    // Each value is checked alone first, so a single bad value is reported by its own box before
    // the pair is compared. Equal minimum and maximum pass.
    if (maximum < minimum)
        throw platform::Exception(Named(maxRange.Box, maximum, maxRange.Unit) + " must not be below "
                                  + Named(minRange.Box, minimum, minRange.Unit) + ".");
}

double SpeedTimeConstant(const TDifferentiallySteeredBody& body)
{
    // Alpha's range includes 0, so zero damping is possible. In that case the constant is
    // infinite, and the step test in CheckRunTimes can never refuse on it.
    return body.Alpha > 0 ? body.VelocityConstant / body.Alpha : std::numeric_limits<double>::infinity();
}

double TurningTimeConstant(const TDifferentiallySteeredBody& body)
{
    return body.Beta > 0 ? body.AngularVelocityConstant / body.Beta : std::numeric_limits<double>::infinity();
}

void CheckRunTimes(const TRobotSimulationParameters& times, const TSingleRNNBrainParameters& brain,
                   const TDifferentiallySteeredBody* body)
{
    const double t = times.MaximumTime;
    const double dt = times.TimeStep;
    CheckRange(t, SimulationTimeRange);
    CheckRange(dt, TimeStepRange);
    const std::string step = Named(TimeStepRange.Box, dt, "s");
    // This check precedes the step-count check, so the ratio there is at least 1.
    if (dt > t)
        throw platform::Exception(step + " must not be longer than " + Named(SimulationTimeRange.Box, t, "s") + ".");
    // For example, 10,000 s in steps of 1e-6 s is 1e10 steps, which is refused.
    if (t / dt > MaxStepsPerEvaluation)
        throw platform::Exception("Simulation time and time step: " + Value(t) + " s in steps of " + Value(dt)
                                  + " s are more than 10^9 steps per evaluation.");
    // An Euler step longer than a time constant overshoots, and beyond twice
    // it the state grows without bound.
    if (dt > brain.MinTimeConstant)
        throw platform::Exception(step + " must not be longer than "
                                  + Named(MinTimeConstantRange.Box, brain.MinTimeConstant, "s")
                                  + " of the robot setup, or the brain's integration overshoots.");
    // A null body skips only the two body constants; the brain's shortest time constant has
    // already been checked.
    if (!body)
        return;
    if (const double speed = SpeedTimeConstant(*body); dt > speed)
        throw platform::Exception(step + " must not be longer than the robot's speed time constant (" + Value(speed)
                                  + " s: Mass x Wheel radius / Alpha of the robot setup), or the body's integration "
                                    "overshoots.");
    if (const double turning = TurningTimeConstant(*body); dt > turning)
        throw platform::Exception(step + " must not be longer than the robot's turning time constant (" + Value(turning)
                                  + " s: Wheel radius x Moment of inertia / (Radius^2 x Beta) of the robot setup), or "
                                    "the body's integration overshoots.");
}

}  // namespace taviro
