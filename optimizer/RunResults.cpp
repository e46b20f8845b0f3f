/*
 * Records two fitness histories as parallel count and value vectors, and writes both as text lists
 * to a file in one go.
 */
#include "optimizer/RunResults.h"

#include "platform/Exceptions.h"
#include "platform/NumberText.h"

#include <cerrno>
#include <fstream>

namespace plendor {

void TRunResults::AddMaxFitness(std::int32_t count, double fitness)
{
    MaxFitnessCounts.Append(count);
    MaxFitnessValues.Append(fitness);
}

void TRunResults::AddAverageFitness(std::int32_t count, double fitness)
{
    AverageFitnessCounts.Append(count);
    AverageFitnessValues.Append(fitness);
}

namespace {

// The closing pair is always written; an empty history closes with slot 0 of both
// vectors, which reads {0, 0}.
void WriteHistory(std::string& out, const char* header, const TIntegerVector& counts, const TVector& values)
{
    out += header;
    out += "\r\n";
    // Every pair but the last ends in a comma; the last closes the list. Values get ten decimals,
    // padded to fourteen characters.
    const int n = values.Length();
    PLATFORM_ASSERT(counts.Length() == n);
    for (int i = 1; i <= n - 1; ++i) {
        out += platform::FormatInvariant("{%d, %14.10f},", counts.GetVal(i), values.GetVal(i));
        out += "\r\n";
    }
    out += platform::FormatInvariant("{%d,  %14.10f}}", counts.GetVal(n), values.GetVal(n));
    out += "\r\n";
}

}  // namespace

void TRunResults::WriteToFile(const std::string& fileName) const
{
    // The whole text is built before the file is opened, so a failed assertion here leaves an
    // existing file untouched.
    std::string text;
    WriteHistory(text, "maxfitness = {", MaxFitnessCounts, MaxFitnessValues);
    text += "\r\n";
    WriteHistory(text, "avgfitness = {", AverageFitnessCounts, AverageFitnessValues);

    // Cleared so that SystemReason reports only a failure of this open or write; at 0 it adds
    // nothing.
    errno = 0;
    // Binary keeps the CR LF line ends as written; trunc replaces an existing file.
    std::ofstream file(fileName, std::ios::binary | std::ios::trunc);
    if (!file)
        throw platform::EFileError("Cannot create file \"" + fileName + "\"" + platform::SystemReason(errno));
    file.write(text.data(), static_cast<std::streamsize>(text.size()));
    file.close();
    // Checked after close, which flushes, so a failed write or flush also raises.
    if (!file)
        throw platform::EFileError("Cannot write file \"" + fileName + "\"" + platform::SystemReason(errno));
}

}  // namespace plendor
