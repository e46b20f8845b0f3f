/*
 * Allocates zeroed matrix storage and fills elements from the platform generator.
 */
#include "evolution/Containers.h"

#include "platform/Messages.h"

#include <new>
#include <stdexcept>

namespace evolution {

TMatrix::TMatrix(int rows, int columns) : Rows_(rows), Columns_(columns)
{
    PLATFORM_ASSERT(rows >= 0 && columns >= 0);
    try {
        // Row 0 and column 0 are included, so a 2 x 3 matrix takes 3 * 4 = 12 zeroed slots.
        Data_.assign((static_cast<std::size_t>(rows) + 1) * (static_cast<std::size_t>(columns) + 1), 0.0);
    } catch (const std::bad_alloc&) {
        platform::ShowMessage("Sorry, out of memory");
        throw platform::EOutOfMemory("Sorry, out of memory");
    } catch (const std::length_error&) {
        platform::ShowMessage("Sorry, out of memory");
        throw platform::EOutOfMemory("Sorry, out of memory");
    }
}

void TMatrix::RandomFill(double low, double high)
{
    // Draws run row by row, one per element.
    for (int i = 1; i <= Rows_; ++i)
        for (int j = 1; j <= Columns_; ++j)
            Data_[Slot(i, j)] = low + platform::Random() * (high - low);
}

}  // namespace evolution
