#pragma once
// Records pictures of a view as a Motion-JPEG AVI file: each frame is a JPEG
// image (libjpeg), the file plays at a fixed frame rate. Frames come from
// TGLSceneViewer::RenderToImage or TGLOffscreenRenderer::RenderToImage.
#include <QImage>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace scene3d {

class TGLVideoRecorder {
public:
    // The largest file: what a signed 32-bit size, as players read an AVI
    // file's sizes, can say.
    static constexpr std::uint64_t MaxVideoFileBytes = 0x7FFFFFFF;

    explicit TGLVideoRecorder(std::uint64_t maxFileBytes = MaxVideoFileBytes) : MaxFileBytes_(maxFileBytes) {}
    // Ends an open recording so the file stays playable.
    ~TGLVideoRecorder();
    TGLVideoRecorder(const TGLVideoRecorder&) = delete;
    TGLVideoRecorder& operator=(const TGLVideoRecorder&) = delete;

    // Creates the file; raises platform::EFileError "Could not create file:
    // <name> (<reason>)". Width and height in pixels (at least 1), frames per
    // second at least 1.
    void StartRecording(const std::string& fileName, int width, int height, int framesPerSecond = 25, int quality = 90);
    // Adds one frame, scaled to the recording's size when it differs. When the
    // file cannot be written it is removed, nothing is recording any more, and
    // platform::EFileError names the file and the reason; a frame that would
    // make the file larger than its bound raises before anything is written,
    // and the recording goes on, whole.
    void AddFrame(const QImage& frame);
    // Adds the last frame once more (a picture that lasts longer than a
    // frame); raises as AddFrame does.
    void RepeatLastFrame();
    // Writes the index and the sizes; the file is complete afterwards.
    void EndRecording();

    bool Recording() const { return Out_.is_open(); }
    int FrameCount() const { return int(Index_.size()); }

private:
    struct IndexEntry {
        std::uint32_t offset, size;
    };
    void Put32(std::uint32_t v);
    void PutFourCC(const char* f);
    void Patch32(std::streamoff at, std::uint32_t v);
    void WriteFrame();
    // Closes and removes an unfinished file, then raises naming it and the reason.
    [[noreturn]] void Abandon(int reason);

    std::ofstream Out_;
    std::string FileName_;
    int Width_ = 0, Height_ = 0, Fps_ = 25, Quality_ = 90;
    std::uint32_t MaxFrame_ = 0;
    std::streamoff MoviStart_ = 0;  // offset of the 'movi' fourcc
    std::vector<IndexEntry> Index_;
    std::vector<unsigned char> Last_;  // the last frame, as JPEG
    std::uint64_t MaxFileBytes_;
};

// Encodes a picture as a JPEG file image in memory; raises on failure.
std::vector<unsigned char> EncodeJpeg(const QImage& image, int quality);

}  // namespace scene3d
