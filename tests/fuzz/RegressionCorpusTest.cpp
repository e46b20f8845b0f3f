// Replays every input of fuzz/corpus-regression/<target>/ through the target's
// entry point: each once crashed a reader, exhausted memory or reached undefined
// behaviour (the sanitizer build tells the last).
#include "fuzz/FuzzTargets.h"
#include "tests/support/SuiteFolders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/resource.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

// Address space for the replay: an input that makes a reader reach for
// gigabytes fails here with bad_alloc. (AddressSanitizer reserves terabytes of
// shadow memory up front and enforces no such limit.)
constexpr rlim_t kReplayAddressSpace = rlim_t(2) << 30;

fs::path CorpusRoot() { return fs::path(SourceDir()) / "fuzz" / "corpus-regression"; }

std::vector<std::uint8_t> ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class RegressionCorpus : public ::testing::TestWithParam<fuzz::TFuzzTarget> {
protected:
    static void SetUpTestSuite()
    {
        if (kAddressSanitizer)
            return;
        rlimit limit{};
        getrlimit(RLIMIT_AS, &limit);
        if (limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur > kReplayAddressSpace) {
            limit.rlim_cur = kReplayAddressSpace;
            setrlimit(RLIMIT_AS, &limit);
        }
    }
};

TEST_P(RegressionCorpus, EveryInputIsHandled)
{
    const fuzz::TFuzzTarget target = GetParam();
    const fs::path folder = CorpusRoot() / target.Name;
    ASSERT_TRUE(fs::is_directory(folder)) << folder;
    int inputs = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (!entry.is_regular_file())
            continue;
        const std::vector<std::uint8_t> bytes = ReadBytes(entry.path());
        SCOPED_TRACE(entry.path().filename().string());
        try {
            target.Entry(bytes.data(), bytes.size());
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
        ++inputs;
    }
    EXPECT_GT(inputs, 0) << "no inputs in " << folder;
}

INSTANTIATE_TEST_SUITE_P(Fuzz, RegressionCorpus, ::testing::ValuesIn(fuzz::kFuzzTargets),
                         [](const ::testing::TestParamInfo<fuzz::TFuzzTarget>& info) {
                             return std::string(info.param.Name);
                         });

}  // namespace
