// Script commands of the renovation story, all acting through the real pointer
// path: `story-step` does the next thing the location offers (next line, the
// key introduction's way back, the offered task with its drag, the variant
// choice), `story-variant N` picks the variant story-step chooses,
// `story-finish` steps until the story has ended, `furniture-tap NAME` and
// `furniture-drag NAME DX DY` put a finger on a piece of furniture where the
// room camera shows it.
#include "engine/app/Engine.h"
#include "engine/app/ScriptRunner.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Physics3D.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UiSystem.h"
#include "game/core/SharedPreferences.h"
#include "game/core/Wallet.h"
#include "game/story/RoomFigure.h"
#include "game/story/Story_level_script_handler.h"
#include "game/story/drad_drop_system_activate.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

using namespace wn;

namespace {

// The variant story-step picks (0-based); a script setting, kept by the runner's commands.
struct StoryScriptState {
    // The panel's buttons count from 1, so 0 here means the object "Variant1".
    int variant = 0;
    bool settleAfterDrop = true; // story-drop leaves the flight in the air
};

// An empty reference counts as hidden, and so does an object that is active itself under an
// inactive parent.
bool shown(const Ref<SceneObject>& o) {
    return o && o->activeInHierarchy();
}

// Looked up afresh for each command, since the active scene may have changed; null when there is
// no scene or it has no story handler.
Story_level_script_handler* handler(ScriptRunner& r) {
    Scene* s = r.engine().scenes().activeScene();
    return s ? s->findObjectOfType<Story_level_script_handler>() : nullptr;
}

// Taps the object's centre on the screen, so the input takes the same way as a player's finger.
// The message is written only on failure.
bool tapObject(ScriptRunner& r, SceneObject& obj, std::string& message) {
    Vec2 p;
    if (!r.objectScreenCenter(obj, p)) {
        message = obj.path() + " has no place on the screen";
        return false;
    }
    r.tapScreen(p);
    return true;
}

// Where a finger lands on the named piece of furniture: the middle of its box
// seen through the room camera, or failing that a point across its top, the
// first that really hits the piece and has no button floating over it (a task
// button over a piece still to come can cover the middle of what it stands on).
bool furnitureOnScreen(ScriptRunner& r, const std::string& name, Vec2& out, std::string& message) {
    Scene* scene = r.engine().scenes().activeScene();
    Story_level_script_handler* sh = handler(r);
    Camera* cam = scene ? Camera::main(*scene) : nullptr;
    if (!sh || !cam) {
        message = "no location is open";
        return false;
    }
    SceneObject* piece = nullptr;
    for (auto& t : sh->lvl_furniture_task)
        if (t.furniture_object && t.furniture_object->name() == name) piece = t.furniture_object.get();
    if (!piece || !piece->activeInHierarchy()) {
        message = "no piece of furniture " + name + " is shown";
        return false;
    }
    auto* box = piece->getComponent<BoxCollider>();
    const Vec3 middle = box ? box->center : Vec3{}, half = box ? box->size * 0.5f : Vec3{};
    std::vector<Vec3> spots{middle};
    for (float fx : {0.0f, -0.8f, 0.8f})
        for (float fz : {0.0f, -0.8f, 0.8f})
            spots.push_back(middle + Vec3{half.x * fx, half.y, half.z * fz});
    for (const Vec3& spot : spots) {
        Vec3 p = cam->worldToScreenPoint(piece->transform().transformPoint(spot));
        RaycastHit hit;
        if (p.z <= 0 || !Physics3D::raycast(*scene, cam->screenPointToRay(p.xy()), hit) ||
            hit.object() != piece)
            continue;
        SceneObject* over = r.engine().ui().objectAt(p.xy());
        if (over && over->path().find("/Tasks/") != std::string::npos) continue;
        out = p.xy();
        return true;
    }
    message = name + " is not the first thing a finger at its middle or across its top touches";
    return false;
}

// Lets key flights, the cleaning and the panel animations finish.
void settle(ScriptRunner& r) {
    // The first frames let a tap or drop take effect before busy is asked; without them the wait
    // could end before the work has begun. The wait stops after 900 frames at most, or when the
    // watchdog fires. The singleton is read again on each turn because a frame may change it.
    r.frames(2);
    for (int n = 0; n < 900 && !r.watchdogFired(); ++n) {
        auto* dd = drad_drop_system_activate::drag_drop_singleton;
        if (!dd || !dd->busy()) break;
        r.frames(1);
    }
    r.frames(2);
}

ScriptRunner::Status step(ScriptRunner& r, const StoryScriptState& st, std::string& message) {
    Story_level_script_handler* sh = handler(r);
    auto* dd = drad_drop_system_activate::drag_drop_singleton;
    if (!sh || !dd) {
        message = "no location is open";
        return ScriptRunner::Status::Failed;
    }
    settle(r);
    PreferenceStore& prefs = *r.engine().context().prefs;
    if (shown(sh->play_for_money)) {
        message = "too few keys: the task costs " +
                  std::to_string(prefs.getInt(SharedPreferences::KeyCountAnim)) + ", KeyCount is " +
                  std::to_string(Wallet(prefs).keys());
        return ScriptRunner::Status::Failed;
    }
    if (shown(sh->Parent_Furniture_Types_UI))
        for (auto& t : sh->lvl_furniture_task)
            if (shown(t.furniture_types_panel)) {
                SceneObject* pick =
                    t.furniture_types_panel->findOptional("Variant" + std::to_string(st.variant + 1));
                SceneObject* tick = t.furniture_types_panel->findOptional("Tick");
                if (!pick || !tick) {
                    message = t.furniture_types_panel->path() + " has no variant or tick button";
                    return ScriptRunner::Status::Failed;
                }
                if (!tapObject(r, *pick, message) || !tapObject(r, *tick, message))
                    return ScriptRunner::Status::Failed;
                settle(r);
                return ScriptRunner::Status::Ok;
            }
    if (shown(dd->KeyIntroduciton)) {
        SceneObject* back = dd->KeyIntroduciton->findOptional("AnimationHolder/BackButton");
        if (!back) {
            message = "the key introduction has no way back to the room";
            return ScriptRunner::Status::Failed;
        }
        if (!tapObject(r, *back, message)) return ScriptRunner::Status::Failed;
        settle(r);
        return ScriptRunner::Status::Ok;
    }
    if (shown(sh->dialogue_panel)) {
        SceneObject* next = sh->dialogue_panel->findOptional("Box/NextButton");
        if (!next) {
            message = "the dialogue box has no next button";
            return ScriptRunner::Status::Failed;
        }
        // A line still typing takes one tap to show whole, and the tap that moves
        // on comes after a reader's pause, not as the second half of a double tap.
        if (sh->lineTyping() && !tapObject(r, *next, message)) return ScriptRunner::Status::Failed;
        for (int n = 0; n < 120 && !sh->nextMovesOn() && !r.watchdogFired(); ++n)
            r.frames(1);
        if (!tapObject(r, *next, message)) return ScriptRunner::Status::Failed;
        settle(r);
        return ScriptRunner::Status::Ok;
    }
    if (sh->storyEnded()) {
        message = "the story of " + sh->sceneName() + " has ended";
        return ScriptRunner::Status::Failed;
    }
    if (!shown(dd->drag_drop_ui_gameobject)) {
        SceneObject* task = nullptr;
        for (auto& t : sh->level_with_tasks)
            if (shown(t.task_object_btn)) task = t.task_object_btn.get();
        if (!task) {
            message = "nothing to do: no line, task or panel is offered";
            return ScriptRunner::Status::Failed;
        }
        if (!tapObject(r, *task, message)) return ScriptRunner::Status::Failed;
        r.frames(2);
        // The first task paid with keys introduces them; the next step goes back to the room.
        if (shown(dd->KeyIntroduciton)) return ScriptRunner::Status::Ok;
        if (!shown(dd->drag_drop_ui_gameobject)) {
            message = "the task button opened no drag-and-drop panel";
            return ScriptRunner::Status::Failed;
        }
    }
    Vec2 from, to;
    if (!r.objectScreenCenter(*dd->draggable_pic, from) || !r.objectScreenCenter(*dd->drop_position, to)) {
        message = "the drag-and-drop panel has no picture or target on the screen";
        return ScriptRunner::Status::Failed;
    }
    r.dragScreen({from, to}, 10);
    if (!st.settleAfterDrop) return ScriptRunner::Status::Ok;
    settle(r);
    if (shown(sh->play_for_money)) {
        message = "too few keys: the task costs " +
                  std::to_string(prefs.getInt(SharedPreferences::KeyCountAnim)) + ", KeyCount is " +
                  std::to_string(Wallet(prefs).keys());
        return ScriptRunner::Status::Failed;
    }
    return ScriptRunner::Status::Ok;
}

} // namespace

