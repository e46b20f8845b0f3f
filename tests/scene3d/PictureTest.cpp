/*
 * Checks what TGLPicture holds after loading BMP and JPEG files that are written here with Qt or
 * libjpeg, or built byte by byte. A good load gives an RGBA8888 image of the file's size, scaled
 * down when it is larger than kMaxTextureEdge. A bad file raises an EInvalidGraphic or ETexture
 * naming the file, and the image loaded before it stays. Each test works in a folder per process,
 * which the Pictures fixture makes and removes. The last tests read back the AVI that
 * TGLVideoRecorder writes: Le32 reads fixed header offsets, the movi list is walked through idx1,
 * and each frame is decoded again with LoadJpegFile.
 */
#include "scene3d/GLErrors.h"
#include "scene3d/GLMaterial.h"
#include "scene3d/GLObjects.h"

#include <QImage>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include <jpeglib.h>

#include "tests/support/PictureFiles.h"
#include "tests/support/SuiteFolders.h"

using namespace scene3d;
namespace fs = std::filesystem;

namespace {

// A picture 8 wide and 4 high: left half red, right half blue.
QImage TwoColourImage()
{
    QImage img(8, 4, QImage::Format_RGB888);
    // Columns 0 to 3 are red and 4 to 7 are blue, so ExpectTwoColours can sample (1,2) and (6,1),
    // well inside each half and away from the seam where JPEG blurs the two colours.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x)
            img.setPixelColor(x, y, x < 4 ? QColor(255, 0, 0) : QColor(0, 0, 255));
    return img;
}

// Writes the picture with libjpeg at high quality; `scans` > 0 asks for a
// progressive file with one scan per colour and coefficient (1 + 3 * (scans - 1)),
// -1 for libjpeg's own progression.
void WriteJpeg(const QImage& source, const fs::path& path, int scans = 0)
{
    // Converting gives rows of packed RGB, three bytes per pixel, which matches input_components =
    // 3 and JCS_RGB below, so each scanline can be handed to libjpeg as it is.
    const QImage img = source.convertToFormat(QImage::Format_RGB888);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    // A failed ASSERT in this void helper returns only from the helper; the calling test goes on
    // with a fatal failure recorded.
    ASSERT_NE(f, nullptr);
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    // cinfo.err must be set before jpeg_create_compress. With the standard error manager, a
    // libjpeg error ends the process instead of returning here.
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, f);
    cinfo.image_width = JDIMENSION(img.width());
    cinfo.image_height = JDIMENSION(img.height());
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // jpeg_set_defaults reads in_color_space, so it must come after it is set. It also resets
    // scan_info, so the scan script is attached after this call.
    jpeg_set_defaults(&cinfo);
    // Quality 100 keeps the two halves close to their colours, but JPEG stays lossy, so callers
    // compare with a tolerance of 40.
    jpeg_set_quality(&cinfo, 100, TRUE);
    // The script must live until compression ends, because cinfo.scan_info points into its
    // storage.
    std::vector<jpeg_scan_info> script;
    if (scans < 0)
        jpeg_simple_progression(&cinfo);
    if (scans > 0) {
        // Each entry is {components in scan, component indexes, Ss, Se, Ah, Al}. The first scan
        // carries the DC coefficient of all three components. Each later scan carries AC
        // coefficient k of one component, so scans = 40 gives 1 + 3 * 39 = 118 scans.
        script.push_back({3, {0, 1, 2, 0}, 0, 0, 0, 0});
        for (int k = 1; k < scans; ++k)
            for (int c = 0; c < 3; ++c)
                script.push_back({1, {c, 0, 0, 0}, k, k, 0, 0});
        cinfo.scan_info = script.data();
        cinfo.num_scans = int(script.size());
    }
    jpeg_start_compress(&cinfo, TRUE);
    // next_scanline goes up by one on each jpeg_write_scanlines call, so every row of img is
    // written once, from top to bottom.
    while (cinfo.next_scanline < cinfo.image_height) {
        // libjpeg's row type is not const, but it only reads input rows. constScanLine avoids
        // making the image detach a copy.
        JSAMPROW row = const_cast<uchar*>(img.constScanLine(int(cinfo.next_scanline)));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    // jpeg_finish_compress has already flushed into the file, so the file is closed only after
    // libjpeg's memory is freed.
    jpeg_destroy_compress(&cinfo);
    std::fclose(f);
}

// Writes exactly the given bytes; an empty vector gives an empty file.
void WriteBytes(const fs::path& path, const std::vector<char>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

// Reads the whole file as bytes. If the file cannot be opened, the stream iterator starts at its
// end and the vector is empty.
std::vector<char> ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Each process gets its own folder, named by its pid, so test runs in parallel never share files.
// The destructor removes the folder with everything written into it.
struct Pictures : ::testing::Test {
    fs::path dir;
    Pictures()
    {
        dir = fs::temp_directory_path() / ("scene3d_pictures_" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    ~Pictures() override { fs::remove_all(dir); }
    // The full path of a file in the test folder, as the std::string that LoadFromFile takes and
    // that the expected messages contain.
    std::string P(const char* name) const { return (dir / name).string(); }
};

// Checks for an image equal to TwoColourImage: size 8 x 4, a sample inside each half, and the
// RGBA8888 format a loaded picture has whatever the file held. Tolerance 0 suits the lossless
// bitmap.
void ExpectTwoColours(const TGLPicture& pic, int tolerance)
{
    // Stops before Image() is read when the picture is empty.
    ASSERT_FALSE(pic.Empty());
    EXPECT_EQ(pic.Width(), 8);
    EXPECT_EQ(pic.Height(), 4);
    const QColor left = pic.Image()->pixelColor(1, 2);
    const QColor right = pic.Image()->pixelColor(6, 1);
    EXPECT_NEAR(left.red(), 255, tolerance);
    EXPECT_NEAR(left.blue(), 0, tolerance);
    EXPECT_NEAR(right.red(), 0, tolerance);
    EXPECT_NEAR(right.blue(), 255, tolerance);
    EXPECT_EQ(pic.Image()->format(), QImage::Format_RGBA8888);
}

TEST_F(Pictures, LoadsBitmapsAndJpegsByExtension)
{
    ASSERT_TRUE(TwoColourImage().save(QString::fromStdString(P("wood.bmp")), "BMP"));
    WriteJpeg(TwoColourImage(), dir / "can.jpg");
    // The upper-case copy with .JPEG checks that the extension is matched without regard to case,
    // and that .jpeg counts like .jpg.
    fs::copy_file(dir / "can.jpg", dir / "CAN2.JPEG");

    TGLPicture bmp;
    bmp.LoadFromFile(P("wood.bmp"));
    ExpectTwoColours(bmp, 0);
    // FileName keeps the path exactly as it was given.
    EXPECT_EQ(bmp.FileName(), P("wood.bmp"));

    for (const char* name : {"can.jpg", "CAN2.JPEG"}) {
        TGLPicture jpg;
        jpg.LoadFromFile(P(name));
        ExpectTwoColours(jpg, 40);
    }
}

TEST_F(Pictures, MissingFileAndUnknownExtension)
{
    TGLPicture pic;
    try {
        pic.LoadFromFile(P("nothing.bmp"));
        FAIL();
    } catch (const ETexture& e) {
        // A file that cannot be opened raises ETexture, which the test keeps apart from the
        // EInvalidGraphic of a file that cannot be decoded.
        EXPECT_EQ(std::string(e.what()), "Could not open file: " + P("nothing.bmp"));
    }
    // A directory cannot be read as a picture either.
    fs::create_directories(dir / "folder.jpg");
    EXPECT_THROW(pic.LoadFromFile(P("folder.jpg")), ETexture);

    ASSERT_TRUE(TwoColourImage().save(QString::fromStdString(P("floor.png")), "PNG"));
    // noext has no extension at all, so its message shows nothing after the dot.
    WriteBytes(dir / "noext", {'x'});
    struct Case {
        const char* file;
        const char* message;
    };
    // The PNG is refused for its extension even though it is a valid picture that Qt wrote.
    for (const Case& c : {Case{"floor.png", "Unknown picture file extension (.png)"},
                          Case{"noext", "Unknown picture file extension (.)"}}) {
        try {
            pic.LoadFromFile(P(c.file));
            ADD_FAILURE() << c.file;
        } catch (const EInvalidGraphic& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
    // After all these failures the picture is still as empty as it was at the start.
    EXPECT_TRUE(pic.Empty());
}

TEST_F(Pictures, MalformedContentsRaiseAndKeepThePreviousImage)
{
    WriteJpeg(TwoColourImage(), dir / "good.jpg");
    const std::vector<char> good = ReadBytes(dir / "good.jpg");
    // More than 200 bytes makes both the half and the first 20 bytes true prefixes of a real file.
    ASSERT_GT(good.size(), 200u);

    WriteBytes(dir / "garbage.jpg", std::vector<char>(300, '\x5a'));
    WriteBytes(dir / "empty.jpeg", {});
    WriteBytes(dir / "truncated.jpg", std::vector<char>(good.begin(), good.begin() + long(good.size() / 2)));
    std::vector<char> header(good.begin(), good.begin() + 20);  // SOI and part of APP0 only
    WriteBytes(dir / "header.jpg", header);
    WriteBytes(dir / "garbage.bmp", std::vector<char>(300, '\x11'));
    // A BMP file header on its own: the magic, a stated size of 0x40 and a pixel offset of 0x36,
    // with no info header or pixels after it.
    std::vector<char> bmpHeaderOnly = {'B', 'M', 0x40, 0, 0, 0, 0, 0, 0, 0, 0x36, 0, 0, 0};
    WriteBytes(dir / "short.bmp", bmpHeaderOnly);

    TGLPicture pic;
    // A good image is loaded first, so that each refused file below can be checked to leave it and
    // its file name in place.
    pic.LoadFromFile(P("good.jpg"));
    for (const char* name : {"garbage.jpg", "empty.jpeg", "truncated.jpg", "header.jpg", "garbage.bmp", "short.bmp"}) {
        try {
            pic.LoadFromFile(P(name));
            ADD_FAILURE() << name << " was accepted";
        } catch (const EInvalidGraphic& e) {
            // Every message must contain the refused file's full path.
            EXPECT_NE(std::string(e.what()).find(P(name)), std::string::npos) << e.what();
        }
        ExpectTwoColours(pic, 40);
        EXPECT_EQ(pic.FileName(), P("good.jpg"));
    }
}

// The frame header's size (SOF0 or SOF2) replaced, the data left as it is.
std::vector<char> WithJpegSize(std::vector<char> bytes, unsigned width, unsigned height)
{
    // i + 9 < size keeps bytes[i + 8] inside the vector. After FF C0 or FF C2 come a two-byte
    // length and a one-byte precision, so bytes i+5 to i+8 are the height and then the width,
    // big-endian. Only the first such marker is changed.
    for (std::size_t i = 0; i + 9 < bytes.size(); ++i)
        if ((unsigned char)bytes[i] == 0xFF
            && ((unsigned char)bytes[i + 1] == 0xC0 || (unsigned char)bytes[i + 1] == 0xC2)) {
            // For example, 16384 is written as the two bytes 0x40 0x00.
            bytes[i + 5] = char(height >> 8);
            bytes[i + 6] = char(height);
            bytes[i + 7] = char(width >> 8);
            bytes[i + 8] = char(width);
            return bytes;
        }
    // If there is no frame header, the bytes come back unchanged and the test is marked as failed.
    ADD_FAILURE() << "no frame header";
    return bytes;
}

// A bitmap header (14 + 40 bytes, uncompressed) followed by `pixelBytes` bytes.
std::vector<char> Bitmap(std::int32_t width, std::int32_t height, int bits, std::size_t pixelBytes)
{
    // The 54 header bytes are a 14-byte file header and a 40-byte info header. Every byte starts
    // as 0x40, so the pixel bytes keep that value.
    std::vector<char> b(54 + pixelBytes, '\x40');
    const auto put32 = [&](std::size_t at, std::uint32_t v) {
        for (int k = 0; k < 4; ++k)
            b[at + k] = char(v >> (8 * k));
    };
    b[0] = 'B';
    b[1] = 'M';
    // The file size goes at offset 2 and the pixel offset 54 at offset 10, so the pixels follow
    // the header directly. Bytes 6 to 9 are reserved.
    put32(2, std::uint32_t(b.size()));
    put32(6, 0);
    put32(10, 54);
    // The info header gives its own size, 40, then the width and height. A negative height means
    // the rows are stored from the top down; it is written in two's complement.
    put32(14, 40);
    put32(18, std::uint32_t(width));
    put32(22, std::uint32_t(height));
    // Offset 26 holds planes = 1 in its low 16 bits and the bits per pixel in its high 16.
    put32(26, 1 | std::uint32_t(bits) << 16);
    // Compression 0 means uncompressed. The image size, resolutions and colour counts stay 0; with
    // 8 bits and 0 colours used, the palette has 256 entries of 4 bytes.
    put32(30, 0);
    put32(34, 0);
    put32(38, 0);
    put32(42, 0);
    put32(46, 0);
    put32(50, 0);
    return b;
}

// Files that claim more than they hold, or more than a texture may be: each is
// refused with its own reason, quickly and without allocating what it claims.
TEST_F(Pictures, OversizedAndShortPicturesAreRefused)
{
    WriteJpeg(TwoColourImage(), dir / "small.jpg");
    WriteJpeg(TwoColourImage(), dir / "progressive.jpg", -1);
    // Three genuine 8 x 4 files: a baseline one, one with libjpeg's own progression, and one with
    // the 118 scans that WriteJpeg's script makes from 40.
    WriteJpeg(TwoColourImage(), dir / "manyscans.jpg", 40);
    const std::vector<char> small = ReadBytes(dir / "small.jpg");
    const std::vector<char> progressive = ReadBytes(dir / "progressive.jpg");
    // Only the frame header's size changes. 16384 x 16384 is 268435456 pixels, sixteen times the
    // 16777216 of a texture, so the header alone refuses it.
    WriteBytes(dir / "huge.jpg", WithJpegSize(small, 16384, 16384));
    WriteBytes(dir / "hugeprogressive.jpg", WithJpegSize(progressive, 40000, 40000));
    // 4096 x 4096 is exactly 16777216, which is not more than a texture. It passes the size check
    // and fails only when the 8 x 4 data runs out.
    WriteBytes(dir / "claims4096.jpg", WithJpegSize(small, 4096, 4096));
    // 64 x 64 at 24 bits needs 64 rows of 192 bytes, 12288 in all; only 30 follow.
    WriteBytes(dir / "short.bmp", Bitmap(64, 64, 24, 30));
    // One byte short of 12288 with a top-down height, so the last row stored misses its last byte.
    WriteBytes(dir / "shortrow.bmp", Bitmap(64, -64, 24, 64 * 64 * 3 - 1));
    // 5000 x 5000 is 25000000 pixels. Only 100 pixel bytes follow, so the header's claim must be
    // refused before anything that size is allocated.
    WriteBytes(dir / "huge.bmp", Bitmap(5000, -5000, 24, 100));

    struct Case {
        const char* file;
        const char* fault;
    };
    const Case cases[] = {
        {"huge.jpg", "JPEG error in %: 16384 x 16384 pixels, more than the 16777216 of a texture"},
        {"hugeprogressive.jpg", "JPEG error in %: 40000 x 40000 pixels, more than the 16777216 of a texture"},
        {"claims4096.jpg", "JPEG error in %: Corrupt JPEG data: premature end of data segment"},
        {"manyscans.jpg", "JPEG error in %: more than 100 scans"},
        {"short.bmp", "Bitmap image is not valid: % (the pixel data is shorter than the header says)"},
        {"shortrow.bmp", "Bitmap image is not valid: % (the pixel data is shorter than the header says)"},
        {"huge.bmp", "Bitmap image is not valid: % (5000 x 5000 pixels, more than the 16777216 of a texture)"},
    };
    for (const Case& c : cases) {
        std::string want = c.fault;
        // Each expected message gets the file's full path in place of its %.
        want.replace(want.find('%'), 1, P(c.file));
        TGLPicture pic;
        try {
            pic.LoadFromFile(P(c.file));
            ADD_FAILURE() << c.file << " was accepted";
        } catch (const EInvalidGraphic& e) {
            EXPECT_EQ(std::string(e.what()), want);
        }
        // A refused file leaves a new picture empty.
        EXPECT_TRUE(pic.Empty());
    }
    // The same files whole still load.
    TGLPicture pic;
    pic.LoadFromFile(P("progressive.jpg"));
    ExpectTwoColours(pic, 40);
    WriteBytes(dir / "whole.bmp", Bitmap(64, 64, 24, 64 * 64 * 3));
    // LoadBitmapFile, called on its own, returns the QImage; a bitmap exactly as long as its
    // header says loads.
    EXPECT_EQ(LoadBitmapFile(P("whole.bmp")).size(), QSize(64, 64));
    WriteBytes(dir / "limit.bmp", Bitmap(4096, 1, 8, 4096 + 1024));  // with its palette
    // 4096 bytes of 8-bit pixels plus a 1024-byte palette. The picture is 4096 wide and 1 high,
    // within the pixel limit, and it comes back scaled to kMaxTextureEdge wide.
    EXPECT_EQ(LoadBitmapFile(P("limit.bmp")).size(), QSize(kMaxTextureEdge, 1));
}

// A picture larger than a texture needs is scaled down as it is decoded: its
// longer edge to kMaxTextureEdge, the other in proportion, never below 1.
TEST_F(Pictures, LargePicturesAreScaledToTheLargestEdge)
{
    // The wanted sizes below are worked out for an edge of 1024.
    ASSERT_EQ(kMaxTextureEdge, 1024);
    struct Case {
        const char* file;
        int width, height;
        int wantWidth, wantHeight;
    };
    // Worked out: 3000 x 2000 scales by 1024/3000, so 2000 gives 682.7, rounded to 683. 4096 x
    // 1000 gives 250. 60000 x 8 would give 0.14 and is raised to 1. Edges of exactly 1024 or less
    // stay as they are.
    const Case cases[] = {
        {"square.jpg", 4096, 4096, 1024, 1024}, {"wide.jpg", 4096, 1000, 1024, 250},
        {"photo.jpg", 3000, 2000, 1024, 683},   {"just.jpg", 1025, 1025, 1024, 1024},
        {"thin.jpg", 60000, 8, 1024, 1},        {"edge.jpg", 1024, 600, 1024, 600},
        {"tall.bmp", 512, 2048, 256, 1024},     {"edge.bmp", 700, 1024, 700, 1024},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const auto colour = [&](int x, int y) { return picturetest::Halves(x, y, c.width); };
        const std::string file = P(c.file);
        ASSERT_TRUE(std::string(c.file).ends_with(".bmp") ? picturetest::WriteBitmap(file, c.width, c.height, colour)
                                                          : picturetest::WriteJpeg(file, c.width, c.height, colour));
        TGLPicture pic;
        pic.LoadFromFile(file);
        ASSERT_EQ(pic.Width(), c.wantWidth);
        ASSERT_EQ(pic.Height(), c.wantHeight);
        EXPECT_EQ(pic.Image()->format(), QImage::Format_RGBA8888);
        // The checks expect red in the left half and blue in the right, sampled a quarter of the
        // width in from each side at half the height.
        const QColor left = pic.Image()->pixelColor(c.wantWidth / 4, c.wantHeight / 2);
        const QColor right = pic.Image()->pixelColor(3 * c.wantWidth / 4, c.wantHeight / 2);
        EXPECT_NEAR(left.red(), 255, 40);
        EXPECT_NEAR(left.blue(), 0, 40);
        EXPECT_NEAR(right.red(), 0, 40);
        EXPECT_NEAR(right.blue(), 255, 40);
    }
}

// Within the largest edge a picture holds exactly what libjpeg or Qt's bitmap
// reader makes of the file: the sample textures and two made here.
TEST_F(Pictures, PicturesWithinTheEdgeKeepEveryPixel)
{
    // A pattern that changes in every pixel, so any resampling or change of colour would make the
    // images differ.
    const auto pattern = [](int x, int y) { return qRgb((x * 7) & 255, (y * 3) & 255, (x ^ y) & 255); };
    ASSERT_TRUE(picturetest::WriteJpeg(P("full.jpg"), 1024, 768, pattern));
    ASSERT_TRUE(picturetest::WriteBitmap(P("full.bmp"), 1024, 300, pattern));
    // The sample textures ship with the sources. Each one, like the two files made here, must
    // match the reference decode pixel for pixel.
    const std::string samples = SourceDir() + "/data/arenas/";
    for (const std::string& file : {samples + "CanLabel.bmp", samples + "CanTop.jpg", samples + "Parquet.jpg",
                                    samples + "Stripes.bmp", samples + "Wallpaper.bmp", P("full.jpg"), P("full.bmp")}) {
        SCOPED_TRACE(file);
        const QImage want = file.ends_with(".bmp")
            ? QImage(QString::fromStdString(file), "BMP").convertToFormat(QImage::Format_RGBA8888)
            : picturetest::PlainJpegDecode(file);
        ASSERT_FALSE(want.isNull());
        TGLPicture pic;
        pic.LoadFromFile(file);
        ASSERT_FALSE(pic.Empty());
        EXPECT_TRUE(*pic.Image() == want);
    }
}

TEST_F(Pictures, TextureOnAMaterial)
{
    ASSERT_TRUE(TwoColourImage().save(QString::fromStdString(P("paper.bmp")), "BMP"));
    TGLPlane plane;
    // The texture is turned on before the image is loaded, and loading leaves it on.
    plane.Material.Texture.SetDisabled(false);
    plane.Material.Texture.Image.LoadFromFile(P("paper.bmp"));
    EXPECT_FALSE(plane.Material.Texture.Disabled());
    EXPECT_EQ(plane.Material.Texture.Image.Width(), 8);
    // A copy shares the decoded image.
    auto copy = plane.Clone();
    // Clone returns the base type; the cast reaches the copy's Material. Equal Image() pointers
    // show that the copy shares the decoded image.
    EXPECT_EQ(static_cast<TGLPlane&>(*copy).Material.Texture.Image.Image(), plane.Material.Texture.Image.Image());
}

}  // namespace

#include "scene3d/GLVideoRecorder.h"

namespace {

// Reads a little-endian 32-bit value from four bytes. The unsigned char casts stop bytes above
// 0x7F from filling the high bits through sign extension; for example, bytes 40 9C 00 00 give
// 40000.
std::uint32_t Le32(const std::vector<char>& b, std::size_t at)
{
    return std::uint32_t((unsigned char)b[at]) | std::uint32_t((unsigned char)b[at + 1]) << 8
        | std::uint32_t((unsigned char)b[at + 2]) << 16 | std::uint32_t((unsigned char)b[at + 3]) << 24;
}

TEST_F(Pictures, VideoRecorderWritesAPlayableMotionJpegFile)
{
    TGLVideoRecorder rec;
    rec.StartRecording(P("replay.avi"), 64, 48, 25);
    const QColor colours[3] = {QColor(255, 0, 0), QColor(0, 255, 0), QColor(0, 0, 255)};
    for (const QColor& c : colours) {
        // Frames of 128 x 96 are scaled down to the recording's 64 x 48 before they are written.
        QImage frame(128, 96, QImage::Format_RGB32);  // scaled down to 64 x 48
        frame.fill(c);
        rec.AddFrame(frame);
    }
    EXPECT_EQ(rec.FrameCount(), 3);
    rec.EndRecording();
    EXPECT_FALSE(rec.Recording());

    const std::vector<char> b = ReadBytes(dir / "replay.avi");
    ASSERT_GT(b.size(), 300u);
    EXPECT_EQ(std::string(b.data(), 4), "RIFF");
    // The RIFF size at offset 4 counts everything after its own eight bytes.
    EXPECT_EQ(Le32(b, 4), b.size() - 8);
    EXPECT_EQ(std::string(b.data() + 8, 4), "AVI ");
    // The main AVI header's data starts at 32, after RIFF, AVI, LIST, hdrl and avih with their
    // sizes. It holds microseconds per frame (1000000 / 25 = 40000) there, the total frames at 48,
    // and the width and height at 64 and 68.
    EXPECT_EQ(Le32(b, 32), 40000u);  // microseconds per frame at 25 per second
    EXPECT_EQ(Le32(b, 48), 3u);      // frames
    EXPECT_EQ(Le32(b, 64), 64u);
    EXPECT_EQ(Le32(b, 68), 48u);
    // The stream header's data starts at 108: its type and handler mark video in Motion JPEG. Its
    // length at 140 repeats the frame count.
    EXPECT_EQ(std::string(b.data() + 108, 4), "vids");
    EXPECT_EQ(std::string(b.data() + 112, 4), "MJPG");
    EXPECT_EQ(Le32(b, 140), 3u);

    // The movi list follows the header list; its frames are found through idx1.
    const std::size_t hdrlEnd = 20 + Le32(b, 16);
    // hdrlEnd is 20 plus hdrl's size read at 16, because that size counts from offset 20. The movi
    // LIST is expected right there, with nothing in between.
    ASSERT_EQ(std::string(b.data() + hdrlEnd, 4), "LIST");
    const std::size_t movi = hdrlEnd + 8;
    ASSERT_EQ(std::string(b.data() + movi, 4), "movi");
    // A LIST size counts from its fourcc, so movi plus that size lands on idx1.
    const std::size_t idx = movi + Le32(b, hdrlEnd + 4);
    ASSERT_EQ(std::string(b.data() + idx, 4), "idx1");
    // Three index entries of 16 bytes each make 48.
    ASSERT_EQ(Le32(b, idx + 4), 48u);
    for (int f = 0; f < 3; ++f) {
        // Each idx1 entry holds an id, flags, an offset and a size. The offset at +8 counts from
        // the movi fourcc, and each chunk is 00dc, compressed video of stream 0.
        const std::size_t entry = idx + 8 + 16 * std::size_t(f);
        const std::size_t chunk = movi + Le32(b, entry + 8);
        ASSERT_EQ(std::string(b.data() + chunk, 4), "00dc");
        const std::uint32_t size = Le32(b, chunk + 4);
        // The chunk's own size must match the size in its index entry.
        EXPECT_EQ(size, Le32(b, entry + 12));
        // The chunk's bytes are written out as a JPEG file and decoded with the program's loader.
        WriteBytes(dir / "frame.jpg",
                   std::vector<char>(b.begin() + long(chunk + 8), b.begin() + long(chunk + 8 + size)));
        const QImage img = LoadJpegFile(P("frame.jpg"));
        ASSERT_EQ(img.size(), QSize(64, 48));
        const QColor c = img.pixelColor(32, 24);
        EXPECT_NEAR(c.red(), colours[f].red(), 8);
        EXPECT_NEAR(c.green(), colours[f].green(), 8);
        EXPECT_NEAR(c.blue(), colours[f].blue(), 8);
    }

    TGLVideoRecorder bad;
    // A folder that does not exist makes StartRecording throw EFileError, and the recorder stays
    // idle.
    EXPECT_THROW(bad.StartRecording(P("no/such/folder/x.avi"), 64, 48), platform::EFileError);
    EXPECT_FALSE(bad.Recording());
}

// A step longer than a frame is shown by its picture again: the same frame,
// once more in the file.
TEST_F(Pictures, VideoRecorderRepeatsTheLastFrame)
{
    TGLVideoRecorder rec;
    rec.StartRecording(P("still.avi"), 32, 24, 25);
    QImage frame(32, 24, QImage::Format_RGB32);
    frame.fill(QColor(10, 200, 30));
    rec.AddFrame(frame);
    for (int i = 0; i < 4; ++i)
        rec.RepeatLastFrame();
    // One frame plus four repeats makes five, which both the main header and the stream header
    // report.
    EXPECT_EQ(rec.FrameCount(), 5);
    rec.EndRecording();
    const std::vector<char> b = ReadBytes(dir / "still.avi");
    ASSERT_GT(b.size(), 200u);
    EXPECT_EQ(Le32(b, 48), 5u);
    EXPECT_EQ(Le32(b, 140), 5u);
}

// A video that cannot be written says where and why, and leaves no unfinished
// file; one that reaches its largest size stays whole and playable.
TEST_F(Pictures, VideoRecorderFailuresNameThePathAndTheReason)
{
    QImage frame(64, 48, QImage::Format_RGB32);
    frame.fill(QColor(200, 20, 20));
    // Some containers have no /dev/full: writing through the link would only make a file there.
    const bool fullDevice = fs::is_character_file("/dev/full");
    if (fullDevice) {
        const std::string full = P("full.avi");
        // Through a link to /dev/full, every write that reaches the device fails with "No space
        // left on device".
        std::filesystem::create_symlink("/dev/full", full);
        TGLVideoRecorder rec;
        rec.StartRecording(full, 64, 48, 25);
        try {
            // Frames are added until a write fails; the failure must come within 100 frames.
            for (int i = 0; i < 100; ++i)
                rec.AddFrame(frame);
            FAIL() << "a full disk was not noticed";
        } catch (const platform::EFileError& e) {
            EXPECT_EQ(std::string(e.what()), "Could not write file: " + full + " (No space left on device)");
        }
        EXPECT_FALSE(rec.Recording());
        // After the failed write, the recording has stopped and the link itself is gone.
        // symlink_status looks at the link, not at /dev/full.
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(full)));
    }

    // A recorder limited to 20000 bytes; frames are repeated until one would pass that size.
    TGLVideoRecorder small(20000);  // bytes
    small.StartRecording(P("small.avi"), 64, 48, 25);
    small.AddFrame(frame);
    int frames = 1;
    try {
        for (; frames < 10000; ++frames)
            small.RepeatLastFrame();
        FAIL() << "the size was not bounded";
    } catch (const platform::EFileError& e) {
        EXPECT_NE(std::string(e.what()).find("small.avi (a video holds at most 20000 bytes)"), std::string::npos)
            << e.what();
    }
    // Reaching the limit throws but leaves the recording open. frames stops at the repeat that
    // threw, so FrameCount counts only the frames written.
    EXPECT_TRUE(small.Recording());
    EXPECT_EQ(small.FrameCount(), frames);
    small.EndRecording();
    const std::vector<char> b = ReadBytes(dir / "small.avi");
    // The finished file stays within the limit, and its RIFF size and frame count agree with what
    // was written.
    EXPECT_LE(b.size(), 20000u);
    EXPECT_EQ(Le32(b, 4), b.size() - 8);
    EXPECT_EQ(Le32(b, 48), std::uint32_t(frames));
    // The skip comes last so that the size check above still runs and counts.
    if (!fullDevice)
        GTEST_SKIP() << "no /dev/full device here: a full disk was not tried";
}

}  // namespace
