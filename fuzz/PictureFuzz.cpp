// BMP and JPEG decoding of any bytes, as a texture is loaded.
#include "fuzz/FuzzTargets.h"

#include "scene3d/GLErrors.h"
#include "scene3d/GLMaterial.h"

namespace fuzz {

namespace {

// The decoder's picture must hold pixels, fit the texture limits and be taken by TGLPicture as a
// loaded texture would be.
template <class Decode>
void Load(const std::uint8_t* data, std::size_t size, const char* name, Decode decode)
{
    // EInvalidGraphic, raised by decoding or by Assign, is the expected answer to bad bytes;
    // anything else escaping is a finding.
    try {
        const QImage image = decode(data, size, name);
        Expect(!image.isNull(), "a decoded picture holds pixels");
        // Both edges are widened before multiplying, so the pixel count of two large int edges
        // cannot overflow.
        Expect(static_cast<unsigned long long>(image.width()) * static_cast<unsigned long long>(image.height())
                   <= scene3d::kMaxTexturePixels,
               "a decoded picture within the texture limit");
        Expect(image.width() <= scene3d::kMaxTextureEdge && image.height() <= scene3d::kMaxTextureEdge,
               "a decoded picture within the texture edge");
        scene3d::TGLPicture picture;
        picture.Assign(image);
    } catch (const scene3d::EInvalidGraphic&) {
    }
}

}  // namespace

void FuzzBitmap(const std::uint8_t* data, std::size_t size) { Load(data, size, "fuzz.bmp", scene3d::DecodeBitmap); }

void FuzzJpeg(const std::uint8_t* data, std::size_t size) { Load(data, size, "fuzz.jpg", scene3d::DecodeJpeg); }

}  // namespace fuzz
