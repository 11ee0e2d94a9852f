// The game's catalogue loader, as a level start uses it: the catalogue text is
// written where the content folder has it, and the live parser reloads it for
// several addresses, fills a level's lists, judges the level and moves the
// player on. Whatever the file holds, each step must log and return.
#include "engine/platform/Log.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/res/Resources.h"
#include "engine/scene/EngineContext.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/levels/LevelsParser.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

struct Harness {
    std::filesystem::path content;
    wn::MemoryPreferenceStore prefs;
    std::unique_ptr<wn::Resources> resources;
    wn::EngineContext ctx;
    std::unique_ptr<wn::SceneManager> scenes;
    LevelsParser* parser = nullptr;
};

Harness* gHarness = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    wn::log::setEchoToStderr(false);
    auto* h = new Harness();
    std::string templ = (std::filesystem::temp_directory_path() / "wn-catalogue-fuzz-XXXXXX").string();
    if (!::mkdtemp(templ.data())) std::abort();
    h->content = templ;
    std::filesystem::create_directories(h->content / "levels");
    std::ofstream(h->content / "levels" / "WordSearch.xml") << "<xml/>";
    h->resources = std::make_unique<wn::Resources>(h->content);
    h->ctx.prefs = &h->prefs;
    h->ctx.resources = h->resources.get();
    h->scenes = std::make_unique<wn::SceneManager>(h->ctx);
    h->ctx.scenes = h->scenes.get();
    h->scenes->registerScene("Level", [](wn::Scene& s) {
        auto& parser = s.createObject("LevelsParser").addComponent<LevelsParser>();
        parser.completLevelImage = s.createObject("CompleteImage").ref();
    });
    if (!h->scenes->loadSceneNow("Level")) std::abort();
    h->parser = LevelsParser::levelParser;
    if (!h->parser) std::abort();
    gHarness = h;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Harness& h = *gHarness;
    {
        std::ofstream out(h.content / "levels" / "WordSearch.xml", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    h.parser->forgetParsedCatalogue(); // a level start reuses a parsed catalogue otherwise
    static const int addresses[][3] = {{0, 0, 0}, {0, 0, 1}, {0, 1, 0}, {1, 0, 0}, {0, 0, 7}, {-1, 0, 0}};
    for (const auto& a : addresses) {
        h.prefs.setInt("LastUnlockedPack", a[0]);
        h.prefs.setInt("LastUnlockedWorld", a[1]);
        h.prefs.setInt("LastUnlockedLevel", a[2]);
        LevelsParser::stars = 0;
        LevelLists lists;
        h.parser->SetLevelParameters(lists);
        h.parser->CheckIfLastLevelWasFinished(lists);
        h.parser->IncrementLastSelectedLevel();
        (void)h.parser->nextLevelNumber();
        (void)h.parser->levelNumberOf(LevelsParser::selectedPack, LevelsParser::selectedWorld,
                                      LevelsParser::selectedLevel);
    }
    return 0;
}
