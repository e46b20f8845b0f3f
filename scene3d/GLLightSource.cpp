/*
 * Gives a light its default colours and spot axis. The style and shining setters notify an
 * Appearance change only when the value really differs.
 */
#include "scene3d/GLLightSource.h"

namespace scene3d {

TGLLightSource::TGLLightSource()
    : SpotDirection(this, TGLChange::Appearance, 0, 0, -1), Ambient(this, {0, 0, 0, 1}), Diffuse(this, {1, 1, 1, 1}),
      Specular(this, {1, 1, 1, 1})
{
}

void TGLLightSource::SetLightStyle(TLightStyle style)
{
    if (style == Style_)
        return;
    Style_ = style;
    NotifyChange(TGLChange::Appearance);
}

void TGLLightSource::SetShining(bool value)
{
    if (value == Shining_)
        return;
    Shining_ = value;
    NotifyChange(TGLChange::Appearance);
}

void TGLLightSource::AssignProperties(const TGLBaseSceneObject& source)
{
    TGLBaseSceneObject::AssignProperties(source);
    // The static_cast has no check, so source must be a TGLLightSource.
    const auto& s = static_cast<const TGLLightSource&>(source);
    SpotDirection = s.SpotDirection;
    Ambient = s.Ambient;
    Diffuse = s.Diffuse;
    Specular = s.Specular;
    SpotCutOff_ = s.SpotCutOff_;
    SpotExponent_ = s.SpotExponent_;
    ConstAttenuation_ = s.ConstAttenuation_;
    LinearAttenuation_ = s.LinearAttenuation_;
    QuadraticAttenuation_ = s.QuadraticAttenuation_;
    // Style and shining are written directly, not through their setters, so copying them sends no
    // notification of its own.
    Style_ = s.Style_;
    Shining_ = s.Shining_;
}

}  // namespace scene3d
