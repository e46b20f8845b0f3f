#include "evolution/Containers.h"

#include <gtest/gtest.h>

#include <utility>

using evolution::TMatrix;
using evolution::TOneBasedVector;
using evolution::TSlotZero;

namespace {

// A moved-from vector is empty: no index reaches the storage the move took, and
// it is usable again.
template <class Vector>
void ExpectMovedFromIsEmpty()
{
    Vector v(3);
    v.SetVal(1, 1);
    v.SetVal(3, 3);
    Vector taken(std::move(v));
    EXPECT_EQ(taken.Length(), 3);
    EXPECT_EQ(taken.GetVal(3), 3);
    EXPECT_EQ(v.Length(), 0);  // NOLINT(bugprone-use-after-move): the point of the test
    EXPECT_THROW(v.GetVal(1), platform::EAssertionFailed);
    EXPECT_THROW(v.SetVal(1, 1), platform::EAssertionFailed);
    v.Zero();
    v.Append(7);
    EXPECT_EQ(v.Length(), 1);
    EXPECT_EQ(v.GetVal(1), 7);

    Vector w(2);
    w = std::move(taken);
    EXPECT_EQ(w.Length(), 3);
    EXPECT_EQ(taken.Length(), 0);  // NOLINT(bugprone-use-after-move)
    EXPECT_THROW(taken.GetVal(1), platform::EAssertionFailed);
    Vector copy(taken);
    EXPECT_EQ(copy.Length(), 0);
}

}  // namespace

TEST(MovedFrom, VectorsOfEitherSlotZeroRuleAreEmpty)
{
    ExpectMovedFromIsEmpty<TOneBasedVector<double, TSlotZero::Unreadable>>();
    ExpectMovedFromIsEmpty<TOneBasedVector<double, TSlotZero::ReadsZero>>();
    ExpectMovedFromIsEmpty<TOneBasedVector<std::int32_t, TSlotZero::Unreadable>>();
    ExpectMovedFromIsEmpty<TOneBasedVector<std::int32_t, TSlotZero::ReadsZero>>();

    // Index 0 of a moved-from vector that allows it still reads 0, without storage.
    TOneBasedVector<double, TSlotZero::ReadsZero> v(2);
    TOneBasedVector<double, TSlotZero::ReadsZero> taken(std::move(v));
    EXPECT_EQ(v.GetVal(0), 0.0);  // NOLINT(bugprone-use-after-move)
    EXPECT_EQ(v.Sum(), 0.0);
}

TEST(MovedFrom, MatrixIsZeroByZero)
{
    TMatrix m(2, 3);
    m.SetVal(2, 3, 5.0);
    TMatrix taken(std::move(m));
    EXPECT_EQ(taken.GetVal(2, 3), 5.0);
    EXPECT_EQ(m.Rows(), 0);  // NOLINT(bugprone-use-after-move)
    EXPECT_EQ(m.Columns(), 0);
    EXPECT_THROW(m.GetVal(1, 1), platform::EAssertionFailed);
}
