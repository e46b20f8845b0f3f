#pragma once
// 1-based containers of the evolution machine: element i of a vector lives in
// slot i; slot 0 exists, is zero and is never written; a matrix likewise has an
// unused row 0 and column 0. Every index is checked: an index out of range raises
// EAssertionFailed. A moved-from container is empty, so no index reaches freed
// storage.
#include "platform/Exceptions.h"
#include "platform/Random.h"

#include <cmath>
#include <concepts>
#include <cstdint>
#include <utility>
#include <vector>

namespace evolution {

// Whether reading index 0 is allowed (it yields 0) or is a range error like any
// other index outside 1..Length. Writing always needs 1..Length.
enum class TSlotZero { Unreadable, ReadsZero };

template <class T, TSlotZero SlotZero = TSlotZero::Unreadable>
class TOneBasedVector {
public:
    explicit TOneBasedVector(int n = 0)
    {
        PLATFORM_ASSERT(n >= 0);
        Length_ = n;
        Data_.assign(static_cast<std::size_t>(n) + 1, T{});
    }
    // Copies elements 1..Length into storage of its own; slot 0 stays zero.
    // Assignment reuses the target's storage.
    TOneBasedVector(const TOneBasedVector& source) : Length_(source.Length_), Data_(source.Data_) { ClearSlotZero(); }
    TOneBasedVector& operator=(const TOneBasedVector& source)
    {
        if (this != &source) {
            Data_ = source.Data_;
            Length_ = source.Length_;
            ClearSlotZero();
        }
        return *this;
    }
    TOneBasedVector(TOneBasedVector&& source) noexcept
        : Length_(std::exchange(source.Length_, 0)), Data_(std::move(source.Data_))
    {
    }
    TOneBasedVector& operator=(TOneBasedVector&& source) noexcept
    {
        Length_ = std::exchange(source.Length_, 0);
        Data_ = std::move(source.Data_);
        return *this;
    }

    int Length() const { return Length_; }

    T GetVal(int i) const
    {
        PLATFORM_ASSERT(i >= FirstReadable && i <= Length_);
        if constexpr (SlotZero == TSlotZero::ReadsZero) {
            if (i == 0)
                return T{};  // also when a move took the storage
        }
        return Data_[static_cast<std::size_t>(i)];
    }
    void SetVal(int i, T x)
    {
        PLATFORM_ASSERT(i >= 1 && i <= Length_);
        Data_[static_cast<std::size_t>(i)] = x;
    }

    // Elements 1..Length := 0.
    void Zero()
    {
        for (int i = 1; i <= Length_; ++i)
            Data_[static_cast<std::size_t>(i)] = T{};
    }
    // Adds one element at Length + 1; earlier values are kept.
    void Append(T x)
    {
        if (Data_.empty())
            Data_.push_back(T{});  // slot 0 of a moved-from vector
        Data_.push_back(x);
        ++Length_;
    }
    // n zeroed elements, keeping the storage when it is large enough.
    void Resize(int n)
    {
        PLATFORM_ASSERT(n >= 0);
        Length_ = n;
        Data_.assign(static_cast<std::size_t>(n) + 1, T{});
    }

    // Element i := Low + r * (High - Low), one platform draw per element in index order.
    void RandomFill(double low, double high) requires std::floating_point<T>
    {
        for (int i = 1; i <= Length_; ++i)
            Data_[static_cast<std::size_t>(i)] = low + platform::Random() * (high - low);
    }
    // Elements added in index order into an accumulator starting at 0.
    double Sum() const requires std::floating_point<T>
    {
        double s = 0.0;
        for (int i = 1; i <= Length_; ++i)
            s = s + Data_[static_cast<std::size_t>(i)];
        return s;
    }
    // Undefined (NaN) for an empty vector.
    double Mean() const requires std::floating_point<T> { return Sum() / Length_; }
    // Population standard deviation: divides by Length, not Length - 1.
    double StandardDeviation() const requires std::floating_point<T>
    {
        const double m = Mean();
        double s = 0.0;
        for (int i = 1; i <= Length_; ++i) {
            const double d = Data_[static_cast<std::size_t>(i)] - m;
            s = s + d * d;
        }
        return std::sqrt(s / Length_);
    }

    // Slot storage for loops that have checked their bounds: element i at [i].
    T* Slots() { return Data_.data(); }
    const T* Slots() const { return Data_.data(); }

private:
    void ClearSlotZero()
    {
        if (!Data_.empty())
            Data_[0] = T{};
    }

    static constexpr int FirstReadable = SlotZero == TSlotZero::ReadsZero ? 0 : 1;

    int Length_ = 0;
    std::vector<T> Data_;
};

using TVector = TOneBasedVector<double>;
using TIntegerVector = TOneBasedVector<std::int32_t>;

class TMatrix {
public:
    // Shows "Sorry, out of memory" and raises EOutOfMemory when the storage
    // cannot be had, so no matrix without storage ever exists.
    TMatrix(int rows, int columns);
    TMatrix(const TMatrix&) = default;
    TMatrix& operator=(const TMatrix&) = default;
    // A moved-from matrix is 0 x 0.
    TMatrix(TMatrix&& source) noexcept
        : Rows_(std::exchange(source.Rows_, 0)), Columns_(std::exchange(source.Columns_, 0)),
          Data_(std::move(source.Data_))
    {
    }
    TMatrix& operator=(TMatrix&& source) noexcept
    {
        Rows_ = std::exchange(source.Rows_, 0);
        Columns_ = std::exchange(source.Columns_, 0);
        Data_ = std::move(source.Data_);
        return *this;
    }

    int Rows() const { return Rows_; }
    int Columns() const { return Columns_; }

    double GetVal(int i, int j) const
    {
        PLATFORM_ASSERT(i >= 1 && i <= Rows_ && j >= 1 && j <= Columns_);
        return Data_[Slot(i, j)];
    }
    void SetVal(int i, int j, double x)
    {
        PLATFORM_ASSERT(i >= 1 && i <= Rows_ && j >= 1 && j <= Columns_);
        Data_[Slot(i, j)] = x;
    }

    // Every element := Low + r * (High - Low), row by row, one draw each.
    void RandomFill(double low, double high);

    // Row i's slots (element (i, j) at [j]) for loops that have checked their bounds.
    double* RowSlots(int i) { return Data_.data() + Slot(i, 0); }
    const double* RowSlots(int i) const { return Data_.data() + Slot(i, 0); }

private:
    std::size_t Slot(int i, int j) const
    {
        return static_cast<std::size_t>(i) * (static_cast<std::size_t>(Columns_) + 1) + static_cast<std::size_t>(j);
    }

    int Rows_ = 0;
    int Columns_ = 0;
    std::vector<double> Data_;
};

}  // namespace evolution
