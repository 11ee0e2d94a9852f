/*
 * Feeds a progress bar from one of two sources. With a story controller set, update() recomputes
 * the progress each frame; without one, onEnable() loads it from the story file at each opening.
 * Both end in show(), which touches the widgets only on a change.
 */
#include "game/story/RoomProgressBar.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/story/Story_level_script_handler.h"

void RoomProgressBar::onEnable() {
    if (story) {
        update();
        return;
    }
    std::optional<RoomProgress> p = RoomProgress::load(context().resources, *context().prefs, scene);
    if (p)
        show(*p);
    else
        object().setActive(false); // a room without a readable story shows no bar
}

void RoomProgressBar::update() {
    if (!story || story->story_level_script.story_level_system.empty()) return;
    show(RoomProgress::of(story->story_level_script.story_level_system.front(), *context().prefs,
                          story->sceneName()));
}

void RoomProgressBar::show(const RoomProgress& p) {
    // any_ lets the first call through even when the progress equals the default values. nextPrice
    // is not compared, as no widget here shows it.
    if (any_ && p.done == shown_.done && p.total == shown_.total && p.finished == shown_.finished) return;
    any_ = true;
    shown_ = p;
    if (fill) fill->setFillAmount(p.fraction());
    if (caption) caption->setText(p.caption());
    if (finishedMark) finishedMark->setActive(p.finished);
}
