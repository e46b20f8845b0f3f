/*
 * Checks TVector and TIntegerVector: 1-based vectors whose slot 0 reads as zero but cannot be
 * written. The tests cover creation, bounds assertions, growth by Append, seeded random filling,
 * statistics and copying. They also check TRunResults, which collects max and average fitness
 * histories as count and value pairs and writes them to a text file. The file tests use a
 * temporary path for each test, set the platform decimal separator to ',' and compare the whole
 * written file byte for byte.
 */
#include "optimizer/Matrices.h"
#include "optimizer/RunResults.h"

#include "platform/NumberText.h"
#include "platform/Random.h"
#include "tests/optimizer/TestGenerator.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace plendor;

TEST(PlendorVector, NewVectorIsZeroIncludingSlotZero)
{
    TVector v(3);
    EXPECT_EQ(v.Length(), 3);
    // Slot 0 exists and reads 0 even though Length is 3.
    for (int i = 0; i <= 3; ++i)
        EXPECT_EQ(v.GetVal(i), 0.0);
    TIntegerVector w(2);
    for (int i = 0; i <= 2; ++i)
        EXPECT_EQ(w.GetVal(i), 0);
}

TEST(PlendorVector, IndicesOutsideTheirRangeAssert)
{
    TVector v(2);
    // Reads are allowed from 0 to Length and writes only from 1 to Length; a negative size asserts
    // when constructed.
    EXPECT_THROW(v.GetVal(3), platform::EAssertionFailed);
    EXPECT_THROW(v.GetVal(-1), platform::EAssertionFailed);
    EXPECT_THROW(v.SetVal(0, 1.0), platform::EAssertionFailed);
    EXPECT_THROW(v.SetVal(3, 1.0), platform::EAssertionFailed);
    TIntegerVector w(1);
    EXPECT_THROW(w.SetVal(0, 1), platform::EAssertionFailed);
    EXPECT_THROW(w.GetVal(2), platform::EAssertionFailed);
    EXPECT_THROW(TVector(-1), platform::EAssertionFailed);
}

TEST(PlendorVector, AppendKeepsEarlierValues)
{
    TVector v;
    v.Append(1.5);
    EXPECT_EQ(v.Length(), 1);
    EXPECT_EQ(v.GetVal(1), 1.5);
    // 39 further appends must leave element 1 and slot 0 unchanged.
    for (int i = 2; i <= 40; ++i)
        v.Append(i);
    EXPECT_EQ(v.Length(), 40);
    EXPECT_EQ(v.GetVal(1), 1.5);
    EXPECT_EQ(v.GetVal(40), 40.0);
    EXPECT_EQ(v.GetVal(0), 0.0);

    TIntegerVector w;
    w.Append(7);
    w.Append(-3);
    EXPECT_EQ(w.Length(), 2);
    EXPECT_EQ(w.GetVal(1), 7);
    EXPECT_EQ(w.GetVal(2), -3);
}

TEST(PlendorVector, RandomFillTakesOneDrawPerElementInOrder)
{
    platform::SetRandSeed(2024);
    TVector v(4);
    v.RandomFill(-1.0, 3.0);
    // test::Draw replays the generator from the same seed. Element i must be -1 + draw * (3 -
    // (-1)), taken in index order, and the final seeds must match, so exactly four draws were
    // used.
    std::uint32_t seed = 2024;
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(v.GetVal(i), -1.0 + test::Draw(seed) * 4.0) << i;
    EXPECT_EQ(platform::RandSeed(), seed);
}

TEST(PlendorVector, Statistics)
{
    TVector v;
    for (double x : {1.0, 2.0, 4.0})
        v.Append(x);
    EXPECT_EQ(v.Sum(), 7.0);
    EXPECT_EQ(v.Mean(), 7.0 / 3.0);

    // Mean 5; the squared deviations sum to 32; 32 / 8 = 4, whose root is 2.
    TVector s;
    for (double x : {2.0, 4.0, 4.0, 4.0, 5.0, 5.0, 7.0, 9.0})
        s.Append(x);
    EXPECT_EQ(s.StandardDeviation(), 2.0);  // divisor 8, not 7

    TVector one;
    one.Append(0.3);
    // A single element has deviation 0, and an empty vector sums to 0.
    EXPECT_EQ(one.StandardDeviation(), 0.0);
    EXPECT_EQ(TVector().Sum(), 0.0);
}

TEST(PlendorVector, CopyIsIndependent)
{
    TVector a(2);
    a.SetVal(1, 1.0);
    a.SetVal(2, 2.0);
    TVector b(a);
    b.SetVal(1, 9.0);
    EXPECT_EQ(a.GetVal(1), 1.0);
    EXPECT_EQ(b.GetVal(2), 2.0);
    TVector c(5);
    // c starts with 5 elements; assignment gives it a's length of 2, and afterwards the two
    // vectors share no data.
    c = a;
    EXPECT_EQ(c.Length(), 2);
    c.SetVal(2, 8.0);
    EXPECT_EQ(a.GetVal(2), 2.0);
}

