#include "scene3d/GLMaterial.h"

namespace scene3d {

TColorVector ColorFromWinColor(unsigned int c)
{
    return {float(c & 0xFF) / 255.0f, float((c >> 8) & 0xFF) / 255.0f, float((c >> 16) & 0xFF) / 255.0f, 1.0f};
}

TGLFaceProperties::TGLFaceProperties(TGLChangeSink* owner)
    : Ambient(owner, {0.2f, 0.2f, 0.2f, 1.0f}),
      Diffuse(owner, {0.8f, 0.8f, 0.8f, 1.0f}),
      Emission(owner, {0.0f, 0.0f, 0.0f, 1.0f}),
      Specular(owner, {0.0f, 0.0f, 0.0f, 1.0f}),
      m_owner(owner)
{
}

TGLFaceProperties& TGLFaceProperties::operator=(const TGLFaceProperties& other)
{
    Ambient = other.Ambient;
    Diffuse = other.Diffuse;
    Emission = other.Emission;
    Specular = other.Specular;
    SetShininess(other.m_shininess);
    return *this;
}

void TGLFaceProperties::SetShininess(int value)
{
    if (value == m_shininess)
        return;
    m_shininess = value;
    if (m_owner)
        m_owner->NotifyChange(TGLChange::Appearance);
}

void TGLFaceProperties::Rebind(TGLChangeSink* owner)
{
    m_owner = owner;
    Ambient.Rebind(owner);
    Diffuse.Rebind(owner);
    Emission.Rebind(owner);
    Specular.Rebind(owner);
}

void TGLPicture::Assign(const QImage& image)
{
    if (image.isNull()) {
        Clear();
        return;
    }
    m_image = std::make_shared<const QImage>(image.convertToFormat(QImage::Format_RGBA8888));
    if (m_owner)
        m_owner->NotifyChange(TGLChange::Appearance);
}

void TGLPicture::Share(const TGLPicture& other)
{
    if (other.m_image == m_image && other.m_fileName == m_fileName)
        return;
    m_image = other.m_image;
    m_fileName = other.m_fileName;
    if (m_owner)
        m_owner->NotifyChange(TGLChange::Appearance);
}

void TGLPicture::Clear()
{
    if (!m_image && m_fileName.empty())
        return;
    m_image.reset();
    m_fileName.clear();
    if (m_owner)
        m_owner->NotifyChange(TGLChange::Appearance);
}

TGLTexture::TGLTexture(TGLChangeSink* owner) : Image(owner), m_owner(owner) {}

TGLTexture& TGLTexture::operator=(const TGLTexture& other)
{
    SetDisabled(other.m_disabled);
    SetTextureMode(other.m_mode);
    Image.Share(other.Image);
    return *this;
}

void TGLTexture::SetDisabled(bool value)
{
    if (value == m_disabled)
        return;
    m_disabled = value;
    if (m_owner)
        m_owner->NotifyChange(TGLChange::Appearance);
}

void TGLTexture::SetTextureMode(TGLTextureMode mode)
{
    if (mode == m_mode)
        return;
    m_mode = mode;
    if (m_owner)
        m_owner->NotifyChange(TGLChange::Appearance);
}

void TGLTexture::Rebind(TGLChangeSink* owner)
{
    m_owner = owner;
    Image.Rebind(owner);
}

TGLMaterial::TGLMaterial(TGLChangeSink* owner) : FrontProperties(owner), Texture(owner), m_owner(owner) {}

TGLMaterial& TGLMaterial::operator=(const TGLMaterial& other)
{
    FrontProperties = other.FrontProperties;
    Texture = other.Texture;
    SetBlendingMode(other.m_blending);
    return *this;
}

void TGLMaterial::SetBlendingMode(TBlendingMode mode)
{
    if (mode == m_blending)
        return;
    m_blending = mode;
    if (m_owner)
        m_owner->NotifyChange(TGLChange::Appearance);
}

void TGLMaterial::Rebind(TGLChangeSink* owner)
{
    m_owner = owner;
    FrontProperties.Rebind(owner);
    Texture.Rebind(owner);
}

}  // namespace scene3d
