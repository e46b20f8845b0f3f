// The sizes a run is made of: each has an upper bound, and so has the
// population's number of genes, where population size and brain size multiply.
#include <gtest/gtest.h>

#include <string>

#include "platform/Exceptions.h"
#include "simulation/DefaultRobot.h"
#include "taviroapp/SizeLimits.h"

using namespace taviro;

namespace {

struct SizeCase {
    int population, tournament, neurons;
    const char* refusal;  // the whole message; null where the sizes are accepted
};

// Genes per robot with 3 inputs: N * N + 3 N + 2 N (7 neurons: 84; 20: 500;
// 1000: 1,005,000).
TEST(SizeLimits, RefuseEachSizeAboveItsBoundAndNamedIt)
{
    // clang-format off
    const SizeCase cases[] = {
        {100, 5, 7, nullptr},
        {50000, 5, 7, nullptr},
        {50000, 50000, 7, nullptr},
        {50001, 5, 7, "Population size: 50001 is above 50000."},
        {100000000, 5, 7, "Population size: 100000000 is above 50000."},
        {0, 5, 7, "Population size: 0 is below 1."},
        {100, 50001, 7, "Tournament size: 50001 is above 50000."},
        {100, 2000000000, 7, "Tournament size: 2000000000 is above 50000."},
        {100, 0, 7, "Tournament size: 0 is below 1."},
        {1, 5, 1000, nullptr},
        {1, 5, 1001, "Number of neurons: 1001 is above 1000."},
        {100, 5, 30000, "Number of neurons: 30000 is above 1000."},
        {12, 5, 1000, nullptr},  // 12,060,000 genes
        {13, 5, 1000, "Population size and number of neurons: 13 robots of 1005000 genes each are 13065000 genes, "
                      "above 12500000."},
        {25000, 5, 20, nullptr},  // exactly 12,500,000 genes
        {25001, 5, 20, "Population size and number of neurons: 25001 robots of 500 genes each are 12500500 genes, "
                       "above 12500000."},
    };
    // clang-format on
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.population) + " robots, tournament " + std::to_string(c.tournament) + ", "
                     + std::to_string(c.neurons) + " neurons");
        TEAParameters ea;
        ea.PopulationSize = c.population;
        ea.TournamentSize = c.tournament;
        std::unique_ptr<TSingleRNNBrainParameters> brain = CreateDefaultBrainParameters();
        brain->NumberOfNeurons = c.neurons;
        if (!c.refusal) {
            EXPECT_NO_THROW(CheckRunSizes(ea, *brain));
            continue;
        }
        try {
            CheckRunSizes(ea, *brain);
            ADD_FAILURE() << "accepted";
        } catch (const platform::Exception& e) {
            EXPECT_EQ(std::string(e.what()), c.refusal);
        }
    }
}

}  // namespace
