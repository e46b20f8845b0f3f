#include <gtest/gtest.h>

#include "platform/NumberText.h"

namespace {

// Every expected text of these tests is written with '.', whatever the machine's locale.
struct DotSeparator : ::testing::Environment {
    void SetUp() override { platform::SetDecimalSeparator('.'); }
};
const auto* const dotSeparator = ::testing::AddGlobalTestEnvironment(new DotSeparator);

}  // namespace
