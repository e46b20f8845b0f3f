/*
 * Vectors and matrices here are indexed from 1, with an extra slot 0, and for matrices an extra
 * row and column 0, that no loop here touches. A copy builds a same-sized object and copies only
 * the 1-based elements; assignment copies into a temporary first and then moves it in. Random
 * fills draw each element as low + Random() * (high - low).
 */
#include "Matrices.h"

#include "platform/Messages.h"
#include "platform/Random.h"

#include <new>

namespace taviro {

TVector::TVector(int n) : Length_(n)
{
    PLATFORM_ASSERT(n >= 0);
    // n + 1 slots make Data_[n] valid; for n = 0 the single slot is never used.
    Data_.assign(static_cast<std::size_t>(n) + 1, 0.0);
}

TVector::TVector(const TVector& source) : TVector(source.Length_)
{
    for (int i = 1; i <= Length_; ++i)
        Data_[static_cast<std::size_t>(i)] = source.Data_[static_cast<std::size_t>(i)];
}

TVector& TVector::operator=(const TVector& source)
{
    if (this != &source) {
        // If building the copy throws, *this is left unchanged.
        TVector copy(source);
        *this = std::move(copy);
    }
    return *this;
}

void TVector::RandomFill(double low, double high)
{
    for (int i = 1; i <= Length_; ++i)
        Data_[static_cast<std::size_t>(i)] = low + platform::Random() * (high - low);
}

void TVector::Zero()
{
    for (int i = 1; i <= Length_; ++i)
        Data_[static_cast<std::size_t>(i)] = 0.0;
}

double TVector::Sum() const
{
    double s = 0.0;
    for (int i = 1; i <= Length_; ++i)
        s = s + Data_[static_cast<std::size_t>(i)];
    return s;
}

TIntegerVector::TIntegerVector(int n) : Length_(n)
{
    PLATFORM_ASSERT(n >= 0);
    Data_.assign(static_cast<std::size_t>(n) + 1, 0);
}

void TIntegerVector::Zero()
{
    for (int i = 1; i <= Length_; ++i)
        Data_[static_cast<std::size_t>(i)] = 0;
}

TMatrix::TMatrix(int rows, int columns) : Rows_(rows), Columns_(columns)
{
    PLATFORM_ASSERT(rows >= 0 && columns >= 0);
    try {
        // The product is taken in size_t, not int; a 3 x 4 matrix takes 4 * 5 = 20 doubles.
        Data_.assign((static_cast<std::size_t>(rows) + 1) * (static_cast<std::size_t>(columns) + 1), 0.0);
    } catch (const std::bad_alloc&) {
        platform::ShowMessage("Sorry, out of memory");
        throw platform::EOutOfMemory("Sorry, out of memory");
    } catch (const std::length_error&) {
        platform::ShowMessage("Sorry, out of memory");
        throw platform::EOutOfMemory("Sorry, out of memory");
    }
}

TMatrix::TMatrix(const TMatrix& source) : TMatrix(source.Rows_, source.Columns_)
{
    for (int i = 1; i <= Rows_; ++i)
        for (int j = 1; j <= Columns_; ++j)
            Data_[Slot(i, j)] = source.Data_[Slot(i, j)];
}

TMatrix& TMatrix::operator=(const TMatrix& source)
{
    if (this != &source) {
        TMatrix copy(source);
        *this = std::move(copy);
    }
    return *this;
}

void TMatrix::RandomFill(double low, double high)
{
    for (int i = 1; i <= Rows_; ++i)
        for (int j = 1; j <= Columns_; ++j)
            Data_[Slot(i, j)] = low + platform::Random() * (high - low);
}

}  // namespace taviro
