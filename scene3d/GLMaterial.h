#pragma once
// Materials of scene objects: lighting colours, blending and an optional texture.
// A texture image is decoded when it is loaded, so a bad file fails where the
// scene is built; the renderer uploads it to the GPU at its first paint.
#include <QImage>

#include <memory>
#include <string>

#include "scene3d/GLCoordinates.h"

namespace scene3d {

enum TBlendingMode { bmOpaque, bmTransparency, bmAdditive };
// How the texture combines with the lit colour.
enum TGLTextureMode { tmDecal, tmModulate, tmReplace };

// Colours used by fixed-function lighting; defaults are OpenGL's.
class TGLFaceProperties {
public:
    explicit TGLFaceProperties(TGLChangeSink* owner);
    TGLFaceProperties(const TGLFaceProperties&) = delete;
    TGLFaceProperties& operator=(const TGLFaceProperties& other);

    TGLColor Ambient;
    TGLColor Diffuse;
    TGLColor Emission;
    TGLColor Specular;
    int Shininess() const { return Shininess_; }
    void SetShininess(int value);

    void Rebind(TGLChangeSink* owner);

private:
    TGLChangeSink* Owner_;
    int Shininess_ = 0;
};

// A decoded picture: RGBA, 8 bits per channel, top row first.
class TGLPicture {
public:
    // Loads by file extension: ".bmp" (Windows bitmap), ".jpg" and ".jpeg" (JPEG,
    // decoded with libjpeg), scaled down to kMaxTextureEdge. Raises ETexture
    // "Could not open file: <name>" when the file cannot be opened,
    // EInvalidGraphic "Unknown picture file extension (.<ext>)" for any other
    // extension, and EInvalidGraphic naming the file when the contents are
    // malformed or there is no memory for them. On failure the picture keeps
    // what it held.
    void LoadFromFile(const std::string& fileName);
    // Takes the image at its size; a null image clears the picture. Raises
    // EInvalidGraphic, keeping what it held, when there is no memory for it.
    void Assign(const QImage& image);
    // Takes the other picture's decoded image (shared, not copied) and file name.
    void Share(const TGLPicture& other);
    void Clear();

    bool Empty() const { return !Image_; }
    int Width() const { return Image_ ? Image_->width() : 0; }
    int Height() const { return Image_ ? Image_->height() : 0; }
    const std::string& FileName() const { return FileName_; }
    // Shared and immutable, so the renderer can cache its GPU copy by identity.
    const std::shared_ptr<const QImage>& Image() const { return Image_; }

    void Rebind(TGLChangeSink* owner) { Owner_ = owner; }
    explicit TGLPicture(TGLChangeSink* owner = nullptr) : Owner_(owner) {}

private:
    TGLChangeSink* Owner_;
    std::shared_ptr<const QImage> Image_;
    std::string FileName_;
};

// The most pixels a picture file may have (4096 x 4096): a file claiming more is
// refused before anything is allocated for it, so no header makes decoding
// take long.
inline constexpr unsigned long long kMaxTexturePixels = 4096ull * 4096ull;

// The longest edge of a decoded picture: a larger one is scaled down as it is
// decoded (a JPEG by libjpeg's DCT scaling, so its full size is never held).
// The view is a part of a window, at most about a screen across, where a
// texture covers a floor, a wall or a can: more pixels show no more. It is the
// least texture size OpenGL 3 asks of every driver, and 4 MiB as RGBA.
inline constexpr int kMaxTextureEdge = 1024;

// Decoders, also used directly by tests: scale and raise as LoadFromFile does.
QImage LoadBitmapFile(const std::string& fileName);
QImage LoadJpegFile(const std::string& fileName);
// The same for a file's contents already in memory; fileName only names it in errors.
QImage DecodeBitmap(const unsigned char* data, std::size_t size, const std::string& fileName);
QImage DecodeJpeg(const unsigned char* data, std::size_t size, const std::string& fileName);

class TGLTexture {
public:
    explicit TGLTexture(TGLChangeSink* owner);
    TGLTexture(const TGLTexture&) = delete;
    TGLTexture& operator=(const TGLTexture& other);

    // A texture is off until it is enabled; an enabled texture with no image draws
    // as untextured.
    bool Disabled() const { return Disabled_; }
    void SetDisabled(bool value);
    TGLTextureMode TextureMode() const { return Mode_; }
    void SetTextureMode(TGLTextureMode mode);
    TGLPicture Image;

    void Rebind(TGLChangeSink* owner);

private:
    TGLChangeSink* Owner_;
    bool Disabled_ = true;
    TGLTextureMode Mode_ = tmDecal;
};

class TGLMaterial {
public:
    explicit TGLMaterial(TGLChangeSink* owner);
    TGLMaterial(const TGLMaterial&) = delete;
    TGLMaterial& operator=(const TGLMaterial& other);

    TGLFaceProperties FrontProperties;
    TGLTexture Texture;
    TBlendingMode BlendingMode() const { return Blending_; }
    void SetBlendingMode(TBlendingMode mode);

    void Rebind(TGLChangeSink* owner);

private:
    TGLChangeSink* Owner_;
    TBlendingMode Blending_ = bmOpaque;
};

}  // namespace scene3d
