// What loading a picture allocates, seen through this program's own malloc:
// a large picture is never held at its full size, and an allocation that fails
// anywhere on the way is an error naming the file, never an empty picture.
// The sanitizers bring their own allocator, so there these tests skip.
#include "scene3d/GLErrors.h"
#include "scene3d/GLMaterial.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstddef>
#include <filesystem>

#include <unistd.h>

#include "tests/support/PictureFiles.h"

#if defined(__SANITIZE_ADDRESS__)
#define PICTURE_MEMORY_WATCHED 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer)
#define PICTURE_MEMORY_WATCHED 0
#endif
#endif
#ifndef PICTURE_MEMORY_WATCHED
#define PICTURE_MEMORY_WATCHED 1
#endif

namespace {

// Smaller blocks are bookkeeping; a picture's pixels or file are larger.
constexpr std::size_t kWatchedSize = 64 * 1024;

// The tests run on one thread; nothing else allocates while one is armed.
std::size_t Largest = 0;
int Countdown = 0;  // the how-manieth watched allocation fails; 0: none
bool Failed = false;

bool Watch(std::size_t size)
{
    if (size < kWatchedSize)
        return true;
    if (size > Largest)
        Largest = size;
    if (Countdown > 0 && --Countdown == 0) {
        Failed = true;
        errno = ENOMEM;
        return false;
    }
    return true;
}

}  // namespace

#if PICTURE_MEMORY_WATCHED
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);

void* malloc(std::size_t size) { return Watch(size) ? __libc_malloc(size) : nullptr; }

void* calloc(std::size_t count, std::size_t size)
{
    std::size_t bytes = 0;
    // An overflowing product is the C library's to refuse.
    if (!__builtin_mul_overflow(count, size, &bytes) && !Watch(bytes))
        return nullptr;
    return __libc_calloc(count, size);
}

void* realloc(void* block, std::size_t size) { return Watch(size) ? __libc_realloc(block, size) : nullptr; }
}
#endif

using namespace scene3d;
namespace fs = std::filesystem;

namespace {

struct PictureMemory : ::testing::Test {
    fs::path dir;
    PictureMemory()
    {
        dir = fs::temp_directory_path() / ("scene3d_picture_memory_" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    ~PictureMemory() override { fs::remove_all(dir); }
    void SetUp() override
    {
        if (!PICTURE_MEMORY_WATCHED)
            GTEST_SKIP() << "the sanitizers' allocator cannot be watched";
    }
    std::string P(const char* name) const { return (dir / name).string(); }
};

// libjpeg decodes a 4096 x 4096 picture at a quarter of its size: no block as
// large as the whole picture (48 MiB of RGB) is ever asked for, only the texture.
TEST_F(PictureMemory, ALargeJpegIsNeverHeldWhole)
{
    const std::string file = P("large.jpg");
    ASSERT_TRUE(picturetest::WriteJpeg(file, 4096, 4096, [](int x, int y) { return picturetest::Halves(x, y, 4096); }));
    Largest = 0;
    TGLPicture pic;
    pic.LoadFromFile(file);
    ASSERT_EQ(pic.Width(), 1024);
    EXPECT_LE(Largest, std::size_t(kMaxTextureEdge) * kMaxTextureEdge * 4);
}

// The first, second, ... large allocation of a load fails in turn: each time
// the load raises an error naming the picture and the picture stays empty,
// until a load that meets no failure holds the whole texture.
TEST_F(PictureMemory, EveryFailedAllocationIsAnError)
{
    struct Case {
        const char* file;
        int width, height;
        int wantWidth, wantHeight;
    };
    const Case cases[] = {
        {"scaled.jpg", 4096, 4096, 1024, 1024}, {"resampled.jpg", 1500, 1000, 1024, 683},
        {"plain.jpg", 800, 600, 800, 600},      {"scaled.bmp", 2048, 512, 1024, 256},
        {"plain.bmp", 800, 600, 800, 600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string file = P(c.file);
        const auto colour = [&](int x, int y) { return picturetest::Halves(x, y, c.width); };
        ASSERT_TRUE(std::string(c.file).ends_with(".bmp") ? picturetest::WriteBitmap(file, c.width, c.height, colour)
                                                          : picturetest::WriteJpeg(file, c.width, c.height, colour));
        int failures = 0;
        for (int k = 1; k <= 100; ++k) {
            TGLPicture pic;
            std::string message;
            Failed = false;
            Countdown = k;
            try {
                pic.LoadFromFile(file);
            } catch (const EInvalidGraphic& e) {
                message = e.what();
            }
            Countdown = 0;
            if (!Failed) {
                EXPECT_EQ(message, "");
                EXPECT_EQ(pic.Width(), c.wantWidth);
                EXPECT_EQ(pic.Height(), c.wantHeight);
                break;
            }
            ++failures;
            EXPECT_NE(message.find(file), std::string::npos) << "allocation " << k << ": \"" << message << "\"";
            EXPECT_TRUE(pic.Empty()) << "allocation " << k;
        }
        EXPECT_GE(failures, 2);
        EXPECT_LT(failures, 100);
    }
}

}  // namespace
