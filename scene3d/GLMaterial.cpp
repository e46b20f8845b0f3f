/*
 * Builds a material from face colours, a picture held as a shared immutable image, and a texture.
 * Each part keeps an owner change sink and sends it an Appearance change only when a value really
 * differs. Assignment copies through the setters, so the owner hears of each change. Rebind points
 * every nested part at a new owner.
 */
#include "scene3d/GLMaterial.h"

#include <string>

#include "scene3d/GLErrors.h"

namespace scene3d {

// The low byte becomes red, the next byte green and the third blue, each scaled to 0..1, with
// alpha 1; the top byte is ignored. For example, 0x0000FF gives {1, 0, 0, 1}.
TColorVector ColorFromWinColor(unsigned int c)
{
    return {float(c & 0xFF) / 255.0f, float((c >> 8) & 0xFF) / 255.0f, float((c >> 16) & 0xFF) / 255.0f, 1.0f};
}

TGLFaceProperties::TGLFaceProperties(TGLChangeSink* owner)
    : Ambient(owner, {0.2f, 0.2f, 0.2f, 1.0f}), Diffuse(owner, {0.8f, 0.8f, 0.8f, 1.0f}),
      Emission(owner, {0.0f, 0.0f, 0.0f, 1.0f}), Specular(owner, {0.0f, 0.0f, 0.0f, 1.0f}), Owner_(owner)
{
}

TGLFaceProperties& TGLFaceProperties::operator=(const TGLFaceProperties& other)
{
    Ambient = other.Ambient;
    Diffuse = other.Diffuse;
    Emission = other.Emission;
    Specular = other.Specular;
    // The setter is used so that a changed shininess notifies this object's owner rather than the
    // source's owner.
    SetShininess(other.Shininess_);
    return *this;
}

void TGLFaceProperties::SetShininess(int value)
{
    if (value == Shininess_)
        return;
    Shininess_ = value;
    if (Owner_)
        Owner_->NotifyChange(TGLChange::Appearance);
}

void TGLFaceProperties::Rebind(TGLChangeSink* owner)
{
    Owner_ = owner;
    Ambient.Rebind(owner);
    Diffuse.Rebind(owner);
    Emission.Rebind(owner);
    Specular.Rebind(owner);
}

void TGLPicture::Assign(const QImage& image)
{
    // A null image empties the picture instead of raising an error.
    if (image.isNull()) {
        Clear();
        return;
    }
    QImage converted = image.convertToFormat(QImage::Format_RGBA8888);
    // Image_ has not been touched yet, so after this error the picture keeps what it held.
    if (converted.isNull())
        throw EInvalidGraphic("Not enough memory for a picture of " + std::to_string(image.width()) + " x "
                              + std::to_string(image.height()) + " pixels");
    Image_ = std::make_shared<const QImage>(std::move(converted));
    if (Owner_)
        Owner_->NotifyChange(TGLChange::Appearance);
}

void TGLPicture::Share(const TGLPicture& other)
{
    // Sharing the same image and file name again changes nothing and sends no notification.
    if (other.Image_ == Image_ && other.FileName_ == FileName_)
        return;
    Image_ = other.Image_;
    FileName_ = other.FileName_;
    if (Owner_)
        Owner_->NotifyChange(TGLChange::Appearance);
}

void TGLPicture::Clear()
{
    if (!Image_ && FileName_.empty())
        return;
    Image_.reset();
    FileName_.clear();
    if (Owner_)
        Owner_->NotifyChange(TGLChange::Appearance);
}

TGLTexture::TGLTexture(TGLChangeSink* owner) : Image(owner), Owner_(owner) {}

TGLTexture& TGLTexture::operator=(const TGLTexture& other)
{
    SetDisabled(other.Disabled_);
    SetTextureMode(other.Mode_);
    Image.Share(other.Image);
    return *this;
}

void TGLTexture::SetDisabled(bool value)
{
    if (value == Disabled_)
        return;
    Disabled_ = value;
    if (Owner_)
        Owner_->NotifyChange(TGLChange::Appearance);
}

void TGLTexture::SetTextureMode(TGLTextureMode mode)
{
    if (mode == Mode_)
        return;
    Mode_ = mode;
    if (Owner_)
        Owner_->NotifyChange(TGLChange::Appearance);
}

void TGLTexture::Rebind(TGLChangeSink* owner)
{
    Owner_ = owner;
    Image.Rebind(owner);
}

TGLMaterial::TGLMaterial(TGLChangeSink* owner) : FrontProperties(owner), Texture(owner), Owner_(owner) {}

TGLMaterial& TGLMaterial::operator=(const TGLMaterial& other)
{
    FrontProperties = other.FrontProperties;
    Texture = other.Texture;
    SetBlendingMode(other.Blending_);
    return *this;
}

void TGLMaterial::SetBlendingMode(TBlendingMode mode)
{
    if (mode == Blending_)
        return;
    Blending_ = mode;
    if (Owner_)
        Owner_->NotifyChange(TGLChange::Appearance);
}

void TGLMaterial::Rebind(TGLChangeSink* owner)
{
    Owner_ = owner;
    FrontProperties.Rebind(owner);
    Texture.Rebind(owner);
}

}  // namespace scene3d
