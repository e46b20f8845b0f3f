// tools/fuzz-seeds.sh, which tools/fuzz.sh runs before any target: every sample
// file of the kind a target reads, and every hand-made and regression input of
// it, becomes one of its seeds, whatever the files are called.
#include "tests/support/SuiteFolders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::string Contents(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string Lower(std::string s)
{
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return s;
}

// The contents of the files below folder (if it exists) whose lower-case name
// ends in one of the suffixes and contains `part`.
std::set<std::string> ContentsOf(const fs::path& folder, const std::vector<std::string>& suffixes,
                                 const std::string& part = "")
{
    std::set<std::string> found;
    if (!fs::is_directory(folder))
        return found;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file())
            continue;
        const std::string name = Lower(entry.path().filename().string());
        bool matches = suffixes.empty();
        for (const std::string& s : suffixes)
            matches = matches || (name.size() >= s.size() && name.compare(name.size() - s.size(), s.size(), s) == 0);
        if (matches && name.find(part) != std::string::npos)
            found.insert(Contents(entry.path()));
    }
    return found;
}

struct SeedCase {
    const char* target;
    std::vector<std::string> dataSuffixes;  // of the sample data; none: no sample data
    const char* namePart;
};

const SeedCase kSeedCases[] = {
    {"jpeg", {".jpg", ".jpeg"}, ""},  // the same Parquet.jpg stands in two folders
    {"bitmap", {".bmp"}, ""},         {"arena_reader", {".txt"}, ""},
    {"line_tokenizer", {".txt"}, ""}, {"robot_file", {".txt"}, "robot"},
    {"number_text", {}, ""},          {"polynomial", {}, ""},
    {"setup_file", {}, ""},
};

TEST(FuzzSeeds, EverySampleHandMadeAndRegressionInputSeedsItsTarget)
{
    const fs::path top = SourceDir();
    const fs::path seeds = fs::temp_directory_path() / ("fuzz-seeds-" + std::to_string(::getpid()));
    fs::remove_all(seeds);
    std::string command = "bash '" + (top / "tools" / "fuzz-seeds.sh").string() + "' '" + seeds.string() + "'";
    for (const SeedCase& c : kSeedCases)
        command += std::string(" ") + c.target;
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    for (const SeedCase& c : kSeedCases) {
        SCOPED_TRACE(c.target);
        std::set<std::string> expected;
        if (!c.dataSuffixes.empty())
            expected = ContentsOf(top / "data", c.dataSuffixes, c.namePart);
        for (const char* more : {"seeds", "corpus-regression"})
            expected.merge(ContentsOf(top / "fuzz" / more / c.target, {}));
        EXPECT_FALSE(expected.empty());
        const std::set<std::string> seeded = ContentsOf(seeds / c.target, {});
        EXPECT_EQ(seeded, expected);
        // Equal files are kept once.
        std::size_t files = 0;
        for (const auto& entry : fs::directory_iterator(seeds / c.target))
            files += entry.is_regular_file() ? 1 : 0;
        EXPECT_EQ(files, expected.size());
    }
    fs::remove_all(seeds);
}

}  // namespace
