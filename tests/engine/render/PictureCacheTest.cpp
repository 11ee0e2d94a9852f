// Generated pictures kept between runs: a second run reads instead of painting,
// and a damaged or foreign file is painted afresh.
#include "engine/render/PictureCache.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/platform/Log.h"

#include <cstdlib>
#include <fstream>

namespace wn {
namespace {

struct TempFolder {
    std::filesystem::path path;
    TempFolder() {
        std::string t = (std::filesystem::temp_directory_path() / "wn-pics-XXXXXX").string();
        // mkdtemp rewrites the trailing X characters in place, so it needs the writable buffer of
        // a named string; the folder exists once it returns.
        path = ::mkdtemp(t.data());
    }
    ~TempFolder() { std::filesystem::remove_all(path); }
};

// Colour follows position, so a shifted or swapped pixel changes the bytes: (0,0) is 0, 0, 200, 0
// and (1,0) is 7, 0, 200, 255. Clear pixels keep their blue, so comparing bytes also covers colour
// under zero alpha.
PixelImage checker(int size) {
    PixelImage img(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            uint8_t* p = img.at(x, y);
            p[0] = uint8_t(x * 7);
            p[1] = uint8_t(y * 5);
            p[2] = 200;
            p[3] = (x + y) % 2 ? 255 : 0;
        }
    return img;
}

TEST(PictureCache, SecondRunReadsWhatTheFirstPainted) {
    TempFolder dir;
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0);
    int painted = 0;
    auto make = [&] {
        ++painted;
        return checker(16);
    };
    // Each pass builds its own renderer and texture cache, so only the folder on disk can carry
    // the picture from the first pass to the second.
    for (int run = 0; run < 2; ++run) {
        auto r = Renderer::createSoftware(32, 32);
        ASSERT_TRUE(r);
        TextureCache textures(*r);
        textures.setDiskCache(dir.path / "pictures");
        auto t = textures.generate("icon", "icon 16 r1", make);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->width(), 16);
    }
    EXPECT_EQ(painted, 1);
    SDL_Quit();
}

TEST(PictureCache, DamagedShortOrForeignFilesArePaintedAgain) {
    TempFolder dir;
    PictureCache cache(dir.path);
    const PixelImage img = checker(8);
    ASSERT_TRUE(cache.store("tile 8 r1", img));
    auto back = cache.load("tile 8 r1");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->rgba, img.rgba);
    EXPECT_FALSE(cache.load("tile 8 r2")) << "another recipe";
    const auto file = cache.fileFor("tile 8 r1");
    const auto size = std::filesystem::file_size(file);
    {
        // Opening for reading as well as writing keeps the contents, where writing alone would
        // truncate the file. One byte is replaced and the length stays the same, so the refusal
        // cannot come from the size. The block closes the stream, which flushes the byte before
        // the load below.
        std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(std::streamoff(size - 3));
        f.put('\x5a');
    }
    EXPECT_FALSE(cache.load("tile 8 r1")) << "a changed pixel";
    std::filesystem::resize_file(file, size / 2);
    EXPECT_FALSE(cache.load("tile 8 r1")) << "a cut file";
    // Storing again over the cut file must succeed and make the same recipe readable.
    ASSERT_TRUE(cache.store("tile 8 r1", img));
    EXPECT_TRUE(cache.load("tile 8 r1"));
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".tmp"));
}

TEST(PictureCache, AnUnwritableFolderIsSaidOnceAndPicturesStillCome) {
    TempFolder dir;
    // A file where the folder should be: no permission bits to lean on, so it
    // holds for root as well.
    const auto blocked = dir.path / "pictures";
    // The temporary stream closes at the end of this statement, so the file is in place before the
    // cache is pointed at it.
    std::ofstream(blocked) << "not a folder";
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0);
    {
        // The inner block destroys the texture cache, then the renderer, before SDL shuts down.
        auto r = Renderer::createSoftware(32, 32);
        ASSERT_TRUE(r);
        TextureCache textures(*r);
        textures.setDiskCache(blocked);
        log::setEchoToStderr(false);
        log::Capture cap;
        // Four different names and recipes, so no request can be answered by an earlier picture.
        for (int size : {4, 8, 12, 16}) {
            auto t = textures.generate("icon" + std::to_string(size), "icon " + std::to_string(size) + " r1",
                                       [size] { return checker(size); });
            ASSERT_TRUE(t);
            EXPECT_EQ(t->width(), size);
        }
        log::setEchoToStderr(true);
        // Newlines stand for logged lines: four pictures, one complaint. The capture starts after
        // the folder is set, so that line has to come from generating.
        EXPECT_EQ(cap.count("\n"), 1) << cap.all();
        EXPECT_TRUE(cap.contains(blocked.string())) << cap.all();
        EXPECT_TRUE(cap.contains("pictures are painted in memory instead")) << cap.all();
    }
    SDL_Quit();
}

} // namespace
} // namespace wn