void registerStoryScriptCommands(ScriptRunner& runner) {
    auto state = std::make_shared<StoryScriptState>();
    runner.registerCommand("story-step", [state](ScriptRunner& r, const ScriptRunner::Line&,
                                                 std::string& message) { return step(r, *state, message); });
    // `story-drop`: like story-step on an offered task, but returns as soon as
    // the picture is dropped, with the keys still flying (for screenshots).
    runner.registerCommand("story-drop",
                           [state](ScriptRunner& r, const ScriptRunner::Line&, std::string& message) {
                               state->settleAfterDrop = false;
                               ScriptRunner::Status s = step(r, *state, message);
                               state->settleAfterDrop = true;
                               return s;
                           });
    runner.registerCommand(
        "story-variant", [state](ScriptRunner&, const ScriptRunner::Line& line, std::string& message) {
            int n = 1;
            if (line.args.size() > 2 ||
                (line.args.size() == 2 &&
                 (line.args[1].size() != 1 || line.args[1][0] < '1' || line.args[1][0] > '3'))) {
                message = "story-variant needs N from 1 to 3";
                return ScriptRunner::Status::ScriptError;
            }
            if (line.args.size() == 2) n = line.args[1][0] - '0';
            state->variant = n - 1;
            return ScriptRunner::Status::Ok;
        });
    // `expect-figure ID X Z [camera]`: the character's figure stands in the
    // room at (X, Z) of the floor, within a few centimetres; with "camera" it
    // also faces the camera (within 12 degrees, seen from above).
    runner.registerCommand("expect-figure", [](ScriptRunner& r, const ScriptRunner::Line& line,
                                               std::string& message) {
        char* endX = nullptr;
        char* endZ = nullptr;
        const bool sized = line.args.size() == 4 || (line.args.size() == 5 && line.args[4] == "camera");
        const float x = sized ? std::strtof(line.args[2].c_str(), &endX) : 0;
        const float z = sized ? std::strtof(line.args[3].c_str(), &endZ) : 0;
        if (!sized || *endX || *endZ) {
            message = "expect-figure needs ID X Z and optionally \"camera\"";
            return ScriptRunner::Status::ScriptError;
        }
        Scene* scene = r.engine().scenes().activeScene();
        SceneObject* fig = scene ? scene->findPath("People/" + line.args[1]) : nullptr;
        RoomFigure* rf = fig ? fig->getComponent<RoomFigure>() : nullptr;
        if (!rf || !fig->activeInHierarchy()) {
            message = "no figure People/" + line.args[1] + " stands in the room";
            return ScriptRunner::Status::Failed;
        }
        const Vec3 at = fig->transform().position();
        if (std::fabs(at.x - x) > 0.03f || std::fabs(at.z - z) > 0.03f || std::fabs(at.y) > 0.03f) {
            message =
                line.args[1] + " stands at (" + std::to_string(at.x) + ", " + std::to_string(at.z) + ")";
            return ScriptRunner::Status::Failed;
        }
        if (line.args.size() == 5) {
            // The figure's front is its -z; the camera is the scene's main one.
            Camera* cam = Camera::main(*scene);
            if (!cam) {
                message = "the room has no camera";
                return ScriptRunner::Status::Failed;
            }
            const Vec3 front = fig->transform().rotation().rotate({0, 0, -1});
            const Vec3 to = cam->transform().position() - at;
            const float a = std::atan2(front.x, front.z), b = std::atan2(to.x, to.z);
            float off = std::fmod(std::fabs(a - b) / kDegToRad, 360.0f);
            off = std::min(off, 360.0f - off);
            if (off > 12) {
                message =
                    line.args[1] + " is turned " + std::to_string(int(off)) + " degrees away from the camera";
                return ScriptRunner::Status::Failed;
            }
        }
        return ScriptRunner::Status::Ok;
    });
    runner.registerCommand("furniture-tap",
                           [](ScriptRunner& r, const ScriptRunner::Line& line, std::string& message) {
                               if (line.args.size() != 2) {
                                   message = "furniture-tap needs the furniture's name";
                                   return ScriptRunner::Status::ScriptError;
                               }
                               Vec2 at;
                               if (!furnitureOnScreen(r, line.args[1], at, message))
                                   return ScriptRunner::Status::Failed;
                               r.tapScreen(at);
                               return ScriptRunner::Status::Ok;
                           });
    // Offsets are in reference pixels (y down), like every script coordinate,
    // each from where the finger went down; the finger lifts at the last one.
    runner.registerCommand("furniture-drag",
                           [](ScriptRunner& r, const ScriptRunner::Line& line, std::string& message) {
                               std::vector<Vec2> offsets;
                               for (size_t i = 2; i + 1 < line.args.size(); i += 2) {
                                   char* endX = nullptr;
                                   char* endY = nullptr;
                                   float dx = std::strtof(line.args[i].c_str(), &endX);
                                   float dy = std::strtof(line.args[i + 1].c_str(), &endY);
                                   if (*endX || *endY) break;
                                   offsets.push_back({dx, dy});
                               }
                               if (line.args.size() < 4 || line.args.size() % 2 != 0 ||
                                   offsets.size() != (line.args.size() - 2) / 2) {
                                   message = "furniture-drag needs NAME DX DY [DX DY ...]";
                                   return ScriptRunner::Status::ScriptError;
                               }
                               Vec2 from;
                               if (!furnitureOnScreen(r, line.args[1], from, message))
                                   return ScriptRunner::Status::Failed;
                               Vec2 ref = r.screenToReference(from);
                               std::vector<Vec2> points{from};
                               for (Vec2 d : offsets)
                                   points.push_back(r.referenceToScreen({ref.x + d.x, ref.y + d.y}));
                               r.dragScreen(points, 10);
                               return ScriptRunner::Status::Ok;
                           });
    runner.registerCommand(
        "story-finish", [state](ScriptRunner& r, const ScriptRunner::Line&, std::string& message) {
            for (int n = 0; n < 400 && !r.watchdogFired(); ++n) {
                Story_level_script_handler* sh = handler(r);
                if (sh && sh->storyEnded()) return ScriptRunner::Status::Ok;
                if (ScriptRunner::Status s = step(r, *state, message); s != ScriptRunner::Status::Ok) {
                    message = "story-finish stopped: " + message;
                    return s;
                }
            }
            message = "story-finish: the story did not end";
            return ScriptRunner::Status::Failed;
        });
}
