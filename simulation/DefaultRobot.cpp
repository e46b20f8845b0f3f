/*
 * Default parameter objects for the template robot, and the assembly that puts the robot together
 * from them. CreateDefaultRobot makes the body parameters first, because the sensor and motor
 * parameters need the body radius. It then assembles the robot and keeps the parameter objects
 * beside it in TDefaultRobot.
 */
#include "simulation/DefaultRobot.h"

#include "simulation/ArenaScene.h"

#include <cmath>
#include <numbers>

namespace taviro {

namespace {
constexpr double Pi = std::numbers::pi;
}

std::unique_ptr<TDifferentiallySteeredBodyParameters> CreateDefaultBodyParameters()
{
    auto p = std::make_unique<TDifferentiallySteeredBodyParameters>();
    p->Mass = 0.1;
    p->Radius = 0.05;
    // 0.000125 equals ½·Mass·Radius² = ½·0.1·0.05², the value for a uniform disc.
    p->MomentOfInertia = 0.000125;
    p->WheelRadius = 0.005;
    p->Height = 0.03;
    p->Alpha = 0.001;
    p->Beta = 0.001;
    return p;
}

std::unique_ptr<TIRSensorParameters> CreateDefaultIRSensorParameters(double bodyRadius)
{
    auto p = std::make_unique<TIRSensorParameters>();
    // With a radius of 0.05 m, both coordinates are ≈ 0.0354 m, so the sensor sits on the rim at
    // front left.
    p->RelativePosition.SetVal(1, bodyRadius * std::cos(Pi / 4));
    p->RelativePosition.SetVal(2, bodyRadius * std::sin(Pi / 4));
    p->RelativePosition.SetVal(3, 0.0);
    p->RelativeDirection = Pi / 4;
    p->OpeningAngle = 0.7;
    p->Range = 0.25;
    p->Reading = 0.0;
    return p;
}

std::unique_ptr<TDCMotorParameters> CreateDefaultMotorParameters(double bodyRadius)
{
    auto p = std::make_unique<TDCMotorParameters>();
    p->MaxVoltage = 12.0;
    p->Position.SetVal(1, 0.0);
    p->Position.SetVal(2, bodyRadius);
    // The motor sits 0.1 m up, on the left side of the body's centre.
    p->Position.SetVal(3, 0.1);
    p->TorqueConstant = 0.0033333;
    p->BackEMFConstant = 0.0033333;
    p->ArmatureResistance = 0.062;
    p->StaticFriction = 8e-05;
    p->ViscousFriction = 0.0002;
    p->GearRatio = 20.0;
    p->GearEfficiency = 1.0;
    return p;
}

std::unique_ptr<TSingleRNNBrainParameters> CreateDefaultBrainParameters()
{
    auto p = std::make_unique<TSingleRNNBrainParameters>();
    // Three inputs, one for each of the three IR sensors that AssembleRobot adds.
    p->NumberOfInputs = 3;
    p->NumberOfNeurons = 7;
    p->WeightRange = 10.0;
    p->MinTimeConstant = 0.1;
    p->MaxTimeConstant = 10.0;
    p->SigmoidParameter = 1.0;
    p->MutationRate = 0.02;
    p->CreepProbability = 0.0;
    p->CreepRate = 0.0;
    return p;
}

std::unique_ptr<TRobot> AssembleRobot(const TDifferentiallySteeredBodyParameters& bodyParameters,
                                      TIRSensorParameters& irSensorParameters,
                                      const TDCMotorParameters& motorParameters,
                                      const TSingleRNNBrainParameters& brainParameters)
{
    auto robot = std::make_unique<TRobot>();
    // This is the name ObjectNameFault refuses to arena objects, so no object can share the
    // robot's name in the view.
    robot->Name = RobotSceneName;
    auto body = std::make_unique<TDifferentiallySteeredBody>(bodyParameters);
    // The radius is taken from the built body, so the sensors are placed where that body's rim is.
    const double r = body->Radius;

    // Writes into the caller's object, so TDefaultRobot keeps the parameters of sensor 1 as
    // actually mounted.
    irSensorParameters.RelativePosition.SetVal(1, r * std::cos(Pi / 4));
    irSensorParameters.RelativePosition.SetVal(2, r * std::sin(Pi / 4));
    irSensorParameters.RelativePosition.SetVal(3, 0.0);
    irSensorParameters.RelativeDirection = Pi / 4;

    // One working sensor, re-aimed between adds; the list keeps clones.
    TIRSensor sensor(irSensorParameters);
    // Sensor numbers follow the order of adds: 1 looks left at 45°, 2 straight ahead from (r, 0),
    // 3 right at −45°.
    body->Sensors.AddSensor(sensor);
    sensor.RelativePosition.SetVal(1, r);
    sensor.RelativePosition.SetVal(2, 0.0);
    sensor.RelativeDirection = 0.0;
    body->Sensors.AddSensor(sensor);
    sensor.RelativePosition.SetVal(1, r * std::cos(-Pi / 4));
    sensor.RelativePosition.SetVal(2, r * std::sin(-Pi / 4));
    sensor.RelativeDirection = -Pi / 4;
    body->Sensors.AddSensor(sensor);

    TDCMotor motor(motorParameters);
    body->Motors.AddMotor(motor);
    // Mirroring y puts the second motor at (0, −r, 0.1). Motor 1 drives the left wheel and motor 2
    // the right, as the body's Move and UpdateMotors read them.
    motor.Position.SetVal(2, -motor.Position.GetVal(2));
    body->Motors.AddMotor(motor);

    robot->Body = std::move(body);
    // Building the brain draws its random genes.
    robot->Brain = std::make_unique<TSingleRNNBrain>(brainParameters);
    return robot;
}

TDefaultRobot CreateDefaultRobot()
{
    TDefaultRobot result;
    // Body parameters come first because r is needed for the sensor and motor parameters below.
    result.BodyParameters = CreateDefaultBodyParameters();
    const double r = result.BodyParameters->Radius;
    result.IRSensorParameters = CreateDefaultIRSensorParameters(r);
    result.MotorParameters = CreateDefaultMotorParameters(r);
    result.BrainParameters = CreateDefaultBrainParameters();
    result.Robot = AssembleRobot(*result.BodyParameters, *result.IRSensorParameters, *result.MotorParameters,
                                 *result.BrainParameters);
    return result;
}

}  // namespace taviro
