#pragma once
// Helpers of the library's tests: where the sample files are, a robot built in
// code, and an arena of a few posts.
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "kestolib/Arena.h"
#include "kestolib/Robot.h"
#include "kestolib/RobotSimulation.h"
#include "tests/support/SuiteFolders.h"

namespace kestotest {

// The platform generator as designed: seed := seed * 134775813 + 1 (mod 2^32),
// draw = seed / 2^32, an integer in 1..k = Trunc(draw * k) + 1.
struct Lcg {
    std::uint32_t seed;
    double Next()
    {
        seed = seed * 134775813u + 1u;
        return seed / 4294967296.0;
    }
    int Int(int k) { return int(Next() * k) + 1; }
};

inline std::string SampleArena() { return SourceDir() + "/data/kesto/KestoArena.txt"; }
inline std::string SampleRobot() { return SourceDir() + "/data/kesto/ExplorationRobot.txt"; }

// A file's bytes; empty when it cannot be read.
inline std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A file in a fresh folder of the test's own, removed with the object.
class TempFile {
public:
    explicit TempFile(const std::string& text, const std::string& name = "robot.txt")
    {
        static int counter = 0;
        Dir = std::filesystem::temp_directory_path()
            / ("kestotest_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
        std::filesystem::create_directories(Dir);
        Path = (Dir / name).string();
        std::ofstream(Path, std::ios::binary) << text;
    }
    ~TempFile()
    {
        std::error_code e;
        std::filesystem::remove_all(Dir, e);
    }
    std::filesystem::path Dir;
    std::string Path;
};

// A robot at (x, y) heading along +x, radius 0.05, the sample's speeds and rates,
// and the given sensors (direction degrees; opening 40, range 0.2).
inline std::unique_ptr<kesto::TRobot> MakeRobot(double x, double y, std::initializer_list<double> sensors = {})
{
    auto robot = std::make_unique<kesto::TRobot>();
    robot->Name = "TestBot";
    kesto::TBody& b = *robot->Body;
    b.Radius = 0.05;
    b.Height = 0.06;
    b.Speed = 0.1;
    b.TurnRate = 2.0;
    b.StartPose.SetVal(1, x);
    b.StartPose.SetVal(2, y);
    b.Battery.DrivingDrainRate = 0.02;
    b.Battery.TurningDrainRate = 0.01;
    b.Battery.ChargeRate = 0.05;
    for (double d : sensors) {
        kesto::TIRSensorParameters p;
        p.RelativeDirection = d * 3.14159265358979323846 / 180;
        p.OpeningAngle = 40 * 3.14159265358979323846 / 180;
        p.Range = 0.2;
        p.RelativePosition.SetVal(1, b.Radius * std::cos(p.RelativeDirection));
        p.RelativePosition.SetVal(2, b.Radius * std::sin(p.RelativeDirection));
        b.IRSensors.emplace_back(p);
    }
    b.Reset();
    return robot;
}

// A genome of degree 0: behaviour i's utility is the constant c[i].
inline void ConstantUtilities(kesto::TRobot& robot, double moveForward, double avoid, double charge)
{
    robot.Genome->SetShape(3, 0);
    robot.Genome->SetGene(1, moveForward);
    robot.Genome->SetGene(2, avoid);
    robot.Genome->SetGene(3, charge);
}

inline kesto::TCylinderZ& AddPost(kesto::TArena& arena, double x, double y, double radius)
{
    auto post = std::make_unique<kesto::TCylinderZ>();
    post->Name = "Post" + std::to_string(arena.GetNumberOfObjects() + 1);
    post->SetPosition(1, x);
    post->SetPosition(2, y);
    post->Radius = radius;
    post->Height = 0.1;
    kesto::TCylinderZ& ref = *post;
    arena.AddObject(std::move(post));
    return ref;
}

// The rules of the evolution window: time, then collision, then an empty
// battery end a simulation; the fitness is the distance driven forward.
class TWindowRulesSimulation : public kesto::TRobotSimulation {
public:
    void CheckTermination() override
    {
        kesto::TRobotSimulation::CheckTermination();  // time, then collision
        if (!Finished && !(GetRobot()->Body->Battery.Level > 0.0)) {
            Finished = true;
            TerminationEvent = 3;
        }
    }
    void FinalizeFitness() override
    {
        ++FinalizeCalls;
        kesto::TRobot& robot = *GetRobot();
        robot.Brain->ExitAllActiveBehaviors();
        robot.Fitness = robot.Brain->BehaviorList.GetBehavior(1).Value;
    }
    int FinalizeCalls = 0;
};

// Prepares the robot and runs one simulation of it to its end.
template <class Simulation = TWindowRulesSimulation>
inline double Evaluate(kesto::TRobot& robot, kesto::TArena& arena, double maximumTime = 100.0, double timeStep = 0.01)
{
    Simulation sim;
    kesto::TRobotSimulationParameters p;
    p.MaximumTime = maximumTime;
    p.TimeStep = timeStep;
    sim.SetParameters(p);
    sim.SetArena(&arena);
    robot.PrepareForSimulation();
    robot.CompletePreparation();
    sim.SetAgent(&robot);
    sim.SetupCollisionManager();
    while (!sim.Finished)
        sim.Step();
    return robot.Fitness;
}

}  // namespace kestotest
