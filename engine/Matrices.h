#pragma once
// 1-based containers of the engine: element i of a vector lives in slot i, slot 0
// exists and holds no element; a matrix likewise has an unused row 0 and column 0.
// Every index is checked: an index out of range raises EAssertionFailed.
#include "platform/Exceptions.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace taviro {

class TVector {
public:
    explicit TVector(int n = 0);
    // Copies elements 1..Length; slot 0 stays zero.
    TVector(const TVector& source);
    TVector& operator=(const TVector& source);
    // A moved-from vector is empty (Length 0), so no index reaches freed slots.
    TVector(TVector&& source) noexcept
        : Length_(std::exchange(source.Length_, 0)), Data_(std::move(source.Data_))
    {
    }
    TVector& operator=(TVector&& source) noexcept
    {
        Length_ = std::exchange(source.Length_, 0);
        Data_ = std::move(source.Data_);
        return *this;
    }

    int Length() const { return Length_; }

    double GetVal(int i) const
    {
        PLATFORM_ASSERT(i >= 1 && i <= Length_);
        return Data_[static_cast<std::size_t>(i)];
    }
    void SetVal(int i, double x)
    {
        PLATFORM_ASSERT(i >= 1 && i <= Length_);
        Data_[static_cast<std::size_t>(i)] = x;
    }

    // Element i := Low + r * (High - Low), one platform draw per element in index order.
    void RandomFill(double low, double high);
    void Zero();
    // Elements added in index order from 0.
    double Sum() const;

    // Slot storage for loops that have checked their bounds: element i at [i].
    double* Slots() { return Data_.data(); }
    const double* Slots() const { return Data_.data(); }

private:
    int Length_ = 0;
    std::vector<double> Data_;
};

class TIntegerVector {
public:
    explicit TIntegerVector(int n = 0);
    TIntegerVector(const TIntegerVector&) = default;
    TIntegerVector& operator=(const TIntegerVector&) = default;
    // A moved-from vector is empty (Length 0), so no index reaches freed slots.
    TIntegerVector(TIntegerVector&& source) noexcept
        : Length_(std::exchange(source.Length_, 0)), Data_(std::move(source.Data_))
    {
    }
    TIntegerVector& operator=(TIntegerVector&& source) noexcept
    {
        Length_ = std::exchange(source.Length_, 0);
        Data_ = std::move(source.Data_);
        return *this;
    }

    int Length() const { return Length_; }

    std::int32_t GetVal(int i) const
    {
        PLATFORM_ASSERT(i >= 1 && i <= Length_);
        return Data_[static_cast<std::size_t>(i)];
    }
    void SetVal(int i, std::int32_t v)
    {
        PLATFORM_ASSERT(i >= 1 && i <= Length_);
        Data_[static_cast<std::size_t>(i)] = v;
    }
    void Zero();

private:
    int Length_ = 0;
    std::vector<std::int32_t> Data_;
};

class TMatrix {
public:
    // Shows "Sorry, out of memory" and raises EOutOfMemory when the storage
    // cannot be had, so no matrix without storage ever exists.
    TMatrix(int rows, int columns);
    TMatrix(const TMatrix& source);
    TMatrix& operator=(const TMatrix& source);
    // A moved-from matrix is 0 x 0, so no index reaches freed slots.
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

}  // namespace taviro
