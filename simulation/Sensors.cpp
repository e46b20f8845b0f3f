/*
 * Copies a sensor list by cloning each sensor, so the copy and the source share no sensor objects.
 */
#include "simulation/Sensors.h"

namespace taviro {

TSensors::TSensors(const TSensors& source)
{
    Items_.reserve(source.Items_.size());
    for (const auto& sensor : source.Items_)
        Items_.push_back(sensor->Clone());
}

void TSensors::AddSensor(const TSensor& sensor) { Items_.push_back(sensor.Clone()); }

}  // namespace taviro
