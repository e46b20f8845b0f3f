#pragma once
// A surface z = f(x, y) over a rectangular grid in the object's X-Y plane, its
// heights (and colours) given by a callback. The surface is sampled when the
// callback is attached and whenever the sampling changes, never while drawing.
#include <functional>
#include <vector>

#include "scene3d/GLObjects.h"

namespace scene3d {

// Which material colour the per-point colours replace (hfcmNone: none).
enum THeightFieldColorMode { hfcmNone, hfcmEmission, hfcmAmbient, hfcmDiffuse, hfcmAmbientAndDiffuse };

struct TGLSamplingScale {
    float Min = -10.0f;
    float Max = 10.0f;
    float Step = 1.0f;
    // Samples from Min to Max inclusive, Step apart (1 when Step is not positive).
    int Count() const;
    bool operator==(const TGLSamplingScale&) const = default;
};

class TGLHeightField : public TGLSceneObject {
public:
    // x, y in; height and colour out.
    using GetHeightEvent = std::function<void(float x, float y, float& z, TColorVector& color)>;

    const TGLSamplingScale& XSamplingScale() const { return X_; }
    const TGLSamplingScale& YSamplingScale() const { return Y_; }
    void SetXSamplingScale(double min, double max, double step);
    void SetYSamplingScale(double min, double max, double step);

    // Attaching samples the whole grid at once. When the callback raises, the
    // error leaves here and the previous callback and surface stay.
    const GetHeightEvent& OnGetHeight() const { return OnGetHeight_; }
    void SetOnGetHeight(GetHeightEvent callback);
    // Samples the grid again (after the callback's own inputs changed).
    void Rebuild();

    THeightFieldColorMode ColorMode() const { return ColorMode_; }
    void SetColorMode(THeightFieldColorMode mode);
    bool TwoSided() const { return TwoSided_; }
    void SetTwoSided(bool value);

    // The sampled surface: Count() x-samples by Count() y-samples, x fastest.
    struct Sample {
        float x, y, z;
        float nx, ny, nz;
        TColorVector color;
    };
    int SamplesX() const { return SamplesX_; }
    int SamplesY() const { return SamplesY_; }
    const std::vector<Sample>& Samples() const { return Samples_; }

    SCENE3D_CONCRETE(TGLHeightField)
protected:
    void AssignProperties(const TGLBaseSceneObject& source) override;

private:
    TGLSamplingScale X_, Y_;
    GetHeightEvent OnGetHeight_;
    THeightFieldColorMode ColorMode_ = hfcmNone;
    bool TwoSided_ = false;
    int SamplesX_ = 0, SamplesY_ = 0;
    std::vector<Sample> Samples_;
};

}  // namespace scene3d
