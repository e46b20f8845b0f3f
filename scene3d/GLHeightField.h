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

    const TGLSamplingScale& XSamplingScale() const { return m_x; }
    const TGLSamplingScale& YSamplingScale() const { return m_y; }
    void SetXSamplingScale(double min, double max, double step);
    void SetYSamplingScale(double min, double max, double step);

    // Attaching samples the whole grid at once. When the callback raises, the
    // error leaves here and the previous callback and surface stay.
    const GetHeightEvent& OnGetHeight() const { return m_onGetHeight; }
    void SetOnGetHeight(GetHeightEvent callback);
    // Samples the grid again (after the callback's own inputs changed).
    void Rebuild();

    THeightFieldColorMode ColorMode() const { return m_colorMode; }
    void SetColorMode(THeightFieldColorMode mode);
    bool TwoSided() const { return m_twoSided; }
    void SetTwoSided(bool value);

    // The sampled surface: Count() x-samples by Count() y-samples, x fastest.
    struct Sample {
        float x, y, z;
        float nx, ny, nz;
        TColorVector color;
    };
    int SamplesX() const { return m_samplesX; }
    int SamplesY() const { return m_samplesY; }
    const std::vector<Sample>& Samples() const { return m_samples; }

    SCENE3D_CONCRETE(TGLHeightField)
protected:
    void AssignProperties(const TGLBaseSceneObject& source) override;

private:
    TGLSamplingScale m_x, m_y;
    GetHeightEvent m_onGetHeight;
    THeightFieldColorMode m_colorMode = hfcmNone;
    bool m_twoSided = false;
    int m_samplesX = 0, m_samplesY = 0;
    std::vector<Sample> m_samples;
};

}  // namespace scene3d
