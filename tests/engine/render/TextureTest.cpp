/*
 * Checks the texture cache and the texture generator against real pixels, using a small software
 * renderer and PNG files it writes itself. The fixture saves a red 16x8 screenshot to a temporary
 * folder, and the cache tests load that file by path or feed its bytes in under a key. Texture
 * handles are compared as pointers, so an equal pointer means the cached picture was reused
 * instead of made again. Log captures check what is reported on failure. The generator test needs
 * no fixture and probes single pixels of the images.
 */
#include "PixelTestSupport.h"
#include "engine/platform/Log.h"
#include "engine/render/TextureCache.h"
#include "engine/render/TextureGenerator.h"

#include <SDL_image.h>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace wn {
namespace {

class TextureCacheTest : public ::testing::Test {
  protected:
    void SetUp() override {
        log::setEchoToStderr(false);
        r = test::makeRenderer(32, 32);
        cache = std::make_unique<TextureCache>(*r);
        // The process id keeps test programs running at the same time out of each other's folder.
        // Tests within one process share the path, so TearDown has to empty it.
        dir = std::filesystem::temp_directory_path() / ("wn_texture_" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        // A 16x8 PNG: the renderer's own screenshot of a filled rectangle.
        auto shot = Renderer::createSoftware(16, 8);
        shot->beginFrame(test::kRed);
        pngPath = (dir / "red.png").string();
        ASSERT_TRUE(shot->savePng(pngPath));
    }
    void TearDown() override {
        cache.reset();
        std::filesystem::remove_all(dir);
    }
    std::vector<uint8_t> fileBytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // The cache is built on *r, so r is declared first: members are destroyed in reverse order,
    // and the cache must go before its renderer.
    std::unique_ptr<Renderer> r;
    std::unique_ptr<TextureCache> cache;
    std::filesystem::path dir;
    std::string pngPath;
};

TEST_F(TextureCacheTest, LoadsFilesOnceAndDrawsThem) {
    auto t = cache->load(pngPath);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->width(), 16);
    EXPECT_EQ(t->height(), 8);
    EXPECT_EQ(cache->load(pngPath), t);
    r->beginFrame(Color::black());
    // The 16x8 picture is stretched over the whole 32x32 target, so the centre pixel must be red,
    // not the black of the cleared frame.
    r->drawTexture(*t, {}, Rect{0, 0, 32, 32});
    EXPECT_TRUE(test::near(r->readPixel(16, 16), test::kRed));
}

TEST_F(TextureCacheTest, MissingFileIsReportedOnce) {
    log::Capture cap;
    EXPECT_EQ(cache->load((dir / "nope.png").string()), nullptr);
    EXPECT_EQ(cache->load((dir / "nope.png").string()), nullptr);
    EXPECT_EQ(cap.count("cannot load picture"), 1);
}

TEST_F(TextureCacheTest, DecodesBytesAndRefusesGarbage) {
    std::vector<uint8_t> bytes = fileBytes(pngPath);
    // The key ends in .jpg but the bytes are a PNG: decoding goes by content, and the key only
    // names the entry.
    auto t = cache->loadFromMemory("Ad0.jpg", bytes);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->width(), 16);

    log::Capture cap;
    std::vector<uint8_t> garbage{'<', 'h', 't', 'm', 'l', '>', 0, 1, 2, 3};
    EXPECT_EQ(cache->loadFromMemory("Ad1.jpg", garbage), nullptr);
    EXPECT_TRUE(cap.contains("Ad1.jpg is not a readable image"));
    EXPECT_EQ(cache->loadFromMemory("Ad2.jpg", {}), nullptr);
    // The first third keeps a valid PNG start but loses the rest, so a recognisable header alone
    // must not yield a texture.
    std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + bytes.size() / 3);
    EXPECT_EQ(cache->loadFromMemory("Ad3.jpg", cut), nullptr);

    // A fresh download under the same key replaces the picture; the old one stays valid for its holders.
    auto shot = Renderer::createSoftware(4, 4);
    shot->beginFrame(test::kBlue);
    std::string bluePath = (dir / "blue.png").string();
    ASSERT_TRUE(shot->savePng(bluePath));
    auto t2 = cache->loadFromMemory("Ad0.jpg", fileBytes(bluePath));
    ASSERT_NE(t2, nullptr);
    EXPECT_EQ(t2->width(), 4);
    EXPECT_EQ(t->width(), 16);
    EXPECT_TRUE(t->valid());
}

