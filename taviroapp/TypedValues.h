#pragma once
// The ranges of the numbers a person types into taviroapp's windows, with
// their units, in one table. Within them every quantity of a run stays a
// finite number: the divisors of the body's and the sensors' equations stay
// above 0, the brain's weights and gain are bounded, and the checks of a run's
// time step keep the integration of the brain and of the body stable (no time
// constant shorter than the step), so speeds, poses, fitness and captions stay
// finite and the robot stays on the arena's floor. A value outside its range
// is refused with platform::Exception naming the box and the range.
#include "simulation/DifferentiallySteeredBody.h"
#include "simulation/RobotSimulation.h"
#include "simulation/SingleRNNBrain.h"

namespace taviro {

// The range of one box; Box is the box's label, Unit as the window writes it.
struct TValueRange {
    const char* Box;
    double Low;
    bool LowOpen;  // Low itself is outside
    double High;
    const char* Unit;  // empty for plain numbers
};

// clang-format off
// Robot setup: body, brain and IR sensors.
inline constexpr TValueRange MassRange{"Mass", 0.001, false, 1000, "kg"};
inline constexpr TValueRange MomentOfInertiaRange{"Moment of inertia", 1e-9, false, 1000, "kg m^2"};
inline constexpr TValueRange WheelRadiusRange{"Wheel radius", 0.001, false, 10, "m"};
inline constexpr TValueRange HeightRange{"Height", 0.001, false, 10, "m"};
inline constexpr TValueRange AlphaRange{"Alpha", 0, false, 1000, "Ns/m"};
inline constexpr TValueRange BetaRange{"Beta", 0, false, 1000, "Nm s/rad"};
inline constexpr TValueRange WeightRangeRange{"Weight range", 0, false, 1000, ""};
inline constexpr TValueRange MinTimeConstantRange{"Minimum time constant", 0.0001, false, 10000, "s"};
inline constexpr TValueRange MaxTimeConstantRange{"Maximum time constant", 0.0001, false, 10000, "s"};  // and >= minimum
inline constexpr TValueRange SigmoidParameterRange{"Sigmoid parameter", 0, true, 100, ""};
inline constexpr TValueRange SensorRangeRange{"Range", 0.001, false, 10, "m"};
// Experiment setup.
inline constexpr TValueRange MinVelocityRange{"Minimum velocity", 0, false, 10, "m/s"};
inline constexpr TValueRange MaxVelocityRange{"Maximum velocity", 0, false, 10, "m/s"};  // and >= minimum
// Evolutionary algorithm setup.
inline constexpr TValueRange WinnerProbabilityRange{"Probability of winner selection", 0, false, 1, ""};
inline constexpr TValueRange MutationRateRange{"Mutation rate", 0, false, 1, ""};
inline constexpr TValueRange CreepProbabilityRange{"Probability of creep mutation", 0, false, 1, ""};
inline constexpr TValueRange CreepRateRange{"Creep rate", 0, false, 1, ""};
// The run window; the time step is also bounded by the simulation time, by
// 10^9 steps per evaluation and by the robot's time constants (CheckRunTimes).
inline constexpr TValueRange SimulationTimeRange{"Simulation time", 0, true, 10000, "s"};
inline constexpr TValueRange TimeStepRange{"Time step", 0, true, 1, "s"};
// clang-format on

// More steps than this per evaluation would keep the window busy for hours.
inline constexpr double MaxStepsPerEvaluation = 1e9;

// Raises platform::Exception naming the box and its range when value is outside.
void CheckRange(double value, const TValueRange& range);
// Both in their ranges and maximum not below minimum; names both boxes.
void CheckMinMax(double minimum, const TValueRange& minRange, double maximum, const TValueRange& maxRange);

// The time constants of the body's equations, Euler-integrated once per step:
// the speed's (Mass x Wheel radius / Alpha) and the turning's (Wheel radius x
// Moment of inertia / (Radius^2 x Beta)), s; infinite without damping.
double SpeedTimeConstant(const TDifferentiallySteeredBody& body);
double TurningTimeConstant(const TDifferentiallySteeredBody& body);

// The run window's two times in their ranges, the step not longer than the
// simulation, at most 10^9 steps, and not longer than any time constant of the
// robot (the brain's shortest, the body's two, when there is such a body).
void CheckRunTimes(const TRobotSimulationParameters& times, const TSingleRNNBrainParameters& brain,
                   const TDifferentiallySteeredBody* body);

}  // namespace taviro
