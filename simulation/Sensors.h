#pragma once
// The abstract sensor and the owning, 1-based sensor list of a body.
#include "engine/Matrices.h"

#include <memory>
#include <vector>

namespace taviro {

class TArena;

class TSensorParameters {
public:
    virtual ~TSensorParameters() = default;
    // A copy of the concrete parameter object.
    virtual std::unique_ptr<TSensorParameters> Clone() const = 0;
};

class TSensor {
public:
    virtual ~TSensor() = default;
    // A deep copy of the concrete sensor.
    virtual std::unique_ptr<TSensor> Clone() const = 0;
    // The current reading as a new matrix.
    virtual TMatrix GetReading() const = 0;
    // Element (1, 1) of GetReading, without making the matrix: the brain reads
    // every sensor in every step.
    virtual double GetFirstReading() const { return GetReading().GetVal(1, 1); }
    // Computes the reading against the arena's obstacles.
    virtual void Read(const TArena& arena) = 0;
    // Back to the start state of an evaluation.
    virtual void Reset() = 0;

protected:
    TSensor() = default;
    TSensor(const TSensor&) = default;
    TSensor& operator=(const TSensor&) = default;
};

// Owns its sensors; adding stores a clone, so the caller keeps its own object.
class TSensors {
public:
    TSensors() = default;
    // Clones of the source's sensors, in its order.
    TSensors(const TSensors& source);
    TSensors& operator=(const TSensors&) = delete;

    int GetNumberOfSensors() const { return static_cast<int>(Items_.size()); }
    TSensor& GetSensor(int index) const
    {
        PLATFORM_ASSERT(index >= 1 && index <= GetNumberOfSensors());
        return *Items_[static_cast<std::size_t>(index - 1)];
    }
    void AddSensor(const TSensor& sensor);

private:
    std::vector<std::unique_ptr<TSensor>> Items_;
};

}  // namespace taviro
