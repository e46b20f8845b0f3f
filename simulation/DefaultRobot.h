#pragma once
// The template robot of taviroapp: its default parameter objects and its
// assembly (three IR sensors looking 45 degrees left, ahead and 45 degrees
// right on the body's rim; the left and right wheel motors; a CTRNN brain with
// random genes).
#include "simulation/DCMotor.h"
#include "simulation/DifferentiallySteeredBody.h"
#include "simulation/IRSensor.h"
#include "simulation/Robot.h"
#include "simulation/SingleRNNBrain.h"

#include <memory>

namespace taviro {

std::unique_ptr<TDifferentiallySteeredBodyParameters> CreateDefaultBodyParameters();
// Mounted on the rim of a body of the given radius, looking 45 degrees left.
std::unique_ptr<TIRSensorParameters> CreateDefaultIRSensorParameters(double bodyRadius);
// The left wheel's motor at (0, bodyRadius, 0.1).
std::unique_ptr<TDCMotorParameters> CreateDefaultMotorParameters(double bodyRadius);
// CreepProbability and CreepRate stay 0 until the evolutionary-algorithm settings are confirmed.
std::unique_ptr<TSingleRNNBrainParameters> CreateDefaultBrainParameters();

// Assembles a robot named "Robot" from the parameter objects. irSensorParameters'
// mounting point and direction are first set to those of sensor 1 on the rim of
// the body (the radius is not the sensor's to choose); its opening and range are
// used as they are. The brain draws its genes from the platform generator.
std::unique_ptr<TRobot> AssembleRobot(const TDifferentiallySteeredBodyParameters& bodyParameters,
                                      TIRSensorParameters& irSensorParameters,
                                      const TDCMotorParameters& motorParameters,
                                      const TSingleRNNBrainParameters& brainParameters);

// The template robot with the parameter objects it was made from.
struct TDefaultRobot {
    std::unique_ptr<TRobot> Robot;
    std::unique_ptr<TDifferentiallySteeredBodyParameters> BodyParameters;
    std::unique_ptr<TSingleRNNBrainParameters> BrainParameters;
    std::unique_ptr<TIRSensorParameters> IRSensorParameters;
    std::unique_ptr<TDCMotorParameters> MotorParameters;
};

// The default parameters and the robot assembled from them (one brain's worth of draws).
TDefaultRobot CreateDefaultRobot();

}  // namespace taviro
