/*
 * Tests the one-based TVector, TIntegerVector and TMatrix containers. They check that new storage
 * is zero, that indices outside 1..length raise platform::EAssertionFailed, that copies share
 * nothing and that moved-from objects are empty. The RandomFill tests pin both the values and the
 * platform generator's state. Each element takes low + draw * (high - low), in index order (row by
 * row for a matrix), and the seed advances by seed * 134775813 + 1 once per element. NextDraws
 * reads the coming draws ahead and rewinds the seed, so the expected values come from the same
 * draws the fill then uses.
 */
#include "engine/Matrices.h"

#include "platform/Messages.h"
#include "platform/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

using namespace taviro;

namespace {

// The draws the platform generator will give next, without disturbing it.
std::vector<double> NextDraws(int count)
{
    // Setting the seed back after drawing leaves the generator where it was, so the fill that
    // follows uses exactly the draws returned here.
    const std::uint32_t seed = platform::RandSeed();
    std::vector<double> draws;
    for (int i = 0; i < count; ++i)
        draws.push_back(platform::Random());
    platform::SetRandSeed(seed);
    return draws;
}

// A seed whose next draw is exactly 0: s * 134775813 + 1 = 0 (mod 2^32).
constexpr std::uint32_t SeedBeforeZeroDraw = 649090867u;

}  // namespace

// Slots() is the raw storage with Length()+1 entries; the loop also reads slot 0, which must be
// zero too.
TEST(Vector, NewStorageIsZeroAndLengthKept)
{
    TVector v(4);
    EXPECT_EQ(v.Length(), 4);
    for (int i = 0; i <= 4; ++i)
        EXPECT_EQ(v.Slots()[i], 0.0);
}

// An empty vector must not touch the generator: the seed is still 777 after RandomFill, and a sum
// over no elements is 0.
TEST(Vector, EmptyVectorDrawsNothingAndSumsToZero)
{
    platform::SetRandSeed(777);
    TVector v(0);
    v.RandomFill(-1, 1);
    v.Zero();
    EXPECT_EQ(platform::RandSeed(), 777u);
    EXPECT_EQ(v.Sum(), 0.0);
}

TEST(Vector, RandomFillDrawsOncePerElementInIndexOrder)
{
    platform::SetRandSeed(12345);
    // From seed 12345 the three draws are known before the fill; element i must equal -1 + r[i-1]
    // * 2.
    const auto r = NextDraws(3);
    TVector v(3);
    v.RandomFill(-1, 1);
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(v.GetVal(i), -1 + r[static_cast<std::size_t>(i - 1)] * (1 - -1)) << i;
    // The recurrence is applied once per element, three times here; a fill that drew one value too
    // many or too few would leave a different seed.
    EXPECT_EQ(platform::RandSeed(), (((12345u * 134775813u + 1u) * 134775813u + 1u) * 134775813u + 1u));
    EXPECT_EQ(v.Slots()[0], 0.0);
}

TEST(Vector, DrawOfZeroGivesExactlyLow)
{
    // With a draw of exactly 0 the element must be low itself, -0.3, with no rounding from the
    // (high - low) term.
    platform::SetRandSeed(SeedBeforeZeroDraw);
    TVector v(1);
    v.RandomFill(-0.3, 0.7);
    EXPECT_EQ(v.GetVal(1), -0.3);
}

TEST(Vector, ZeroAndSum)
{
    TVector v(3);
    v.SetVal(1, 1.5);
    v.SetVal(2, -4.0);
    v.SetVal(3, 0.25);
    EXPECT_EQ(v.Sum(), (0.0 + 1.5 + -4.0) + 0.25);
    v.Zero();
    EXPECT_EQ(v.Sum(), 0.0);
    EXPECT_EQ(v.GetVal(2), 0.0);
}

TEST(Vector, CopyIsIndependentAndLeavesSlotZeroClear)
{
    TVector source(2);
    source.SetVal(1, 3.0);
    source.SetVal(2, 4.0);
    // Writing 99 into the source's slot 0 checks that a copy takes only elements 1..Length and
    // keeps its own slot 0 at zero.
    source.Slots()[0] = 99.0;
    TVector copy(source);
    source.SetVal(1, -1.0);
    EXPECT_EQ(copy.Length(), 2);
    EXPECT_EQ(copy.GetVal(1), 3.0);
    EXPECT_EQ(copy.GetVal(2), 4.0);
    EXPECT_EQ(copy.Slots()[0], 0.0);

    // Assigning into a vector of length 5 takes the source's length, 2, and its own storage: the
    // later change to source leaves 4.0 here.
    TVector assigned(5);
    assigned = source;
    source.SetVal(2, 0.0);
    EXPECT_EQ(assigned.Length(), 2);
    EXPECT_EQ(assigned.GetVal(2), 4.0);
}

TEST(Vector, IndexOutOfRangeIsAnAssertion)
{
    TVector v(3);
    EXPECT_THROW(v.GetVal(0), platform::EAssertionFailed);
    EXPECT_THROW(v.GetVal(4), platform::EAssertionFailed);
    EXPECT_THROW(v.SetVal(-1, 1.0), platform::EAssertionFailed);
    EXPECT_NO_THROW(v.SetVal(3, 1.0));
}

