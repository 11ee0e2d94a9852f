#pragma once
// The real location scenes on a headless engine with an in-memory store. The
// content folder is a throw-away one that links the shipped story files, the
// map's list and the sounds, so a test can add a broken story file of its own beside them.
#include "engine/anim/Animator.h"
#include "engine/app/Engine.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/platform/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UiSystem.h"
#include "game/scenes/LocationScene.h"
#include "game/shell/AudioController.h"
#include "game/story/Story_level_script_handler.h"
#include "game/story/drad_drop_system_activate.h"
#include "tests/support/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

struct LocationFixture : wn::test::HeadlessEngineTest {
    std::filesystem::path contentDir;

    // The folder has to exist before the base class is built, because the base takes the
    // configuration that names it. Hence the delegation: the path is made first and handed on as
    // an argument.
    LocationFixture() : LocationFixture(makeContentDir()) {}
    // Bases are initialised before members, so config(dir) has read the path by the time it is
    // moved into contentDir.
    explicit LocationFixture(std::filesystem::path dir)
        : HeadlessEngineTest(config(dir)), contentDir(std::move(dir)) {}

    static std::filesystem::path makeContentDir() {
        std::string templ = (std::filesystem::temp_directory_path() / "wn-story-XXXXXX").string();
        EXPECT_NE(::mkdtemp(templ.data()), nullptr);
        std::filesystem::path root(templ), src = std::filesystem::path(WORDNEST_SOURCE_DIR) / "content";
        std::filesystem::create_directory(root / "story");
        std::filesystem::create_symlink(src / "story" / "decor1.json", root / "story" / "decor1.json");
        std::filesystem::create_directory_symlink(src / "sounds", root / "sounds");
        // The rooms take their names from the map's list.
        std::filesystem::create_symlink(src / "map.json", root / "map.json");
        return root;
    }
    static wn::EngineConfig config(const std::filesystem::path& content) {
        wn::EngineConfig c = wn::test::headlessConfig(5, 540, 960);
        c.contentDir = content;
        return c;
    }
    void SetUp() override {
        HeadlessEngineTest::SetUp();
        if (HasFatalFailure()) return;
        LocationScene::registerAll(engine);
    }
    void TearDown() override {
        HeadlessEngineTest::TearDown();
        std::filesystem::remove_all(contentDir);
    }

    Story_level_script_handler& open(const std::string& name = "decor1") {
        std::string why;
        EXPECT_TRUE(engine.scenes().loadSceneNow(name, &why)) << why;
        frames(3);
        auto* sh = engine.scenes().activeScene()->findObjectOfType<Story_level_script_handler>();
        EXPECT_NE(sh, nullptr);
        return *sh;
    }
    drad_drop_system_activate& dd() { return *drad_drop_system_activate::drag_drop_singleton; }
    void frames(int n) {
        for (int k = 0; k < n; ++k)
            engine.step(1.0 / 60.0);
    }
    void seconds(double s) { frames(int(s * 60 + 0.5)); }
    wn::PreferenceStore& prefs() { return engine.prefs(); }
    wn::Input& input() { return engine.input(); }
    wn::SceneObject* find(const std::string& path) { return engine.scenes().activeScene()->findPath(path); }
    bool active(const std::string& path) {
        wn::SceneObject* o = find(path);
        return o && o->activeInHierarchy();
    }
    wn::Vec2 screenOf(wn::SceneObject* obj) {
        wn::Vec2 at;
        EXPECT_NE(obj, nullptr);
        if (obj) {
            engine.ui().ensureLayout(*obj);
            EXPECT_TRUE(engine.ui().objectScreenCenter(*obj, at)) << obj->name();
        }
        return at;
    }
    void tapAt(wn::Vec2 at) {
        input().pointerMoveTo(at);
        input().pointerDownAt(at);
        frames(1);
        input().pointerUpAt(at);
        frames(1);
    }
    void tap(const std::string& path) {
        wn::SceneObject* o = find(path);
        ASSERT_NE(o, nullptr) << path;
        tapAt(screenOf(o));
    }
    // Drags the panel's picture to `offset` screen pixels from the drop target and lets go.
    void dropAt(wn::Vec2 offset) {
        wn::Vec2 from = screenOf(dd().draggable_pic.get()), to = screenOf(dd().drop_position.get()) + offset;
        input().pointerMoveTo(from);
        input().pointerDownAt(from);
        frames(1);
        for (int k = 1; k <= 8; ++k) {
            input().pointerMoveTo(wn::Vec2::lerp(from, to, float(k) / 8));
            frames(1);
        }
        input().pointerUpAt(to);
        frames(1);
    }
    // Taps next until the line box closes (at most n lines).
    // Next as a reader taps it: a line still typing is shown whole first, and
    // the tap that moves on comes after a pause.
    void readLine() {
        auto* sh = engine.scenes().activeScene()->findObjectOfType<Story_level_script_handler>();
        ASSERT_NE(sh, nullptr);
        if (sh->lineTyping()) tap("Overlay/DialoguePanel/Box/NextButton");
        seconds(Story_level_script_handler::kDoubleTapSeconds + 0.05);
        tap("Overlay/DialoguePanel/Box/NextButton");
    }
    void skipDialogue(int n = 8) {
        for (int k = 0; k < n && active("Overlay/DialoguePanel"); ++k)
            readLine();
    }
    // Marks the first `levels` levels of decor1 done, the room cleaned, and
    // gives `keys`; such a player has met the key introduction already.
    void played(int levels, int keys) {
        prefs().setString("once_in_life", "sds");
        prefs().setString("KeyIntroTut", "true");
        prefs().setString("cleanOncedecor1", "sds");
        for (int l = 1; l <= levels; ++l)
            prefs().setString("1" + std::to_string(l) + "decor1", "true");
        prefs().setInt("KeyCount", keys);
    }
    std::optional<SoundsNames::Sound> lastSfx() {
        AudioController* ac = AudioController::Instance;
        if (!ac || !ac->sfxSound || !ac->sfxSound->clip()) return std::nullopt;
        for (int n = 0; n < SoundsNames::count; ++n) {
            const SoundsInfo* e = ac->sFX.find(SoundsNames::Sound(n));
            if (e && e->clip == ac->sfxSound->clip()) return SoundsNames::Sound(n);
        }
        return std::nullopt;
    }
};
