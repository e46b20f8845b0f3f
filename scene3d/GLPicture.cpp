// Picture loading by file extension: Windows bitmaps through Qt's reader, JPEG
// through libjpeg with an error manager that returns control to us, so a
// malformed file raises an error instead of ending the program. Every picture
// is fitted to the texture edge as it is decoded, and every allocation on the
// way is checked: a picture is whole or an error, never silently empty.
#include "scene3d/GLMaterial.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <memory>
#include <new>
#include <vector>

#include <jerror.h>
#include <jpeglib.h>

#include "scene3d/GLErrors.h"

namespace scene3d {

namespace {

// libjpeg's working memory (coefficient buffers of a progressive picture): the
// largest texture in colour needs about 100 MB, so more is a malformed file.
constexpr long kMaxJpegMemory = 256L * 1024 * 1024;
// A progressive picture has about ten scans; thousands only cost decoding time.
constexpr int kMaxJpegScans = 100;
// The largest texture as an uncompressed 32-bit bitmap is 64 MiB; a larger file
// is not a texture and is not read into memory.
constexpr unsigned long long kMaxPictureFileBytes = 256ull * 1024 * 1024;

std::string ExtensionOf(const std::string& fileName)
{
    const auto slash = fileName.find_last_of('/');
    const auto dot = fileName.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    return fileName.substr(dot + 1);
}

std::string Lowered(std::string s)
{
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return s;
}

void CheckOpenable(const std::string& fileName)
{
    std::FILE* f = std::fopen(fileName.c_str(), "rb");
    if (!f)
        throw ETexture("Could not open file: " + fileName);
    // A directory opens on Linux but cannot be read.
    char probe;
    const bool readable = std::fread(&probe, 1, 1, f) == 1 || std::feof(f);
    std::fclose(f);
    if (!readable)
        throw ETexture("Could not open file: " + fileName);
}

std::vector<unsigned char> ReadWholeFile(const std::string& fileName)
{
    CheckOpenable(fileName);
    std::ifstream in(fileName, std::ios::binary | std::ios::ate);
    if (!in)
        throw ETexture("Could not open file: " + fileName);
    const std::streamoff size = in.tellg();
    if (size < 0)
        throw ETexture("Could not open file: " + fileName);
    if (static_cast<unsigned long long>(size) > kMaxPictureFileBytes)
        throw EInvalidGraphic("Picture file " + fileName + " is larger than "
                              + std::to_string(kMaxPictureFileBytes / (1024 * 1024)) + " MB");
    std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), size);
    if (in.gcount() != size)
        throw ETexture("Could not open file: " + fileName);
    return bytes;
}

// Written into a buffer: the JPEG decoder may jump over anything with a destructor.
void PixelCountFault(unsigned long long width, unsigned long long height, char (&fault)[JMSG_LENGTH_MAX])
{
    std::snprintf(fault, JMSG_LENGTH_MAX, "%llu x %llu pixels, more than the %llu of a texture", width, height,
                  kMaxTexturePixels);
}

struct JpegErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void JpegFail(j_common_ptr cinfo, const char* message)
{
    auto* err = reinterpret_cast<JpegErrorManager*>(cinfo->err);
    std::snprintf(err->message, sizeof err->message, "%s", message);
    std::longjmp(err->jump, 1);
}

void JpegErrorExit(j_common_ptr cinfo)
{
    char message[JMSG_LENGTH_MAX];
    (*cinfo->err->format_message)(cinfo, message);
    JpegFail(cinfo, message);
}

// Data that ends early only draws a warning in libjpeg (the rest is filled grey,
// at full cost for whatever size the header claims); we count it as malformed.
// Other warnings are harmless.
void JpegEmitMessage(j_common_ptr cinfo, int level)
{
    if (level < 0 && (cinfo->err->msg_code == JWRN_JPEG_EOF || cinfo->err->msg_code == JWRN_HIT_MARKER))
        JpegErrorExit(cinfo);
    if (level < 0)
        cinfo->err->num_warnings++;
}

void JpegProgress(j_common_ptr cinfo)
{
    if (cinfo->is_decompressor && reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > kMaxJpegScans) {
        char message[64];
        std::snprintf(message, sizeof message, "more than %d scans", kMaxJpegScans);
        JpegFail(cinfo, message);
    }
}

