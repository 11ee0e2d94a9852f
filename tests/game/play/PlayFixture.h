#pragma once
// The real "Level" scene on a headless engine with an in-memory store and a
// throw-away content folder holding a small catalogue, driven through the
// real pointer and keyboard input.
#include "engine/anim/Animator.h"
#include "engine/app/Engine.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/platform/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UiSystem.h"
#include "game/levels/LevelsParser.h"
#include "game/play/FingerControls.h"
#include "game/play/GameplayManager.h"
#include "game/play/GlobalVariables.h"
#include "game/play/OfferedLetter.h"
#include "game/play/TargetWord.h"
#include "game/scenes/LevelScene.h"
#include "game/shell/AudioController.h"
#include "tests/support/HeadlessEngine.h"

#include <optional>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// Pack 0, world 0: 0 three words (one column), 1 five words (two columns and a
// filler row), 2 four words, 3 a bonus level (two offered letters and one
// bonus letter, one solved word). World 1 has one level.
inline const char* kPlayCatalogue = R"(<xml>
  <category name="Test">
    <world title="One" maxletters="4">
      <level bonus="no"><letters>t,a,e</letters><words>ate,eat,tea</words><additional_words>eta</additional_words><solved_words>tae</solved_words></level>
      <level bonus="no"><letters>s,t,o,p</letters><words>top,pot,opt,stop,spot</words><additional_words>pots</additional_words><solved_words></solved_words></level>
      <level bonus="no"><letters>n,o,w,s</letters><words>now,own,won,snow</words><additional_words></additional_words><solved_words></solved_words></level>
      <level bonus="yes"><letters>c,a</letters><words>car,arc</words><additional_words></additional_words><solved_words>ac</solved_words><additional_letters>r</additional_letters></level>
    </world>
    <world title="Two" maxletters="3">
      <level bonus="no"><letters>d,o,g</letters><words>dog,god</words><additional_words></additional_words><solved_words></solved_words></level>
    </world>
  </category>
</xml>
)";

struct PlayFixture : wn::test::HeadlessEngineTest {
    std::filesystem::path contentDir;

    PlayFixture() : PlayFixture(makeContentDir()) {}
    // A window of another shape, in pixels.
    PlayFixture(int width, int height) : PlayFixture(makeContentDir(), width, height) {}
    explicit PlayFixture(std::filesystem::path dir, int width = 270, int height = 480)
        : HeadlessEngineTest(config(dir, width, height)), contentDir(std::move(dir)) {}

    static std::filesystem::path makeContentDir() {
        std::string templ = (std::filesystem::temp_directory_path() / "wn-play-XXXXXX").string();
        EXPECT_NE(::mkdtemp(templ.data()), nullptr);
        std::filesystem::create_directories(std::filesystem::path(templ) / "levels");
        std::ofstream(std::filesystem::path(templ) / "levels" / "WordSearch.xml") << kPlayCatalogue;
        std::ofstream(std::filesystem::path(templ) / "levels" / "WordSearch 2.xml") << kPlayCatalogue;
        // The shipped sound tables, so the effects a judgement plays can be told apart.
        std::filesystem::create_directory_symlink(std::filesystem::path(WORDNEST_SOURCE_DIR) / "content" /
                                                      "sounds",
                                                  std::filesystem::path(templ) / "sounds");
        return templ;
    }
    static wn::EngineConfig config(const std::filesystem::path& content, int width, int height) {
        wn::EngineConfig c = wn::test::headlessConfig(11, width, height);
        c.contentDir = content;
        return c;
    }
    void SetUp() override {
        // The statics belong to the process; every test starts as a fresh run.
        GameplayManager::gameFinished = false;
        LevelLists::isBonus = false;
        RunFlags::playLoadingDepartAtTheBegining = false;
        RunFlags::backFromGameplay = false;
        LevelsParser::clearStartedFromSelection();
        HeadlessEngineTest::SetUp();
        if (HasFatalFailure()) return;
        engine.scenes().registerScene(LevelScene::kName, LevelScene::build);
    }
    void TearDown() override {
        HeadlessEngineTest::TearDown();
        std::filesystem::remove_all(contentDir);
    }

