// Picture loading by file extension: Windows bitmaps through Qt's reader, JPEG
// through libjpeg with an error manager that returns control to us, so a
// malformed file raises an error instead of ending the program.
#include "scene3d/GLMaterial.h"

#include <QImageReader>

#include <csetjmp>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>

#include "scene3d/GLErrors.h"

namespace scene3d {

namespace {

// Pictures beyond this many pixels are refused rather than allocated.
constexpr unsigned long long kMaxPixels = 16384ull * 16384ull;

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

std::vector<unsigned char> ReadWholeFile(const std::string& fileName)
{
    std::ifstream in(fileName, std::ios::binary);
    if (!in)
        throw ETexture("Could not open file: " + fileName);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        throw ETexture("Could not open file: " + fileName);
    return bytes;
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

struct JpegErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void JpegErrorExit(j_common_ptr cinfo)
{
    auto* err = reinterpret_cast<JpegErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

// A file that ends early only draws a warning in libjpeg (the rest is filled
// grey); we count it as malformed. Other warnings are harmless.
void JpegEmitMessage(j_common_ptr cinfo, int level)
{
    if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF)
        JpegErrorExit(cinfo);
    if (level < 0)
        cinfo->err->num_warnings++;
}

// Plain C-style decoding: nothing with a destructor lives between setjmp and a
// possible longjmp, so jumping back leaks nothing. Returns false with a message.
bool DecodeJpeg(const unsigned char* data, unsigned long size, QImage& out, char* message)
{
    jpeg_decompress_struct cinfo;
    JpegErrorManager jerr;
    cinfo.err = jpeg_std_error(&jerr.pub);
    jerr.pub.error_exit = JpegErrorExit;
    jerr.pub.emit_message = JpegEmitMessage;
    jerr.message[0] = '\0';
    if (setjmp(jerr.jump)) {
        jpeg_destroy_decompress(&cinfo);
        std::snprintf(message, JMSG_LENGTH_MAX, "%s", jerr.message);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data, size);
    jpeg_read_header(&cinfo, TRUE);
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    if (cinfo.output_components != 3 ||
        (unsigned long long)cinfo.output_width * cinfo.output_height > kMaxPixels) {
        jpeg_destroy_decompress(&cinfo);
        std::snprintf(message, JMSG_LENGTH_MAX, "unsupported picture size or format");
        return false;
    }
    // The image lives outside this frame, so a jump after its allocation frees it
    // through the caller's destructor.
    out = QImage(int(cinfo.output_width), int(cinfo.output_height), QImage::Format_RGB888);
    if (out.isNull()) {
        jpeg_destroy_decompress(&cinfo);
        std::snprintf(message, JMSG_LENGTH_MAX, "out of memory");
        return false;
    }
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = out.scanLine(int(cinfo.output_scanline));
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

}  // namespace

QImage LoadJpegFile(const std::string& fileName)
{
    const std::vector<unsigned char> bytes = ReadWholeFile(fileName);
    if (bytes.empty())
        throw EInvalidGraphic("JPEG error in " + fileName + ": the file is empty");
    QImage image;
    char message[JMSG_LENGTH_MAX] = {};
    if (!DecodeJpeg(bytes.data(), (unsigned long)bytes.size(), image, message))
        throw EInvalidGraphic("JPEG error in " + fileName + ": " + message);
    return image;
}

QImage LoadBitmapFile(const std::string& fileName)
{
    CheckOpenable(fileName);
    QImageReader reader(QString::fromStdString(fileName), "bmp");
    reader.setDecideFormatFromContent(false);
    const QSize size = reader.size();
    if (size.isValid() && (unsigned long long)size.width() * size.height() > kMaxPixels)
        throw EInvalidGraphic("Bitmap image is not valid: " + fileName);
    QImage image = reader.read();
    if (image.isNull())
        throw EInvalidGraphic("Bitmap image is not valid: " + fileName + " (" +
                              reader.errorString().toStdString() + ")");
    return image;
}

void TGLPicture::LoadFromFile(const std::string& fileName)
{
    CheckOpenable(fileName);
    const std::string ext = ExtensionOf(fileName);
    const std::string lower = Lowered(ext);
    QImage image;
    if (lower == "bmp")
        image = LoadBitmapFile(fileName);
    else if (lower == "jpg" || lower == "jpeg")
        image = LoadJpegFile(fileName);
    else
        throw EInvalidGraphic("Unknown picture file extension (." + ext + ")");
    Assign(image);
    m_fileName = fileName;
}

}  // namespace scene3d