namespace {

std::string ReadAll(const std::filesystem::path& path)
{
    // Binary mode keeps the "\r\n" endings byte for byte for the comparisons.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class PlendorRunResultsFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The name combines gtest's random seed and the test name, so different tests and runs use
        // different files.
        Path = std::filesystem::temp_directory_path()
            / ("optimizer_results_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_"
               + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".txt");
        platform::SetDecimalSeparator(',');  // the file uses '.' whatever the user's locale
    }
    void TearDown() override
    {
        // TearDown also runs after failed checks, so the separator is restored and the file
        // removed either way.
        platform::SetDecimalSeparator('.');
        std::filesystem::remove(Path);
    }
    std::filesystem::path Path;
};

}  // namespace

TEST_F(PlendorRunResultsFile, EmptyHistoriesCloseWithSlotZero)
{
    TRunResults r;
    r.WriteToFile(Path.string());
    // An empty history is still written as a one-pair list, {0, 0}, with "\r\n" endings and a
    // blank line between the two lists.
    EXPECT_EQ(ReadAll(Path),
              "maxfitness = {\r\n"
              "{0,    0.0000000000}}\r\n"
              "\r\n"
              "avgfitness = {\r\n"
              "{0,    0.0000000000}}\r\n");
}

TEST_F(PlendorRunResultsFile, HistoriesAsBraceLists)
{
    TRunResults r;
    r.AddMaxFitness(1, 0.5);
    r.AddMaxFitness(17, 0.75);
    r.AddMaxFitness(4200, 0.999);
    r.AddAverageFitness(5, 0.25);
    EXPECT_EQ(r.MaxFitnessCounts.Length(), 3);
    EXPECT_EQ(r.MaxFitnessValues.Length(), 3);
    r.WriteToFile(Path.string());
    // Pairs are separated by ",\r\n" and the last one closes with "}}". Values carry ten decimals,
    // and "." is used despite the ',' separator set in SetUp.
    EXPECT_EQ(ReadAll(Path),
              "maxfitness = {\r\n"
              "{1,   0.5000000000},\r\n"
              "{17,   0.7500000000},\r\n"
              "{4200,    0.9990000000}}\r\n"
              "\r\n"
              "avgfitness = {\r\n"
              "{5,    0.2500000000}}\r\n");
}

TEST_F(PlendorRunResultsFile, ReplacesAnExistingFile)
{
    {
        // A longer earlier file must end up with only the new content, with none of its 500 bytes
        // left over.
        std::ofstream old(Path, std::ios::binary);
        old << std::string(500, 'z');
    }
    TRunResults r;
    r.AddAverageFitness(100, -1.5);
    r.WriteToFile(Path.string());
    EXPECT_EQ(ReadAll(Path),
              "maxfitness = {\r\n"
              "{0,    0.0000000000}}\r\n"
              "\r\n"
              "avgfitness = {\r\n"
              "{100,   -1.5000000000}}\r\n");
}

TEST_F(PlendorRunResultsFile, UnwritablePathRaisesFileError)
{
    TRunResults r;
    // A path under folders that do not exist raises EFileError.
    EXPECT_THROW(r.WriteToFile((Path / "no" / "such" / "folder.txt").string()), platform::EFileError);
}

// The message names the file and the system's reason: a folder that is a
// file, a full disk.
TEST_F(PlendorRunResultsFile, UnwritablePathNamesTheSystemsReason)
{
    // Path becomes a plain file, so nothing can be created beneath it. The symlink to /dev/full
    // opens but fails on writing for lack of space, so one row fails at creation and the other at
    // writing.
    std::ofstream(Path, std::ios::binary) << "a file";
    const std::filesystem::path full = Path.string() + ".full";
    std::filesystem::create_symlink("/dev/full", full);
    const struct {
        std::string file;
        std::string message;
    } table[] = {
        {(Path / "results.txt").string(),
         "Cannot create file \"" + (Path / "results.txt").string() + "\" (Not a directory)"},
        {full.string(), "Cannot write file \"" + full.string() + "\" (No space left on device)"},
    };
    TRunResults r;
    for (const auto& row : table) {
        try {
            r.WriteToFile(row.file);
            ADD_FAILURE() << row.file << " is written";
        } catch (const platform::EFileError& e) {
            EXPECT_EQ(std::string(e.what()), row.message);
        }
    }
    // TearDown removes only Path, so the symlink is removed here.
    std::filesystem::remove(full);
}
