/*
 * Calls each sensor's Read in list order, with numbers starting at 1.
 */
#include "simulation/Body.h"

namespace taviro {

void TBody::ReadSensors(const TArena& arena)
{
    const int n = Sensors.GetNumberOfSensors();
    for (int i = 1; i <= n; ++i)
        Sensors.GetSensor(i).Read(arena);
}

}  // namespace taviro
