#include "game/WebPage.h"

#include "engine/app/Engine.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/core/Keys.h"
#include "game/core/SharedPreferences.h"
#include "game/scenes/LevelScene.h"
#include "game/scenes/LocationScene.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <string>
#include <utility>

namespace {

// The page's hooks are optional: a page without them (the I/O check page, an
// older shell) simply hears nothing.
// clang-format off
EM_JS(void, wn_page_scene_active, (const char* name, int playing), {
    if (typeof Module.onSceneActive === 'function') Module.onSceneActive(UTF8ToString(name), !!playing);
});
EM_JS(void, wn_page_first_level_won, (), {
    if (typeof Module.onFirstLevelWon === 'function') Module.onFirstLevelWon();
});
// clang-format on

bool playedOn(const std::string& scene) {
    if (scene == LevelScene::kName) return true;
    const auto& rooms = LocationScene::kNames;
    return std::find(rooms.begin(), rooms.end(), scene) != rooms.end();
}

// A won level moves the story's or the secondary game's position past its
// first level; a scene always follows a win (the room, the next level, the
// map), so the scene change is where it is noticed.
bool anyLevelWon(const wn::PreferenceStore& prefs) {
    return prefs.getInt(Keys::LastUnlockedLevel, 0) > 0 ||
           prefs.getInt(SharedPreferences::secondgameprogress, 0) > 0;
}

} // namespace

void attachWebPage(wn::Engine& engine) {
    wn::SceneManager& scenes = engine.scenes();
    auto before = std::move(scenes.onSceneLoaded);
    auto tell = [&engine, told = false](wn::Scene& scene) mutable {
        wn_page_scene_active(scene.name().c_str(), playedOn(scene.name()) ? 1 : 0);
        if (!told && anyLevelWon(engine.prefs())) {
            told = true;
            wn_page_first_level_won();
        }
    };
    // The first scene became active before this was attached.
    if (wn::Scene* now = scenes.activeScene()) tell(*now);
    scenes.onSceneLoaded = [before = std::move(before), tell = std::move(tell)](wn::Scene& scene) mutable {
        if (before) before(scene);
        tell(scene);
    };
}
