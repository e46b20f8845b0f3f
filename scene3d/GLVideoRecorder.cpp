/*
 * Writes a Motion-JPEG AVI. StartRecording writes the RIFF headers with zero placeholders for
 * sizes and counts. AddFrame and RepeatLastFrame each append one JPEG chunk through WriteFrame and
 * record its offset in Index_. EndRecording appends the idx1 index and patches the placeholders at
 * fixed byte offsets. EncodeJpeg makes the JPEG bytes with libjpeg, whose errors come back through
 * setjmp and longjmp. A failed write goes to Abandon, which closes and deletes the file and
 * raises, so Recording() turns false.
 */
#include "scene3d/GLVideoRecorder.h"

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <jpeglib.h>

#include "platform/Exceptions.h"

namespace scene3d {

namespace {

struct JpegEncodeError {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

// Replaces libjpeg's default error exit, which ends the process, with a jump back to Encode's
// setjmp; the cast holds because pub is JpegEncodeError's first member.
void EncodeErrorExit(j_common_ptr cinfo) { std::longjmp(reinterpret_cast<JpegEncodeError*>(cinfo->err)->jump, 1); }

// C-style on purpose: nothing with a destructor lives between setjmp and longjmp.
bool Encode(const QImage& rgb, int quality, unsigned char** buffer, unsigned long* size)
{
    jpeg_compress_struct cinfo;
    JpegEncodeError jerr;
    cinfo.err = jpeg_std_error(&jerr.pub);
    jerr.pub.error_exit = EncodeErrorExit;
    // setjmp returns non-zero only after EncodeErrorExit jumps back; the compressor is then
    // destroyed and the caller frees any output buffer already allocated.
    if (setjmp(jerr.jump)) {
        jpeg_destroy_compress(&cinfo);
        return false;
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, buffer, size);
    cinfo.image_width = JDIMENSION(rgb.width());
    cinfo.image_height = JDIMENSION(rgb.height());
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        // The picture is RGB888, three bytes per pixel, matching input_components and JCS_RGB;
        // libjpeg's row type is non-const, hence the cast.
        JSAMPROW row = const_cast<unsigned char*>(rgb.constScanLine(int(cinfo.next_scanline)));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

}  // namespace

std::vector<unsigned char> EncodeJpeg(const QImage& image, int quality)
{
    if (image.isNull())
        throw platform::Exception("Cannot encode an empty picture as JPEG");
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    const bool ok = Encode(rgb, quality, &buffer, &size);
    std::vector<unsigned char> bytes;
    if (ok && buffer)
        bytes.assign(buffer, buffer + size);
    // jpeg_mem_dest allocates the output with malloc, so it is freed here on success and on
    // failure alike.
    std::free(buffer);
    if (!ok)
        throw platform::Exception("JPEG encoding failed");
    return bytes;
}

TGLVideoRecorder::~TGLVideoRecorder()
{
    if (Recording()) {
        try {
            EndRecording();
        } catch (...) {
            // A destructor reports nothing; the file may be incomplete.
        }
    }
}

void TGLVideoRecorder::Put32(std::uint32_t v)
{
    const char b[4] = {char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char((v >> 24) & 0xFF)};
    Out_.write(b, 4);
}

void TGLVideoRecorder::PutFourCC(const char* f) { Out_.write(f, 4); }

// Writes at an earlier offset, then returns to the end so later writes append.
void TGLVideoRecorder::Patch32(std::streamoff at, std::uint32_t v)
{
    const std::streamoff here = Out_.tellp();
    Out_.seekp(at);
    Put32(v);
    Out_.seekp(here);
}

// Layout: RIFF 'AVI ' { LIST 'hdrl' { avih, LIST 'strl' { strh, strf } },
// LIST 'movi' { '00dc' frames }, idx1 }. Sizes and counts are patched at the end.
void TGLVideoRecorder::StartRecording(const std::string& fileName, int width, int height, int framesPerSecond,
                                      int quality)
{
    if (Recording())
        EndRecording();
    Width_ = std::max(width, 1);
    Height_ = std::max(height, 1);
    Fps_ = std::max(framesPerSecond, 1);
    Quality_ = std::clamp(quality, 1, 100);
    Index_.clear();
    MaxFrame_ = 0;
    FileName_ = fileName;
    errno = 0;
    Out_.open(fileName, std::ios::binary | std::ios::trunc);
    if (!Out_)
        throw platform::EFileError("Could not create file: " + fileName + platform::SystemReason(errno));
    const auto w = std::uint32_t(Width_), h = std::uint32_t(Height_);
    PutFourCC("RIFF");
    Put32(0);  // 4: file size - 8
    PutFourCC("AVI ");
    PutFourCC("LIST");
    // The hdrl list holds its tag, avih (8 + 56) and the strl list (8 + 4 + 8 + 56 + 8 + 40): 192
    // bytes in all.
    Put32(4 + 8 + 56 + 8 + 4 + 8 + 56 + 8 + 40);
    PutFourCC("hdrl");
    PutFourCC("avih");
    Put32(56);
    // Microseconds per frame: 40000 at 25 frames per second.
    Put32(std::uint32_t(1000000 / Fps_));
    Put32(0);     // max bytes per second: patched
    Put32(0);     // padding granularity
    Put32(0x10);  // has an index
    Put32(0);     // 48: total frames
    Put32(0);
    Put32(1);  // streams
    Put32(0);  // 60: suggested buffer size
    Put32(w);
    Put32(h);
    for (int i = 0; i < 4; ++i)
        Put32(0);
    PutFourCC("LIST");
    Put32(4 + 8 + 56 + 8 + 40);
    PutFourCC("strl");
    PutFourCC("strh");
    Put32(56);
    PutFourCC("vids");
    PutFourCC("MJPG");
    Put32(0);  // flags
    Put32(0);  // priority, language
    Put32(0);  // initial frames
    Put32(1);  // scale
    Put32(std::uint32_t(Fps_));
    Put32(0);  // start
    Put32(0);  // 140: length in frames
    Put32(0);  // 144: suggested buffer size
    Put32(0xFFFFFFFFu);
    Put32(0);                         // sample size
    Put32(0);                         // frame rectangle left, top
    Put32((h << 16) | (w & 0xFFFF));  // right, bottom
    PutFourCC("strf");
    Put32(40);
    Put32(40);
    Put32(w);
    Put32(h);
    Put32(1 | (24u << 16));  // planes, bits per pixel
    PutFourCC("MJPG");
    Put32(w * h * 3);
    for (int i = 0; i < 4; ++i)
        Put32(0);
    PutFourCC("LIST");
    Put32(0);  // movi size: patched
    // idx1 offsets are measured from this 'movi' tag, and the list's size field sits 4 bytes
    // before it.
    MoviStart_ = Out_.tellp();
    PutFourCC("movi");
    // The stream sets failbit rather than throwing, so one check covers all the header writes.
    if (!Out_)
        Abandon(errno);
}

void TGLVideoRecorder::AddFrame(const QImage& frame)
{
    PLATFORM_ASSERT(Recording());
    QImage picture = frame;
    // Frames are stretched, ignoring aspect, so each one has exactly the size written in the
    // headers.
    if (picture.width() != Width_ || picture.height() != Height_)
        picture = picture.scaled(Width_, Height_, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    Last_ = EncodeJpeg(picture, Quality_);
    WriteFrame();
}

void TGLVideoRecorder::RepeatLastFrame()
{
    PLATFORM_ASSERT(Recording() && !Last_.empty());
    WriteFrame();
}

void TGLVideoRecorder::WriteFrame()
{
    const auto size = std::uint32_t(Last_.size());
    // Chunks are padded to even length, so a 1001-byte JPEG takes 8 + 1001 + 1 = 1010 bytes; index
    // is idx1 with this frame added, so room always remains to finish the file.
    const std::uint64_t chunk = 8 + size + size % 2;
    const std::uint64_t index = 8 + 16 * (Index_.size() + 1);
    if (std::uint64_t(Out_.tellp()) + chunk + index > MaxFileBytes_)
        throw platform::EFileError("Could not write file: " + FileName_ + " (a video holds at most "
                                   + std::to_string(MaxFileBytes_) + " bytes)");
    errno = 0;
    Index_.push_back({std::uint32_t(Out_.tellp() - MoviStart_), size});
    MaxFrame_ = std::max(MaxFrame_, size);
    PutFourCC("00dc");
    Put32(size);
    Out_.write(reinterpret_cast<const char*>(Last_.data()), std::streamsize(Last_.size()));
    if (size % 2)
        Out_.put('\0');
    // Written through at once, so that a full disk is known at its frame.
    Out_.flush();
    if (!Out_)
        Abandon(errno);
}

void TGLVideoRecorder::Abandon(int reason)
{
    Out_.close();
    Index_.clear();
    Last_.clear();
    std::error_code error;
    // The error_code overload keeps a failed removal from throwing over the write error.
    std::filesystem::remove(FileName_, error);
    throw platform::EFileError("Could not write file: " + FileName_ + platform::SystemReason(reason));
}

void TGLVideoRecorder::EndRecording()
{
    if (!Recording())
        return;
    // Taken before idx1 is written, so the movi size covers only the frames.
    const std::streamoff moviEnd = Out_.tellp();
    PutFourCC("idx1");
    Put32(std::uint32_t(16 * Index_.size()));
    for (const IndexEntry& e : Index_) {
        PutFourCC("00dc");
        Put32(0x10);  // key frame
        Put32(e.offset);
        Put32(e.size);
    }
    const std::streamoff end = Out_.tellp();
    const auto frames = std::uint32_t(Index_.size());
    // The RIFF size excludes the 'RIFF' tag and the size field itself.
    Patch32(4, std::uint32_t(end - 8));
    // Bytes per second are estimated as the largest frame times the frame rate; the buffer sizes
    // add the 8-byte chunk header.
    Patch32(36, MaxFrame_ * std::uint32_t(Fps_));
    Patch32(48, frames);
    Patch32(60, MaxFrame_ + 8);
    Patch32(140, frames);
    Patch32(144, MaxFrame_ + 8);
    Patch32(MoviStart_ - 4, std::uint32_t(moviEnd - MoviStart_));
    errno = 0;
    Out_.close();
    // close flushes the rest, so the failure check must come after it; Abandon then deletes the
    // incomplete file.
    if (Out_.fail())
        Abandon(errno);
}

}  // namespace scene3d
