/*
 * Stands a room character in its place, turns it and moves its body, head and arm, all from the
 * state of the story controller. Each update() looks up the place for the current story level,
 * then turns yaw_ at a limited speed towards the camera while the character speaks, or back to the
 * authored facing. pose() sets the parts from a running clock, and they move only while the line
 * is typing.
 */
#include "game/story/RoomFigure.h"

#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/story/Story_level_script_handler.h"

#include <cmath>

using namespace wn;

namespace {

float wrap180(float deg) {
    // Brings an angle into -180 up to but not including 180: 270 gives 450, then 90, then -90.
    // fmod keeps the sign of its input, so a negative remainder needs the extra turn below.
    deg = std::fmod(deg + 180.0f, 360.0f);
    if (deg < 0) deg += 360.0f;
    return deg - 180.0f;
}

bool shown(const Ref<SceneObject>& o) {
    return o && o->activeInHierarchy();
}

} // namespace

int RoomFigure::storyLevel() const {
    if (!story || story->story_level_script.story_level_system.empty()) return 0;
    for (const level_system& l : story->story_level_script.story_level_system.front().level_system)
        if (!l.level_completed) return l.level;
    // No story, or no level left to do: place() then falls back to home unless an entry is listed
    // for level 0.
    return 0;
}

const StandPlace& RoomFigure::place() const {
    const int level = storyLevel();
    for (const LevelPlace& p : levelPlaces)
        if (p.level == level) return p.place;
    return home;
}

bool RoomFigure::speaking() const {
    if (!story || !shown(story->dialogue_panel)) return false;
    for (const Dialogue_actors& a : story->dialogue_actors)
        if (a.id == id) return shown(a.actors);
    return false;
}

float RoomFigure::yawToCamera() const {
    Camera* cam = object().scene() ? Camera::main(*object().scene()) : nullptr;
    if (!cam) return place().facing;
    Vec3 to = cam->transform().position() - transform().position();
    // A camera straight above gives no direction to turn to, so the present yaw stays.
    if (std::fabs(to.x) + std::fabs(to.z) < 1e-4f) return yaw_;
    // Turning -z by yaw about the up axis gives (-sin yaw, 0, -cos yaw).
    return std::atan2(-to.x, -to.z) / kDegToRad;
}

void RoomFigure::start() {
    yaw_ = place().facing;
    update();
}

void RoomFigure::update() {
    const StandPlace& p = place();
    transform().setLocalPosition({p.at.x, 0, p.at.y});
    const bool talks = speaking();
    const float want = talks ? yawToCamera() : p.facing;
    // The first update takes the wanted yaw at once, so the character does not swing round as the
    // room opens.
    if (!placed_) {
        yaw_ = want;
        placed_ = true;
    }
    const float step = turnDegreesPerSecond * time().deltaTime;
    // The wrapped difference picks the shorter way: from 170 to -170 it is 20, not -340.
    const float diff = wrap180(want - yaw_);
    // The last step lands exactly on the wanted yaw, which lets the plain comparison below end the
    // turn.
    yaw_ = std::fabs(diff) <= step ? want : wrap180(yaw_ + (diff > 0 ? step : -step));
    turning_ = yaw_ != want;
    transform().setLocalRotation(Quat::axisAngle({0, 1, 0}, yaw_));
    clock_ += time().deltaTime;
    pose(talks && story && story->lineTyping());
}

void RoomFigure::pose(bool talking) {
    constexpr float kTau = 6.2831853f;
    if (SceneObject* b = body.get()) {
        // Breathing, while they talk: a slow, slight rise of the whole upper
        // body. The others stand still, so a room nobody speaks in is still
        // and costs nothing to show.
        Vec3 at = b->transform().localPosition();
        const float rise = talking ? 0.012f * std::sin(clock_ * kTau * 0.35f) : 0.0f;
        if (at.y != rise) {
            at.y = rise;
            b->transform().setLocalPosition(at);
        }
    }
    if (SceneObject* h = head.get())
        h->transform().setLocalRotation(
            Quat::axisAngle({1, 0, 0}, talking ? 7.0f * std::sin(clock_ * kTau * 2.6f) : 0.0f));
    if (SceneObject* a = arm.get())
        a->transform().setLocalRotation(
            Quat::axisAngle({1, 0, 0}, talking ? -40.0f + 18.0f * std::sin(clock_ * kTau * 1.7f) : 0.0f));
}
