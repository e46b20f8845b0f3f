#pragma once
// One run's progress: the best fitness found so far and the population's average
// fitness, each as a history of (evaluation count, value) pairs.
#include "optimizer/Matrices.h"

#include <string>

namespace plendor {

class TRunResults {
public:
    void AddMaxFitness(std::int32_t count, double fitness);
    void AddAverageFitness(std::int32_t count, double fitness);

    // Writes both histories as brace-delimited lists, CR LF line ends, '.' as the
    // decimal point. Raises EFileError when the file cannot be written.
    void WriteToFile(const std::string& fileName) const;

    // The two vectors of one history always have the same length.
    TIntegerVector MaxFitnessCounts;
    TVector MaxFitnessValues;
    TIntegerVector AverageFitnessCounts;
    TVector AverageFitnessValues;
};

}  // namespace plendor
