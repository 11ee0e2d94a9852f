// The word level's costs: building the "Level" scene with its first frame, and
// one frame of a drag across a seven-letter circle with the trail drawn.
#include "engine/app/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UiSystem.h"
#include "game/play/FingerControls.h"
#include "game/play/GameplayManager.h"
#include "game/play/LineRenderer.h"
#include "game/play/OfferedLetter.h"
#include "game/scenes/LevelScene.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

using namespace wn;

namespace {

// A catalogue of one level, so the benchmark does not depend on the shipped content. Every listed
// word can be spelled from the seven letters using each at most once; keep that when changing
// either list.
const char* kCatalogue = R"(<xml><category name="Bench"><world title="W" maxletters="7">
  <level bonus="no"><letters>s,t,r,a,i,n,e</letters>
    <words>stain,satin,train,rain,stair,astir,retain,nastier,retains,stainer</words>
    <additional_words>ants,tan,tin</additional_words><solved_words></solved_words></level>
</world></category></xml>)";

struct Bench {
    std::filesystem::path dir;
    std::unique_ptr<Engine> engine;

    // With draw false the frames skip rasterising: what is left is the game's own work
    // (update, judging, trail sampling, animators, layout).
    explicit Bench(bool draw = true) {
        log::setEchoToStderr(false);
        // mkdtemp() replaces the six X characters in place, so it needs a writable buffer and not
        // a literal. The unique name keeps parallel runs apart.
        std::string templ = (std::filesystem::temp_directory_path() / "wn-playbench-XXXXXX").string();
        dir = ::mkdtemp(templ.data());
        std::filesystem::create_directories(dir / "levels");
        // The temporary stream closes at the end of this statement, so the catalogue is complete
        // on disk before the engine starts.
        std::ofstream(dir / "levels" / "WordSearch.xml") << kCatalogue;
        EngineConfig c;
        c.headless = true;
        c.memoryPrefs = true;
        c.audioDevice = false;
        // A fixed seed, so that runs can be compared with each other.
        c.seed = 3;
        c.windowWidth = 540;
        c.windowHeight = 960;
        c.contentDir = dir;
        c.drawEveryFrame = draw;
        engine = std::make_unique<Engine>(c);
        std::string why;
        if (!engine->init(&why)) std::abort();
        engine->scenes().registerScene(LevelScene::kName, LevelScene::build);
        engine->prefs().setString("tutpopupShown", "true");
    }
    ~Bench() {
        // The engine has to go before the directory it was given as content. Left to the member
        // destructors, it would outlive remove_all(), since members are destroyed only after this
        // body.
        engine.reset();
        std::filesystem::remove_all(dir);
    }
    void load() {
        // This flag is static and outlives the scene, so it is reset by hand before each load.
        GameplayManager::gameFinished = false;
        std::string why;
        engine->scenes().loadSceneNow(LevelScene::kName, &why);
        engine->step(1.0 / 60.0);
    }
};

// The engine starts once, outside the timing; each iteration loads the scene again on that same
// engine and steps one frame.
void BM_LevelSceneBuildAndFirstFrame(benchmark::State& state) {
    Bench b(state.range(0) != 0);
    for (auto _ : state)
        b.load();
}

void BM_LevelFrameDuringDrag7Letters(benchmark::State& state) {
    Bench b(state.range(0) != 0);
    b.load();
    // Ten untimed frames let the new scene run a little before the letter positions are read.
    for (int i = 0; i < 10; ++i)
        b.engine->step(1.0 / 60.0);
    std::vector<OfferedLetter*> letters =
        GameplayManager::gameplayManager->offeredLettersHolder->getComponentsInChildren<OfferedLetter>();
    std::vector<Vec2> points;
    for (OfferedLetter* l : letters) {
        Vec2 p;
        b.engine->ui().objectScreenCenter(l->object(), p);
        points.push_back(p);
    }
    Input& in = b.engine->input();
    in.pointerMoveTo(points[0]);
    in.pointerDownAt(points[0]);
    b.engine->step(1.0 / 60.0);
    // Crosses each gap in four moves with a frame after each, so the game sees the finger between
    // letters and not only on them. Seven letters have six gaps, which makes 24 frames; k = 4
    // lands exactly on the next centre.
    for (size_t i = 1; i < points.size(); ++i)
        for (int k = 1; k <= 4; ++k) {
            in.pointerMoveTo(Vec2::lerp(points[i - 1], points[i], float(k) / 4));
            b.engine->step(1.0 / 60.0);
        }
    // Six letters selected, the finger wandering near the seventh.
    LineRenderer* line = b.engine->scenes().activeScene()->findObjectOfType<LineRenderer>();
    float t = 0;
    for (auto _ : state) {
        t += 0.1f;
        // The finger circles the last letter at a radius of 40 pixels, 0.1 rad or about 4 pixels
        // per frame, so each timed frame has a real move to handle. A full turn takes about 63
        // frames.
        in.pointerMoveTo(points.back() + Vec2{std::cos(t) * 40, std::sin(t) * 40});
        b.engine->step(1.0 / 60.0);
    }
    // Read while the pointer is still down, so the count belongs to the trail that was being
    // timed.
    state.counters["trail_vertices"] = double(line ? line->positionCount() : 0);
    // Ends the drag and gives the game one untimed frame to handle the release before the engine
    // is torn down.
    in.pointerUpAt(points.back());
    b.engine->step(1.0 / 60.0);
}

} // namespace

// Arg 1: drawn into the software renderer; arg 0: without rasterising.
BENCHMARK(BM_LevelSceneBuildAndFirstFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelFrameDuringDrag7Letters)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
