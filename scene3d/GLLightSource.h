#pragma once
// A fixed-function OpenGL light that shines from its absolute position.
#include "scene3d/GLObjects.h"

namespace scene3d {

enum TLightStyle { lsSpot, lsOmni, lsParallel };

class TGLLightSource : public TGLBaseSceneObject {
public:
    TGLLightSource();

    TLightStyle LightStyle() const { return Style_; }
    void SetLightStyle(TLightStyle style);
    bool Shining() const { return Shining_; }
    void SetShining(bool value);

    // For lsSpot: the axis of the cone in the light's frame; a zero vector, or a
    // cut-off of 180 degrees, shines in every direction. For lsParallel: the
    // direction the light travels.
    TGLCoordinates SpotDirection;
    TGLColor Ambient;
    TGLColor Diffuse;
    TGLColor Specular;
    SCENE3D_FLOAT_PROPERTY(SpotCutOff, 180.0f)
    SCENE3D_FLOAT_PROPERTY(SpotExponent, 0.0f)
    SCENE3D_FLOAT_PROPERTY(ConstAttenuation, 1.0f)
    SCENE3D_FLOAT_PROPERTY(LinearAttenuation, 0.0f)
    SCENE3D_FLOAT_PROPERTY(QuadraticAttenuation, 0.0f)
    SCENE3D_CONCRETE(TGLLightSource)
protected:
    void AssignProperties(const TGLBaseSceneObject& source) override;

private:
    TLightStyle Style_ = lsSpot;
    bool Shining_ = true;
};

}  // namespace scene3d