// Plain C-style decoding: nothing with a destructor lives between setjmp and a
// possible longjmp, so jumping back leaks nothing. Returns false with a message.
bool DecodeJpegData(const unsigned char* data, unsigned long size, QImage& out, char* message)
{
    jpeg_decompress_struct cinfo;
    JpegErrorManager jerr;
    jpeg_progress_mgr progress;
    cinfo.err = jpeg_std_error(&jerr.pub);
    jerr.pub.error_exit = JpegErrorExit;
    jerr.pub.emit_message = JpegEmitMessage;
    jerr.message[0] = '\0';
    progress.progress_monitor = JpegProgress;
    if (setjmp(jerr.jump)) {
        jpeg_destroy_decompress(&cinfo);
        std::snprintf(message, JMSG_LENGTH_MAX, "%s", jerr.message);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    cinfo.mem->max_memory_to_use = kMaxJpegMemory;
    cinfo.progress = &progress;
    jpeg_mem_src(&cinfo, data, size);
    jpeg_read_header(&cinfo, TRUE);
    // Before anything the size calls for is allocated.
    if ((unsigned long long)cinfo.image_width * cinfo.image_height > kMaxTexturePixels) {
        char fault[JMSG_LENGTH_MAX];
        PixelCountFault(cinfo.image_width, cinfo.image_height, fault);
        JpegFail(reinterpret_cast<j_common_ptr>(&cinfo), fault);
    }
    // A larger picture is decoded at the smallest eighth of its size that still
    // reaches the texture edge, so its full size is never allocated.
    const unsigned long long edge = std::max(cinfo.image_width, cinfo.image_height);
    if (edge > (unsigned long long)kMaxTextureEdge) {
        unsigned eighths = 1;
        while (eighths < 8 && (edge * eighths + 7) / 8 < (unsigned long long)kMaxTextureEdge)
            ++eighths;
        cinfo.scale_num = eighths;
        cinfo.scale_denom = 8;
    }
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    if (cinfo.output_components != 3)
        JpegFail(reinterpret_cast<j_common_ptr>(&cinfo), "unsupported picture format");
    // The image lives outside this frame, so a jump after its allocation frees it
    // through the caller's destructor.
    out = QImage(int(cinfo.output_width), int(cinfo.output_height), QImage::Format_RGB888);
    if (out.isNull())
        JpegFail(reinterpret_cast<j_common_ptr>(&cinfo), "out of memory");
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = out.scanLine(int(cinfo.output_scanline));
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

// Little-endian fields of a header; bytes beyond the end read as 0, as Qt's
// reader takes them.
class TLittleEndian {
public:
    TLittleEndian(const unsigned char* data, std::size_t size) : Data_(data), Size_(size) {}
    unsigned Byte(std::size_t at) const { return at < Size_ ? Data_[at] : 0u; }
    unsigned U16(std::size_t at) const { return Byte(at) | Byte(at + 1) << 8; }
    std::uint32_t U32(std::size_t at) const { return std::uint32_t(U16(at)) | std::uint32_t(U16(at + 2)) << 16; }

private:
    const unsigned char* Data_;
    std::size_t Size_;
};

// What the bitmap's headers promise: its size, and the pixel bytes they call for
// (0 when they do not say). Qt's reader would fill missing rows with nothing and
// call the picture good.
struct BitmapLayout {
    unsigned long long width = 0, height = 0;
    unsigned long long pixelOffset = 0, pixelBytes = 0;
};

bool ReadBitmapLayout(const unsigned char* data, std::size_t size, BitmapLayout& layout)
{
    const TLittleEndian le(data, size);
    if (le.Byte(0) != 'B' || le.Byte(1) != 'M')
        return false;
    layout.pixelOffset = le.U32(10);
    const std::uint32_t headerSize = le.U32(14);
    unsigned bitCount = 0;
    std::uint32_t compression = 0, sizeImage = 0;
    if (headerSize == 12) {  // OS/2 core header: 16-bit sizes, never compressed
        layout.width = le.U16(18);
        layout.height = le.U16(20);
        bitCount = le.U16(24);
    } else {
        const auto width = static_cast<std::int32_t>(le.U32(18));
        const auto height = static_cast<std::int32_t>(le.U32(22));  // negative: top row first
        layout.width = width < 0 ? 0ull - static_cast<long long>(width) : static_cast<unsigned long long>(width);
        layout.height = height < 0 ? 0ull - static_cast<long long>(height) : static_cast<unsigned long long>(height);
        bitCount = le.U16(28);
        compression = le.U32(30);
        sizeImage = le.U32(34);
    }
    if (layout.width * layout.height > kMaxTexturePixels)
        return true;  // refused for its size before any length matters
    constexpr std::uint32_t kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3, kAlphaBitFields = 6;
    if (compression == kRgb || compression == kBitFields || compression == kAlphaBitFields)
        layout.pixelBytes = (layout.width * bitCount + 31) / 32 * 4 * layout.height;
    else if (compression == kRle8 || compression == kRle4)
        layout.pixelBytes = sizeImage;
    return true;
}

std::string NoMemory(const std::string& fileName) { return "Not enough memory for the picture " + fileName; }

// The picture with its longer edge cut to the texture edge, the other in
// proportion; one within the edge comes back as it is, pixel for pixel.
QImage FittedToTextureEdge(const QImage& image, const std::string& fileName)
{
    const long long width = image.width(), height = image.height();
    const long long longer = std::max(width, height);
    if (longer <= kMaxTextureEdge)
        return image;
    const auto scaled = [&](long long side) {
        return int(std::max(1LL, (side * kMaxTextureEdge * 2 + longer) / (longer * 2)));
    };
    QImage fitted = image.scaled(scaled(width), scaled(height), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (fitted.isNull())
        throw EInvalidGraphic(NoMemory(fileName));
    return fitted;
}

// What every picture becomes: RGBA, 8 bits a channel.
QImage ToTextureFormat(const QImage& image, const std::string& fileName)
{
    QImage converted = image.convertToFormat(QImage::Format_RGBA8888);
    if (converted.isNull())
        throw EInvalidGraphic(NoMemory(fileName));
    return converted;
}

// A failed allocation of the C++ library's is a picture that cannot be loaded
// like any other.
template <class F>
auto GuardMemory(const std::string& fileName, F&& f) -> decltype(f())
{
    try {
        return f();
    } catch (const std::bad_alloc&) {
        throw EInvalidGraphic(NoMemory(fileName));
    }
}

// Qt's reader with what it lacks: the header's promises checked first, the
// picture fitted to the texture edge after.
QImage DecodeBitmapData(const unsigned char* data, std::size_t size, const std::string& fileName)
{
    const std::string invalid = "Bitmap image is not valid: " + fileName;
    BitmapLayout layout;
    if (ReadBitmapLayout(data, size, layout)) {
        if (layout.width * layout.height > kMaxTexturePixels) {
            char fault[JMSG_LENGTH_MAX];
            PixelCountFault(layout.width, layout.height, fault);
            throw EInvalidGraphic(invalid + " (" + fault + ")");
        }
        if (layout.pixelBytes > 0 && (layout.pixelOffset > size || size - layout.pixelOffset < layout.pixelBytes))
            throw EInvalidGraphic(invalid + " (the pixel data is shorter than the header says)");
    }
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "bmp");
    reader.setDecideFormatFromContent(false);
    // Whatever Qt makes of a header, it allocates no more than a texture's pixels.
    reader.setAllocationLimit(int(kMaxTexturePixels * 4 / (1024 * 1024)) + 1);
    QImage image = reader.read();
    if (image.isNull())
        throw EInvalidGraphic(invalid + " (" + reader.errorString().toStdString() + ")");
    if ((unsigned long long)image.width() * (unsigned long long)image.height() > kMaxTexturePixels) {
        char fault[JMSG_LENGTH_MAX];
        PixelCountFault((unsigned long long)image.width(), (unsigned long long)image.height(), fault);
        throw EInvalidGraphic(invalid + " (" + fault + ")");
    }
    return FittedToTextureEdge(image, fileName);
}

}  // namespace

QImage DecodeJpeg(const unsigned char* data, std::size_t size, const std::string& fileName)
{
    if (size == 0)
        throw EInvalidGraphic("JPEG error in " + fileName + ": the file is empty");
    return GuardMemory(fileName, [&] {
        QImage image;
        char message[JMSG_LENGTH_MAX] = {};
        if (!DecodeJpegData(data, (unsigned long)size, image, message))
            throw EInvalidGraphic("JPEG error in " + fileName + ": " + message);
        return FittedToTextureEdge(image, fileName);
    });
}

QImage DecodeBitmap(const unsigned char* data, std::size_t size, const std::string& fileName)
{
    return GuardMemory(fileName, [&] { return DecodeBitmapData(data, size, fileName); });
}

QImage LoadJpegFile(const std::string& fileName)
{
    return GuardMemory(fileName, [&] {
        const std::vector<unsigned char> bytes = ReadWholeFile(fileName);
        return DecodeJpeg(bytes.data(), bytes.size(), fileName);
    });
}

QImage LoadBitmapFile(const std::string& fileName)
{
    return GuardMemory(fileName, [&] {
        const std::vector<unsigned char> bytes = ReadWholeFile(fileName);
        return DecodeBitmap(bytes.data(), bytes.size(), fileName);
    });
}

void TGLPicture::LoadFromFile(const std::string& fileName)
{
    CheckOpenable(fileName);
    const std::string ext = ExtensionOf(fileName);
    const std::string lower = Lowered(ext);
    const bool bitmap = lower == "bmp";
    if (!bitmap && lower != "jpg" && lower != "jpeg")
        throw EInvalidGraphic("Unknown picture file extension (." + ext + ")");
    std::shared_ptr<const QImage> image;
    GuardMemory(fileName, [&] {
        const QImage decoded = bitmap ? LoadBitmapFile(fileName) : LoadJpegFile(fileName);
        image = std::make_shared<const QImage>(ToTextureFormat(decoded, fileName));
    });
    Image_ = std::move(image);
    FileName_ = fileName;
    if (Owner_)
        Owner_->NotifyChange(TGLChange::Appearance);
}

}  // namespace scene3d
