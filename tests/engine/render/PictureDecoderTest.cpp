// Downloaded pictures decoded on the worker and reduced to the size they are
// shown at: the sizes, the averaging, the budget, the refusals, and requests
// that are dropped before their picture is back.
#include "engine/render/PictureDecoder.h"
#include "engine/platform/Log.h"
#include "tests/support/EncodedPictures.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace wn {
namespace {

// Left half red, right half blue.
PixelImage halves(int w, int h) {
    PixelImage img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = img.at(x, y);
            p[0] = x < w / 2 ? 255 : 0;
            p[2] = x < w / 2 ? 0 : 255;
            p[3] = 255;
        }
    return img;
}

// Waits (with a generous bound, for a loaded machine) until the worker answers.
bool waitReady(const PictureDecoder::Pending& p) {
    for (int i = 0; i < 20000 && !p.ready(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return p.ready();
}

TEST(PictureDecoder, FitsThePictureInsideTheLimitsKeepingItsProportions) {
    struct Case {
        int w, h, maxW, maxH;
        int wantW, wantH;
    };
    const Case cases[] = {
        {4096, 4096, 215, 322, 215, 215}, // the framed holder at 270 x 480: width decides
        {720, 1280, 200, 330, 186, 330},  // height decides
        {600, 900, 860, 1290, 600, 900},  // already smaller: kept, never enlarged
        {100, 50, 0, 0, 100, 50},         // no limits
        {4000, 10, 100, 100, 100, 1},     // a thin strip keeps at least one pixel
        {10, 4000, 0, 100, 1, 100},       // only one side limited
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        PictureDecoder::Limits l;
        l.maxWidth = c.maxW;
        l.maxHeight = c.maxH;
        EXPECT_EQ(PictureDecoder::fittedSize(c.w, c.h, l), (std::pair{c.wantW, c.wantH}));
    }
}

TEST(PictureDecoder, ShrinkAveragesWeightedByAlpha) {
    PixelImage src(2, 2);
    const std::uint8_t px[4][4] = {{255, 0, 0, 255}, {0, 0, 255, 255}, {0, 255, 0, 0}, {0, 255, 0, 0}};
    for (int i = 0; i < 4; ++i)
        std::copy(px[i], px[i] + 4, src.at(i % 2, i / 2));
    PixelImage one = PictureDecoder::shrink(src, 1, 1);
    ASSERT_EQ(one.width, 1);
    ASSERT_EQ(one.height, 1);
    // The transparent green lends no colour; alpha is the plain mean.
    EXPECT_EQ(one.at(0, 0)[0], 128);
    EXPECT_EQ(one.at(0, 0)[1], 0);
    EXPECT_EQ(one.at(0, 0)[2], 128);
    EXPECT_EQ(one.at(0, 0)[3], 128);
    // Odd factors: every source row and column lands in exactly one target pixel.
    PixelImage wide = PictureDecoder::shrink(halves(301, 7), 3, 2);
    EXPECT_EQ(wide.at(0, 0)[0], 255);
    EXPECT_EQ(wide.at(2, 1)[2], 255);
    EXPECT_EQ(wide.at(2, 1)[3], 255);
}

TEST(PictureDecoder, DecodesReducesAndRefuses) {
    log::setEchoToStderr(false);
    const std::vector<std::uint8_t> png = test::encodePicture(halves(400, 200), "PNG");
    const std::vector<std::uint8_t> jpg = test::encodePicture(halves(300, 600), "JPG");
    ASSERT_FALSE(png.empty());
    ASSERT_FALSE(jpg.empty());
    struct Case {
        const char* name;
        const std::vector<std::uint8_t>* bytes;
        const char* format;
        PictureDecoder::Limits limits;
        int wantW, wantH; // 0: refused
    };
    const std::vector<std::uint8_t> garbage(64, 0x42);
    const Case cases[] = {
        {"PNG reduced to fit", &png, "PNG", {100, 100, 0}, 100, 50},
        {"JPEG smaller than its holder keeps its size", &jpg, "JPG", {1000, 1000, 0}, 300, 600},
        {"JPEG reduced by its height", &jpg, "JPG", {1000, 60, 0}, 30, 60},
        {"over the pixel budget", &png, "PNG", {0, 0, 400 * 200 - 1}, 0, 0},
        {"just within the budget", &png, "PNG", {0, 0, 400 * 200}, 400, 200},
        {"PNG bytes handed to the JPEG decoder", &png, "JPG", {}, 0, 0},
        {"unknown format", &png, "TGA", {}, 0, 0},
        {"garbage", &garbage, "PNG", {}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PictureDecoder::Result r = PictureDecoder::decode(*c.bytes, c.format, c.limits);
        if (c.wantW == 0) {
            EXPECT_FALSE(r.image);
            EXPECT_FALSE(r.error.empty());
            continue;
        }
        ASSERT_TRUE(r.image) << r.error;
        EXPECT_EQ(r.image->width, c.wantW);
        EXPECT_EQ(r.image->height, c.wantH);
        EXPECT_EQ(r.image->rgba.size(), size_t(c.wantW) * size_t(c.wantH) * 4);
        // Red stays on the left, blue on the right, whatever the reduction.
        EXPECT_GT(r.image->at(0, 0)[0], 200);
        EXPECT_GT(r.image->at(c.wantW - 1, c.wantH - 1)[2], 200);
    }
}

TEST(PictureDecoder, DecodesOnItsWorkerAndWakesTheLoop) {
    const std::vector<std::uint8_t> png = test::encodePicture(halves(800, 400), "PNG");
    PictureDecoder decoder;
    std::atomic<int> wakes{0};
    PictureDecoder::Pending p = decoder.submit(png, "PNG", {200, 200, 0}, [&] { ++wakes; });
    ASSERT_TRUE(p.valid());
    ASSERT_TRUE(waitReady(p));
    PictureDecoder::Result r = p.take();
    EXPECT_FALSE(p.valid());
    EXPECT_NE(r.decodedOn, std::this_thread::get_id());
    ASSERT_TRUE(r.image) << r.error;
    EXPECT_EQ(r.image->width, 200);
    EXPECT_EQ(r.image->height, 100);
    EXPECT_EQ(wakes.load(), 1);
}

// Requests dropped before their turn, replaced ones, and the decoder itself
// going with work still queued: the worker skips what nobody waits for, and
// nothing crashes or leaks (the sanitiser build checks the latter).
TEST(PictureDecoder, DroppedRequestsAreSkipped) {
    const std::vector<std::uint8_t> jpg = test::encodePicture(test::bandedPicture(600, 600, true), "JPG");
    std::atomic<int> wakes{0};
    std::atomic<bool> open{false};
    PictureDecoder::Pending left;
    {
        PictureDecoder decoder;
        // The first answer holds the worker (its wake-up runs there) until the others are queued.
        PictureDecoder::Pending first = decoder.submit(jpg, "JPG", {64, 64, 0}, [&] {
            ++wakes;
            while (!open.load())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        });
        for (int i = 0; i < 4; ++i)
            decoder.submit(jpg, "JPG", {64, 64, 0}, [&] { ++wakes; });
        PictureDecoder::Pending replaced = decoder.submit(jpg, "JPG", {64, 64, 0}, [&] { ++wakes; });
        replaced = decoder.submit(jpg, "JPG", {32, 32, 0}, [&] { ++wakes; });
        open = true;
        ASSERT_TRUE(waitReady(replaced));
        ASSERT_TRUE(first.ready());
        EXPECT_EQ(replaced.take().image->width, 32);
        EXPECT_EQ(first.take().image->width, 64);
        EXPECT_EQ(wakes.load(), 2);
        for (int i = 0; i < 3; ++i)
            left = decoder.submit(jpg, "JPG", {64, 64, 0});
        // The decoder goes first: its destructor ends the worker with work queued.
    }
    EXPECT_LE(wakes.load(), 2);
}

} // namespace
} // namespace wn