TEST_F(TextureCacheTest, GeneratedTexturesExistByNameAndTrimFreesUnused) {
    for (const char* name :
         {TextureCache::kSoftGlow, TextureCache::kRadialGradient, TextureCache::kRoundedTile}) {
        auto t = cache->generated(name);
        ASSERT_NE(t, nullptr) << name;
        EXPECT_GT(t->width(), 0);
        EXPECT_EQ(cache->generated(name), t);
    }
    log::Capture cap;
    EXPECT_EQ(cache->generated("plaid"), nullptr);
    EXPECT_TRUE(cap.contains("no generated texture named plaid"));

    int made = 0;
    // Counts how often the factory really runs; the second generate() under the same name must be
    // answered from the cache.
    auto make = [&] {
        ++made;
        return TextureGenerator::softGlow(8);
    };
    auto kept = cache->generate("tiny_glow", make);
    cache->generate("tiny_glow", make);
    EXPECT_EQ(made, 1);
    size_t before = cache->size();
    cache->trim(); // only tiny_glow is still held outside the cache
    EXPECT_EQ(cache->size(), 1u);
    EXPECT_LT(cache->size(), before);
    EXPECT_EQ(cache->generate("tiny_glow", make), kept);
}

TEST(TextureGeneratorTest, ShapesHaveTheirLook) {
    PixelImage glow = TextureGenerator::softGlow(32);
    EXPECT_GT(glow.at(16, 16)[3], 240);
    EXPECT_EQ(glow.at(0, 0)[3], 0);
    // Both points lie right of the centre at x=16: 24 is 8 pixels out and 20 only 4, so alpha must
    // be lower at 24.
    EXPECT_LT(glow.at(24, 16)[3], glow.at(20, 16)[3]); // falls off outwards

    PixelImage grad = TextureGenerator::radialGradient(32, test::kRed, test::kBlue);
    EXPECT_GT(grad.at(16, 16)[0], 230);
    EXPECT_GT(grad.at(0, 16)[2], 230);

    PixelImage tile = TextureGenerator::roundedTile(64, 64, 16, Color{0.6f, 0.6f, 0.6f, 1}, Color::white());
    EXPECT_EQ(tile.at(0, 0)[3], 0); // rounded corner
    EXPECT_EQ(tile.at(32, 32)[3], 255);
    // Row 3 is near the top and row 62 near the bottom, as y runs downwards; both are compared
    // with the face colour at the centre.
    EXPECT_GT(tile.at(32, 3)[0], tile.at(32, 32)[0]);  // lit top
    EXPECT_LT(tile.at(32, 62)[0], tile.at(32, 32)[0]); // darker lip

    // The distance is signed: negative inside, zero on the edge, positive outside. Point (1,1)
    // lies in the square but beyond the corner arc: from the arc's centre (16,16) it is about 21.2
    // away, 5.2 more than the radius.
    EXPECT_LT(TextureGenerator::roundedRectDistance({32, 32}, {64, 64}, 16), 0);
    EXPECT_NEAR(TextureGenerator::roundedRectDistance({32, 0}, {64, 64}, 16), 0, 1e-4);
    EXPECT_GT(TextureGenerator::roundedRectDistance({1, 1}, {64, 64}, 16), 0);
}

} // namespace
} // namespace wn
