#pragma once
// The mappings of the surface plot between the variables' ranges and the plot's
// box: A and B span [0, 3] along x and y, the function value [0, 1] along z.
// All in single precision, as the plot is drawn.
namespace plendor {

// Distance between count samples spread over [lo, hi] end to end.
float SamplingStep(int count, float lo, float hi);

// The ranges of the plotted variables and of the sampled function values. A
// range that is empty (ends equal) maps everything to 0, so a flat or
// degenerate plot gives a flat surface and never a NaN or an infinity.
struct TPlotRanges {
    float AMin = 0.0f, AMax = 0.0f;
    float BMin = 0.0f, BMax = 0.0f;
    float FMin = 0.0f, FMax = 0.0f;

    float AToPlotX(float a) const;
    float BToPlotY(float b) const;
    float FToPlotZ(float f) const;
    float PlotXToA(float x) const;
    float PlotYToB(float y) const;
};

}  // namespace plendor
