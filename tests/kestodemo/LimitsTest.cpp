// The extremes that Initialize and the robot file reader accept, run through
// the window's simulation rules: the pose stays on the floor, the heading in
// [-pi, pi], the battery in [0, 1], the utilities finite, and the distance (and
// with it the fitness) grows by at most 10 m/s times the step, so even the
// most steps Initialize takes, each of the longest step, stay a finite number.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "kestodemo/EvolutionSettings.h"
#include "kestodemo/KestoRobotSimulation.h"
#include "kestolib/Kesto.h"
#include "platform/Random.h"
#include "tests/kestodemo/KestoDemoTestSupport.h"

using namespace kestodemo;
using namespace kestotest;

namespace {

// Robots at the edges of every range, on the sample pen (x from -1 to 1, y from 1 to 3).
std::string BigRobot()
{
    std::string text = "name = Big\nradius = 10\nheight = 10\nstart_pose = 1 3 360\nspeed = 10\nturn_rate = 100\n"
                       "battery = 1\ndrain_driving = 0\ndrain_turning = 0\ncharge_rate = 100\n";
    for (int i = 0; i < 32; ++i)  // directions from -360 to 360 degrees
        text += "ir_sensor = " + std::to_string(-360 + i * 720 / 31) + " 360 10\n";
    return text;
}

const char* const TinyRobot = "name = Tiny\nradius = 0.001\nheight = 0.001\nstart_pose = -1 1 -360\nspeed = 10\n"
                              "turn_rate = 100\nbattery = 0\ndrain_driving = 100\ndrain_turning = 100\n"
                              "charge_rate = 100\nir_sensor = 360 1e-300 0.001\n";

const char* const StillRobot = "name = Still\nradius = 0.05\nheight = 0.06\nstart_pose = 0 2 0\nspeed = 0\n"
                               "turn_rate = 0\nbattery = 0.5\ndrain_driving = 0\ndrain_turning = 0\ncharge_rate = 0\n";

// The pen alone: nothing to collide with, so a simulation runs to its end.
std::unique_ptr<kesto::TArena> BarePen()
{
    auto arena = std::make_unique<kesto::TArena>();
    auto floor = std::make_unique<kesto::TBasicFloor>();
    floor->SetPosition(1, 0.0);
    floor->SetPosition(2, 2.0);
    floor->Length = 2.0;
    floor->Width = 2.0;
    arena->AddObject(std::move(floor));
    return arena;
}

}  // namespace

class Limits : public KestoDemoTest {};

TEST_F(Limits, ExtremeAcceptedValuesKeepEverySimulatedQuantityFinite)
{
    // Time steps at the ends of their range, a thousand steps each.
    const struct {
        const char* maximumTime;
        const char* timeStep;
    } times[] = {{"4294967295", "4294967.295"}, {"10", "0.01"}, {"1e-297", "1e-300"}};
    kesto::TArena sample(program + "/" + SampleArena());
    std::unique_ptr<kesto::TArena> bare = BarePen();
    // The widest genome, and each behaviour alone.
    const double constants[][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

    for (const std::string& robotText : {BigRobot(), std::string(TinyRobot), std::string(StillRobot)}) {
        WriteText(program + "/robot.txt", robotText);
        kesto::TRobot robot;
        ASSERT_NO_THROW(robot.LoadFromFile(program + "/robot.txt", &sample)) << robotText;
        for (const auto& time : times) {
            TEvolutionBoxTexts texts{"5004001", time.maximumTime, time.timeStep, "10",  "1000000", "50",
                                     "4",       "0.725",          "0.10",        "0.06"};
            TEvolutionSettings settings;
            ASSERT_NO_THROW(settings = ReadEvolutionSettings(texts)) << time.timeStep;
            for (int genome = 0; genome < 4; ++genome) {
                for (kesto::TArena* arena : {&sample, bare.get()}) {
                    SCOPED_TRACE(robot.Name + ", time step " + time.timeStep + ", genome " + std::to_string(genome));
                    kesto::TRobot r(robot);
                    if (genome == 3) {
                        platform::SetRandSeed(5004001);
                        r.Brain->GenerateRandomGenome(*r.Genome, settings.PolynomialDegree, settings.CoefficientRange);
                    } else {
                        r.Genome->SetShape(3, 0);
                        for (int b = 1; b <= 3; ++b)
                            r.Genome->SetGene(b, constants[genome][b - 1]);
                    }
                    TKestoRobotSimulation sim;
                    kesto::TRobotSimulationParameters p;
                    p.MaximumTime = settings.MaximumTime;
                    p.TimeStep = settings.TimeStep;
                    sim.SetParameters(p);
                    sim.SetArena(arena);
                    r.PrepareForSimulation();
                    r.CompletePreparation();
                    sim.SetAgent(&r);
                    sim.SetupCollisionManager();
                    const kesto::TBody& body = *r.Body;
                    double distance = 0;
                    while (!sim.Finished) {
                        sim.Step();
                        const double x = body.Coordinates.GetCMPos(1), y = body.Coordinates.GetCMPos(2);
                        ASSERT_TRUE(x >= -1 && x <= 1 && y >= 1 && y <= 3) << x << ", " << y << " step " << sim.Steps;
                        ASSERT_LE(std::abs(body.Coordinates.GetHeading()), std::numbers::pi) << "step " << sim.Steps;
                        ASSERT_TRUE(body.Battery.Level >= 0 && body.Battery.Level <= 1) << body.Battery.Level;
                        // The distance grows by at most the top speed times the step.
                        ASSERT_TRUE(body.DistanceTraveled >= distance
                                    && body.DistanceTraveled <= distance + 10 * settings.TimeStep * (1 + 1e-15))
                            << body.DistanceTraveled << " step " << sim.Steps;
                        distance = body.DistanceTraveled;
                        const kesto::TVector utilities = r.Brain->GetUtilityValuesAsVector();
                        for (int i = 1; i <= utilities.Length(); ++i)
                            ASSERT_TRUE(std::isfinite(utilities.GetVal(i))) << utilities.GetVal(i);
                        ASSERT_LE(sim.Steps, 1001);
                    }
                    EXPECT_TRUE(std::isfinite(r.Fitness)) << r.Fitness;
                    EXPECT_TRUE(r.Fitness >= 0 && r.Fitness <= distance) << r.Fitness;
                }
            }
        }
    }
}