TEST(Vector, MovedFromVectorIsEmpty)
{
    TVector v(3);
    TVector w(std::move(v));
    EXPECT_EQ(w.Length(), 3);
    EXPECT_EQ(v.Length(), 0);  // NOLINT(bugprone-use-after-move)
    EXPECT_THROW(v.GetVal(1), platform::EAssertionFailed);
    TIntegerVector a(2);
    TIntegerVector b(std::move(a));
    EXPECT_EQ(a.Length(), 0);  // NOLINT(bugprone-use-after-move)
    EXPECT_THROW(a.SetVal(1, 1), platform::EAssertionFailed);
}

TEST(IntegerVector, CreateSetZeroAndIndexAssertion)
{
    TIntegerVector v(3);
    EXPECT_EQ(v.Length(), 3);
    EXPECT_EQ(v.GetVal(1), 0);
    v.SetVal(3, -7);
    EXPECT_EQ(v.GetVal(3), -7);
    v.Zero();
    EXPECT_EQ(v.GetVal(3), 0);
    EXPECT_THROW(v.GetVal(0), platform::EAssertionFailed);
    EXPECT_THROW(v.GetVal(4), platform::EAssertionFailed);
}

TEST(Matrix, NewStorageIsZeroIncludingRowAndColumnZero)
{
    TMatrix m(2, 3);
    EXPECT_EQ(m.Rows(), 2);
    EXPECT_EQ(m.Columns(), 3);
    for (int i = 0; i <= 2; ++i)
        for (int j = 0; j <= 3; ++j)
            EXPECT_EQ(m.RowSlots(i)[j], 0.0);
}

// Six draws, one per element, taken row by row: element (i, j) uses draw k = (i - 1) * 3 + (j - 1)
// and must equal 2 + r[k] * 3.
TEST(Matrix, RandomFillDrawsRowByRow)
{
    platform::SetRandSeed(4242);
    const auto r = NextDraws(6);
    TMatrix m(2, 3);
    m.RandomFill(2, 5);
    std::size_t k = 0;
    for (int i = 1; i <= 2; ++i)
        for (int j = 1; j <= 3; ++j, ++k)
            EXPECT_EQ(m.GetVal(i, j), 2 + r[k] * (5 - 2)) << i << "," << j;
    std::uint32_t after = 4242u;
    for (int d = 0; d < 6; ++d)
        after = after * 134775813u + 1u;
    EXPECT_EQ(platform::RandSeed(), after);
}

// The value 10 * i + j encodes each position, so swapped rows and columns or a shifted index would
// show in both GetVal and RowSlots.
TEST(Matrix, ElementsKeepTheirPlace)
{
    TMatrix m(3, 2);
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 2; ++j)
            m.SetVal(i, j, 10 * i + j);
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 2; ++j) {
            EXPECT_EQ(m.GetVal(i, j), 10 * i + j);
            EXPECT_EQ(m.RowSlots(i)[j], 10 * i + j);
        }
}

TEST(Matrix, CopyIsIndependent)
{
    TMatrix source(2, 2);
    source.SetVal(1, 2, 5.0);
    TMatrix copy(source);
    source.SetVal(1, 2, 6.0);
    EXPECT_EQ(copy.Rows(), 2);
    EXPECT_EQ(copy.Columns(), 2);
    EXPECT_EQ(copy.GetVal(1, 2), 5.0);
    TMatrix assigned(1, 1);
    assigned = source;
    source.SetVal(1, 2, 7.0);
    // The assigned matrix holds the value at the time of assignment, 6.0, not the 7.0 written
    // afterwards.
    EXPECT_EQ(assigned.GetVal(1, 2), 6.0);
    EXPECT_EQ(assigned.Rows(), 2);
}

TEST(Matrix, IndexOutOfRangeIsAnAssertion)
{
    TMatrix m(2, 3);
    EXPECT_THROW(m.GetVal(0, 1), platform::EAssertionFailed);
    EXPECT_THROW(m.GetVal(1, 0), platform::EAssertionFailed);
    EXPECT_THROW(m.GetVal(3, 1), platform::EAssertionFailed);
    EXPECT_THROW(m.SetVal(1, 4, 0.0), platform::EAssertionFailed);
    TMatrix moved(std::move(m));
    EXPECT_EQ(moved.GetVal(2, 3), 0.0);
    EXPECT_THROW(m.GetVal(1, 1), platform::EAssertionFailed);  // NOLINT(bugprone-use-after-move)
}

// An INT_MAX by INT_MAX matrix cannot be allocated. The hook records message boxes instead of
// showing them, and exactly one Message box with the out-of-memory text must come before
// EOutOfMemory.
TEST(Matrix, OutOfMemoryIsShownThenRaised)
{
    std::vector<platform::ShownBox> shown;
    platform::SetMessageBoxHook([&](const platform::ShownBox& b) { shown.push_back(b); });
    EXPECT_THROW(TMatrix(INT_MAX, INT_MAX), platform::EOutOfMemory);
    // The hook is cleared before the ASSERT, which returns on failure, so a failing check cannot
    // leave it installed for later tests.
    platform::SetMessageBoxHook({});
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].kind, platform::BoxKind::Message);
    EXPECT_EQ(shown[0].text, "Sorry, out of memory");
}
