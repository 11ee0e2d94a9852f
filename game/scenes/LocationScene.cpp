#include "game/scenes/LocationScene.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/app/Engine.h"
#include "engine/platform/Log.h"
#include "engine/res/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "game/ads/BannerSettings.h"
#include "game/scenes/LocationHud.h"
#include "game/scenes/LocationRoom.h"
#include "game/scenes/RoomPeople.h"
#include "game/scenes/ScreenBackKey.h"
#include "game/scenes/ShellObjects.h"
#include "game/shell/BackKey.h"
#include "game/story/LocationFile.h"
#include "game/story/LocationMap.h"
#include "game/story/Story_level_script_handler.h"
#include "game/story/gameplay_manager.h"

#include <fstream>
#include <sstream>

void LocationScene::registerAll(wn::Engine& engine) {
    for (const char* name : kNames)
        engine.scenes().registerScene(name, LocationScene::build);
}

namespace {

// Back in a room: an open panel closes by its own way out (settings, the
// too-few-keys popup, a variant choice, the drag panel), the closing sequence
// keeps the press, and otherwise the room is left for the map, a dialogue
// included (its lines are told again on the way back in).
void backKey(wn::Scene& scene) {
    wn::SceneObject* controller = scene.find("StoryController");
    if (!controller) return;
    auto* sh = controller->getComponent<Story_level_script_handler>();
    auto* gm = controller->getComponent<gameplay_manager>();
    if (!sh || !gm) return;
    BackKey& back = ScreenBackKey::add(*controller);
    back.busy.push_back([sh] { return sh->AnimLast && sh->AnimLast->enabled(); });
    back.steps.push_back(ScreenBackKey::whileShown(sh->AnimLastCanvas, ""));
    back.steps.push_back(ScreenBackKey::whileShown(sh->AnimLast2Canvas, ""));
    back.steps.push_back(ScreenBackKey::whileShown(sh->MoveLocationPopup, ""));
    back.steps.push_back(ScreenBackKey::whileShown(gm->settings_panel, "CloseButton"));
    back.steps.push_back(ScreenBackKey::whileShown(sh->play_for_money, "CloseButton"));
    for (const level_with_furniture_task& task : sh->lvl_furniture_task)
        back.steps.push_back(ScreenBackKey::whileShown(task.furniture_types_panel, "Cross"));
    back.steps.push_back(ScreenBackKey::whileShown(sh->drag_drop_ui_object, "CloseDrag"));
    back.steps.push_back([gm] {
        gm->Menu_scene(); // the room's own way out, to the map
        return true;
    });
}

} // namespace

void LocationScene::build(wn::Scene& scene) {
    const std::string file = "story/" + scene.name() + ".json";
    wn::Resources* res = scene.context().resources;
    std::filesystem::path path = res ? res->pathOf(file) : std::filesystem::path();
    std::string fault;
    std::optional<LocationData> data;
    if (path.empty()) {
        fault = file + ": missing";
    } else {
        std::ifstream in(path, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        if (!in && !in.eof())
            fault = file + ": unreadable";
        else
            data = LocationFile::parse(ss.str(), file, fault);
    }
    if (!data) {
        wn::log::error("Location not opened: " + fault);
        scene.refuseLoad(fault);
        return;
    }
    // The room's name, and the headline of its end, come from the map's list.
    const std::vector<MapLocation> rooms = LocationMap::load(res, kNames);
    const MapLocation* entry = LocationMap::find(rooms, scene.name());
    data->title = entry ? entry->title : scene.name();
    data->finished_text = LocationMap::finishedHeadline(data->title);
    ShellObjects::build(scene);
    // A room fills the screen: any banner is hidden and destroyed here.
    scene.createObject("BannerSettings").addComponent<BannerSettings>().HideTrue = true;
    LocationRoom::Built room = LocationRoom::build(scene, *data);
    LocationHud::build(scene, *data, room);
    // The characters stand in the room; the story's reader already named any
    // place it had to guess, and those no one could stand in are said here.
    for (const std::string& w : data->warnings)
        wn::log::warning(w);
    for (const std::string& w : LocationFile::standFaults(*data))
        wn::log::warning(w);
    if (auto* story = scene.findObjectOfType<Story_level_script_handler>())
        RoomPeople::build(scene, *data, *story);
    backKey(scene);
}
