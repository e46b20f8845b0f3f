#include "kestolib/EA.h"

namespace kesto {

void TEA::MakeNewGeneration()
{
    Generation = Generation + 1;
}

}  // namespace kesto
