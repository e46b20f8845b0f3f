#include "scene3d/GLLightSource.h"

namespace scene3d {

TGLLightSource::TGLLightSource()
    : SpotDirection(this, TGLChange::Appearance, 0, 0, -1),
      Ambient(this, {0, 0, 0, 1}),
      Diffuse(this, {1, 1, 1, 1}),
      Specular(this, {1, 1, 1, 1})
{
}

void TGLLightSource::SetLightStyle(TLightStyle style)
{
    if (style == m_style)
        return;
    m_style = style;
    NotifyChange(TGLChange::Appearance);
}

void TGLLightSource::SetShining(bool value)
{
    if (value == m_shining)
        return;
    m_shining = value;
    NotifyChange(TGLChange::Appearance);
}

void TGLLightSource::AssignProperties(const TGLBaseSceneObject& source)
{
    TGLBaseSceneObject::AssignProperties(source);
    const auto& s = static_cast<const TGLLightSource&>(source);
    SpotDirection = s.SpotDirection;
    Ambient = s.Ambient;
    Diffuse = s.Diffuse;
    Specular = s.Specular;
    m_SpotCutOff = s.m_SpotCutOff;
    m_SpotExponent = s.m_SpotExponent;
    m_ConstAttenuation = s.m_ConstAttenuation;
    m_LinearAttenuation = s.m_LinearAttenuation;
    m_QuadraticAttenuation = s.m_QuadraticAttenuation;
    m_style = s.m_style;
    m_shining = s.m_shining;
}

}  // namespace scene3d