    // Opens the level at `index` of the first world, past the first-time tutorial.
    GameplayManager& open(int index) {
        prefs().setString("tutpopupShown", "true");
        prefs().setInt("LastUnlockedLevel", index);
        std::string why;
        EXPECT_TRUE(engine.scenes().loadSceneNow(LevelScene::kName, &why)) << why;
        frames(3);
        EXPECT_NE(GameplayManager::gameplayManager, nullptr);
        return *GameplayManager::gameplayManager;
    }
    void frames(int n) {
        for (int k = 0; k < n; ++k)
            engine.step(1.0 / 60.0);
    }
    void seconds(double s) { frames(int(s * 60 + 0.5)); }
    wn::PreferenceStore& prefs() { return engine.prefs(); }
    wn::Input& input() { return engine.input(); }
    // A tap through the real pointer path at the object's centre.
    void tap(wn::SceneObject* obj) {
        ASSERT_NE(obj, nullptr);
        wn::Vec2 at;
        ASSERT_TRUE(engine.ui().objectScreenCenter(*obj, at)) << obj->name();
        input().pointerMoveTo(at);
        input().pointerDownAt(at);
        frames(1);
        input().pointerUpAt(at);
        frames(1);
    }
    wn::SceneObject* find(const std::string& path) { return engine.scenes().activeScene()->findPath(path); }
    FingerControls& finger() {
        return *engine.scenes().activeScene()->findObjectOfType<FingerControls>(true);
    }
    std::string stripState() {
        return find("Canvas/Strip/SelectedLetters")->getComponent<wn::Animator>()->currentStateName();
    }

    // The offered letters in circle order.
    std::vector<OfferedLetter*> offered() {
        return GameplayManager::gameplayManager->offeredLettersHolder
            ->getComponentsInChildren<OfferedLetter>();
    }
    wn::Vec2 screenOf(OfferedLetter* l) {
        wn::Vec2 p;
        EXPECT_TRUE(engine.ui().objectScreenCenter(l->object(), p));
        return p;
    }
    // The letters that spell `word`, each used once.
    std::vector<OfferedLetter*> lettersFor(const std::string& word) {
        std::vector<OfferedLetter*> all = offered(), out;
        for (char c : word)
            for (OfferedLetter* l : all)
                if (l->letter == std::string(1, c) && std::find(out.begin(), out.end(), l) == out.end()) {
                    out.push_back(l);
                    break;
                }
        EXPECT_EQ(out.size(), word.size()) << word;
        return out;
    }
    // Presses on the first letter and moves across the others, still holding.
    void press(const std::vector<OfferedLetter*>& path) {
        wn::Vec2 at = screenOf(path.front());
        input().pointerMoveTo(at);
        input().pointerDownAt(at);
        frames(1);
        for (size_t n = 1; n < path.size(); ++n)
            moveTo(path[n]);
    }
    void moveTo(OfferedLetter* l) {
        wn::Vec2 from = input().pointerPosition(), to = screenOf(l);
        for (int k = 1; k <= 6; ++k) {
            input().pointerMoveTo(wn::Vec2::lerp(from, to, float(k) / 6));
            frames(1);
        }
    }
    void release() {
        input().pointerUpAt(input().pointerPosition());
        frames(1);
    }
    void spell(const std::string& word) {
        press(lettersFor(word));
        release();
    }
    // The effect the effects source was last given, if any.
    std::optional<SoundsNames::Sound> lastSfx() {
        AudioController* ac = AudioController::Instance;
        if (!ac || !ac->sfxSound || !ac->sfxSound->clip()) return std::nullopt;
        for (int n = 0; n < SoundsNames::count; ++n) {
            const SoundsInfo* e = ac->sFX.find(SoundsNames::Sound(n));
            if (e && e->clip == ac->sfxSound->clip()) return SoundsNames::Sound(n);
        }
        return std::nullopt;
    }
    static std::string tileState(wn::SceneObject& tile) {
        return tile.find("AnimationHolder")->getComponent<wn::Animator>()->currentStateName();
    }
};
