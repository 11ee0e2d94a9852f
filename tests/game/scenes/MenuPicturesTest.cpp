// The home screen's painted pictures across starts: a later start reads them
// from the data folder's cache instead of painting, a picture is painted only
// when a screen shows it, and a changed drawing or a damaged file is painted
// again.
#include "engine/app/Engine.h"
#include "engine/platform/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "game/scenes/Illustration.h"
#include "game/scenes/MenuArt.h"
#include "game/scenes/MenuScene.h"
#include "tests/support/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct TempFolder {
    fs::path path;
    TempFolder() {
        std::string t = (fs::temp_directory_path() / "wn-menupics-XXXXXX").string();
        path = ::mkdtemp(t.data());
    }
    ~TempFolder() { fs::remove_all(path); }
};

// One start of the game on the home screen, its pictures kept in `pictures`.
struct Start {
    wn::Engine engine{wn::test::headlessConfig(5, 270, 480, false)};

    explicit Start(const fs::path& pictures) {
        std::string why;
        EXPECT_TRUE(engine.init(&why)) << why;
        engine.context().textures->setDiskCache(pictures);
        // A start after the first: consent given, the opening story seen.
        engine.prefs().setString("story_at_game_start", "ss");
        engine.scenes().registerScene(MenuScene::kName, MenuScene::build);
        EXPECT_TRUE(engine.scenes().loadSceneNow(MenuScene::kName, &why)) << why;
        frames(3);
    }
    ~Start() { engine.shutdown(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.step(1.0 / 60.0);
    }
    int painted() { return engine.context().textures->paintedCount(); }
    wn::TextureCache& textures() { return *engine.context().textures; }
};

std::vector<fs::path> cacheFiles(const fs::path& folder) {
    std::vector<fs::path> files;
    if (fs::exists(folder))
        for (const auto& e : fs::directory_iterator(folder))
            files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

struct MenuPictures : ::testing::Test {
    TempFolder dir;
    fs::path pictures() const { return dir.path / "pictures"; }
    void SetUp() override { wn::log::setEchoToStderr(false); }
    void TearDown() override { wn::log::setEchoToStderr(true); }
};

TEST_F(MenuPictures, ALaterStartPaintsNothing) {
    int first = 0;
    {
        Start s(pictures());
        first = s.painted();
    }
    ASSERT_GT(first, 0) << "the home screen shows painted pictures";
    ASSERT_EQ(int(cacheFiles(pictures()).size()), first) << "each painted picture is kept";
    Start again(pictures());
    EXPECT_EQ(again.painted(), 0);
}

TEST_F(MenuPictures, PicturesOfHiddenScreensWaitUntilShown) {
    Start s(pictures());
    const int home = s.painted();
    // The home screen shows one of the opening story's pages; the location
    // cards and the other pages are not on it.
    const std::vector<std::string> hidden = {MenuArt::textureName("lounge"), MenuArt::textureName("garden"),
                                             MenuArt::storyTexture(1), MenuArt::storyTexture(2)};
    EXPECT_EQ(int(cacheFiles(pictures()).size()), home);
    for (const std::string& name : hidden) {
        auto t = s.textures().generated(name);
        ASSERT_TRUE(t) << name << " is described and made on request";
        EXPECT_GT(t->width(), 0) << name;
    }
    EXPECT_EQ(s.painted(), home + int(hidden.size())) << "each hidden picture was painted only now";
}

TEST_F(MenuPictures, AChangedRecipeIsPaintedAgain) {
    const std::string name = MenuArt::textureName("lounge");
    {
        Start s(pictures());
        ASSERT_TRUE(s.textures().generated(name));
    }
    Start again(pictures());
    ASSERT_EQ(again.painted(), 0);
    // Another drawing under the same name, as an edited picture would be.
    Illustration edited({1, 0, 0, 1}, {0, 0, 1, 1});
    edited.circle(0.5f, 0.5f, 0.2f, {1, 1, 1, 1});
    again.textures().define(name, edited.recipe(name, 64, 64), [edited] { return edited.paint(64, 64); });
    auto t = again.textures().generated(name);
    ASSERT_TRUE(t);
    EXPECT_EQ(again.painted(), 1);
    EXPECT_EQ(t->width(), 64);
}

TEST_F(MenuPictures, ADamagedFileIsPaintedAgainWithOneLine) {
    int first = 0;
    {
        Start s(pictures());
        first = s.painted();
    }
    std::vector<fs::path> files = cacheFiles(pictures());
    ASSERT_EQ(int(files.size()), first);
    const fs::path damaged = files.front();
    {
        std::fstream f(damaged, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(std::streamoff(fs::file_size(damaged) - 5));
        f.put('\x5a').put('\x17');
    }
    wn::log::Capture cap;
    {
        Start again(pictures());
        EXPECT_EQ(again.painted(), 1);
    }
    EXPECT_EQ(cap.count("Picture cache:"), 1) << cap.all();
    EXPECT_TRUE(cap.contains(damaged.string() + " is unusable")) << cap.all();
    Start third(pictures());
    EXPECT_EQ(third.painted(), 0) << "the repainted picture replaced the damaged file";
}

// What an illustration's recipe answers to: the same drawing keeps its key,
// any change in what decides its pixels gives another.
TEST(IllustrationRecipe, ChangesWithEverythingThatDecidesThePixels) {
    auto base = [] {
        Illustration il({0.2f, 0.4f, 0.8f, 1}, {0.9f, 0.8f, 0.6f, 1});
        il.rect(0.1f, 0.5f, 0.8f, 0.4f, {0.5f, 0.3f, 0.2f, 1});
        il.circle(0.7f, 0.2f, 0.1f, {1, 0.9f, 0.3f, 1});
        return il;
    };
    const std::string ref = base().recipe("card", 64, 32);
    EXPECT_EQ(base().recipe("card", 64, 32), ref);
    struct Case {
        const char* what;
        std::string recipe;
    };
    Illustration moved({0.2f, 0.4f, 0.8f, 1}, {0.9f, 0.8f, 0.6f, 1});
    moved.rect(0.1f, 0.5f, 0.8f, 0.4f, {0.5f, 0.3f, 0.2f, 1});
    moved.circle(0.7f, 0.25f, 0.1f, {1, 0.9f, 0.3f, 1});
    Illustration recoloured({0.2f, 0.4f, 0.8f, 1}, {0.9f, 0.8f, 0.6f, 1});
    recoloured.rect(0.1f, 0.5f, 0.8f, 0.4f, {0.5f, 0.3f, 0.25f, 1});
    recoloured.circle(0.7f, 0.2f, 0.1f, {1, 0.9f, 0.3f, 1});
    Illustration otherSky({0.2f, 0.4f, 0.7f, 1}, {0.9f, 0.8f, 0.6f, 1});
    otherSky.rect(0.1f, 0.5f, 0.8f, 0.4f, {0.5f, 0.3f, 0.2f, 1});
    otherSky.circle(0.7f, 0.2f, 0.1f, {1, 0.9f, 0.3f, 1});
    Illustration extra = base();
    extra.line({0, 0}, {1, 1}, 0.01f, {0, 0, 0, 0.5f});
    // The same corners as a polygon and as a rounded box with no radius draw alike
    // but are different shapes to the painter.
    Illustration otherKind({0.2f, 0.4f, 0.8f, 1}, {0.9f, 0.8f, 0.6f, 1});
    otherKind.rounded(0.1f, 0.5f, 0.8f, 0.4f, 0, {0.5f, 0.3f, 0.2f, 1});
    otherKind.circle(0.7f, 0.2f, 0.1f, {1, 0.9f, 0.3f, 1});
    const Case cases[] = {
        {"a shape moved", moved.recipe("card", 64, 32)},
        {"a shape recoloured", recoloured.recipe("card", 64, 32)},
        {"another sky", otherSky.recipe("card", 64, 32)},
        {"a shape added", extra.recipe("card", 64, 32)},
        {"another kind of shape", otherKind.recipe("card", 64, 32)},
        {"another size", base().recipe("card", 64, 64)},
        {"another name", base().recipe("page", 64, 32)},
    };
    for (const Case& c : cases)
        EXPECT_NE(c.recipe, ref) << c.what;
}

} // namespace
