/*
 * Converts between variable values and plot coordinates: A and B stretch linearly onto [0, 3], the
 * function value onto [0, 1], and any non-finite result collapses to 0.
 */
#include "plendorapp/SurfacePlot.h"

#include <cmath>

namespace plendor {

namespace {

// A value the plot can place: anything else (an empty range, an overflow) is 0.
float Placeable(float v) { return std::isfinite(v) ? v : 0.0f; }

// Maps v linearly from [lo, hi] onto [0, size]; v = 2, lo = 1, hi = 3, size 3 gives (2 - 1)·3/2 =
// 1.5, while a zero or NaN span gives 0.
float Scaled(float v, float lo, float hi, float size)
{
    const float span = hi - lo;
    if (!(span != 0.0f) || !std::isfinite(span) || !std::isfinite(v))
        return 0.0f;
    return Placeable((v - lo) * size / span);
}

}  // namespace

float SamplingStep(int count, float lo, float hi) { return (hi - lo) / float(count - 1); }

float TPlotRanges::AToPlotX(float a) const { return Scaled(a, AMin, AMax, 3.0f); }
float TPlotRanges::BToPlotY(float b) const { return Scaled(b, BMin, BMax, 3.0f); }
float TPlotRanges::FToPlotZ(float f) const { return Scaled(f, FMin, FMax, 1.0f); }
float TPlotRanges::PlotXToA(float x) const { return Placeable(AMin + (AMax - AMin) * x / 3.0f); }
float TPlotRanges::PlotYToB(float y) const { return Placeable(BMin + (BMax - BMin) * y / 3.0f); }

}  // namespace plendor
