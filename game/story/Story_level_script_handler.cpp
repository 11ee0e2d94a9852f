/*
 * Runs a room's story: speaks the dialogue, offers the next task, takes its price in keys and
 * reveals the furniture. setUpFromStore() restores paid levels, read lines and chosen variants;
 * start() then enters story_and_level_check(), the walk that the other steps return to. Each walk
 * passes over what is done and stops at the next line or task, and dialogue_next(),
 * complete_level() and closePanel() set off another. Progress lives both in flags on the levels
 * and in store keys, so a change to one has to be made to the other.
 */
#include "game/story/Story_level_script_handler.h"

#include "engine/anim/Animator.h"
#include "engine/platform/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/core/Economy.h"
#include "game/core/Keys.h"
#include "game/core/SharedPreferences.h"
#include "game/core/Wallet.h"
#include "game/shell/AudioController.h"
#include "game/story/LocationFile.h"
#include "game/story/TextWriteEffect.h"
#include "game/story/drad_drop_system_activate.h"
#include "game/story/gameplay_manager.h"

#include <algorithm>

namespace {

void setShown(const ObjRef& o, bool shown) {
    if (o) o->setActive(shown);
}

bool shown(const ObjRef& o) {
    // Reads the object's own flag, not its parents', so the walk can tell whether the dialogue was
    // closed even while the canvas around it is hidden.
    return o && o->activeSelf();
}

void playFurnitureAnimation(wn::SceneObject& obj) {
    if (auto* a = obj.getComponent<wn::Animator>()) a->play("overall_furniture_animation");
}

void sound(SoundsNames::Sound s) {
    if (AudioController::Instance) AudioController::Instance->PlaySfxSound(s);
}

} // namespace

std::string Story_level_script_handler::sceneName() const {
    return scene().name();
}

bool Story_level_script_handler::storyEnded() const {
    // A room without a story counts as ended, so start() shows it as finished.
    if (story_level_script.story_level_system.empty()) return true;
    const Story_System& s = story_level_script.story_level_system.front();
    return s.story_end || context().prefs->getString(Keys::storyEnd(s.story_name, sceneName())) == "end";
}

void Story_level_script_handler::onEnable() {
    // The restore runs on the first enabling only; repeated, it would hide furniture and replay
    // its animations in the middle of a visit.
    if (setUp_) return;
    setUp_ = true;
    setUpFromStore();
}

void Story_level_script_handler::setUpFromStore() {
    // Everything is hidden first and the paid pieces are shown again below. With Optimised set,
    // the pieces keep the state the scene gave them.
    if (!Optimised)
        for (level_with_furniture_task& t : lvl_furniture_task)
            setShown(t.furniture_object, false);
    const std::string scene = sceneName();
    wn::PreferenceStore& prefs = *context().prefs;
    for (Story_System& s : story_level_script.story_level_system)
        for (level_system& l : s.level_system) {
            if (prefs.getString(Keys::storyLevelDone(s.story_name, l.level, scene)) == "true")
                l.level_completed = true;
            // Lines read on an earlier visit are not spoken again on the same task.
            int read = prefs.getInt(Keys::dialogueLinesRead(s.story_name, l.level, scene), 0);
            // The count runs on across the actors' blocks: with 3 lines read and two lines in each
            // block, the first block and the first line of the second are marked.
            for (dynamic_actors_& a : l.dialogues_system_level_based)
                for (dynamic_dialogues_by_actors_& d : a.dynamic_dialogues)
                    if (read-- > 0) d.complete_dialogue = true;
            if (!l.level_completed) continue;
            // Several pieces may share one level, so the loop does not stop at the first match.
            for (level_with_furniture_task& t : lvl_furniture_task) {
                if (t.lvl != l.level || !t.furniture_object) continue;
                setShown(t.furniture_object, true);
                playFurnitureAnimation(*t.furniture_object);
                auto& variants = t.nested_furniture_objects.furniture_with_multiple_types;
                if (variants.empty()) continue;
                // Variant 0 stands until the player has chosen one.
                int v = prefs.getInt(Keys::furnitureVariant(t.furniture_object->name(), scene), 0);
                for (size_t i = 0; i < variants.size(); ++i)
                    setShown(variants[i], int(i) == v);
            }
        }
}

void Story_level_script_handler::start() {
    // Needs the flags that onEnable() restored; without them paid tasks would be offered again.
    story_and_level_check();
    // A room finished on an earlier visit is known by its "end" key alone.
    if (storyEnded()) showFinished();
}

void Story_level_script_handler::showFinished() {
    setShown(playBtn, false);
    setShown(price_badge, false);
    setShown(finished_panel, true);
}

void Story_level_script_handler::showLine(const dynamic_actors_& block,
                                          const dynamic_dialogues_by_actors_& line) {
    for (size_t i = 0; i < dialogue_actors.size(); ++i) {
        // Leaves only the speaker's figure active. RoomFigure::speaking() reads this to decide who
        // turns to the camera.
        setShown(dialogue_actors[i].actors, dialogue_actors[i].id == block.id);
        // Names pair with actors by position, and a shorter name list leaves the old name in
        // place.
        if (speaker_name && dialogue_actors[i].id == block.id && i < speaker_names.size())
            speaker_name->setText(speaker_names[i]);
    }
    TextWriteEffect* writer = typewriter();
    // The running effect is stopped before the text is replaced and started again after it.
    // Optimised spares the first line this stop and is cleared at once, so later lines get it.
    if (!Optimised && writer) writer->stopTyping();
    Optimised = false;
    if (!dialogue_text) return;
    dialogue_text->setText(line.Dialogue);
    if (writer) writer->StartTyping();
}

// One step of the story for each call: the walk returns once it has shown a line that is not the
// last, or reached an unfinished level's task. Call it again after anything that moves the story
// on.
void Story_level_script_handler::story_and_level_check() {
    sound(SoundsNames::Sound::DialogueNext);
    // Set again further down only if a task button is really shown.
    offered_ = 0;
    if (shown(drag_drop_ui_object)) setShown(drag_drop_ui_object, false);
    wn::PreferenceStore& prefs = *context().prefs;
    const std::string scene = sceneName();
    for (Story_System& s : story_level_script.story_level_system) {
        if (s.story_end || prefs.getString(Keys::storyEnd(s.story_name, scene)) == "end") {
            // An ended story only needs its canvas back; the walk then goes on to the next story.
            invoke("recover_canvas", 0, [this] { recover_canvas(); });
            continue;
        }
        for (size_t j = 0; j < s.level_system.size(); ++j) {
            level_system& l = s.level_system[j];
            if (l.level_completed) {
                // The story ends when the completed level whose number equals total_levels is met,
                // not when the list runs out. The menu later reads story_selection to scroll its
                // map and unlock cards.
                if (l.level == s.total_levels) {
                    // The story ends here; later levels are still walked as before.
                    // The loader accepts only numbers that fit; a story built some
                    // other way still ends, it just records no selection.
                    if (std::optional<int> number = LocationFile::storyNumber(s.story_name))
                        prefs.setInt(Keys::story_selection, *number);
                    else
                        wn::log::error("story \"" + s.story_name + "\" in " + scene +
                                       " is no location number; story_selection is kept");
                    // From here on the check at the top of the loop skips this story, so the
                    // ending plays once.
                    s.story_end = true;
                    showFinished();
                    prefs.setString(Keys::storyEnd(s.story_name, scene), "end");
                    setShown(overall_canvas_panel, false);
                    setShown(AnimLastCanvas, true);
                }
                continue;
            }
            // With lines A, B and C, C being the last: the first call shows A, the second B, the
            // third C with the panel still open. The fourth passes all three, closes the panel and
            // offers the task.
            if (l.Contains_Dialogue) {
                setShown(dialogue_panel, true);
                int index = 0; // of the line in the level's whole dialogue
                for (dynamic_actors_& a : l.dialogues_system_level_based)
                    for (dynamic_dialogues_by_actors_& d : a.dynamic_dialogues) {
                        if (d.complete_dialogue) {
                            if (d.last_dialogue) setShown(dialogue_panel, false);
                            ++index;
                            continue;
                        }
                        // Every line before this one has been tapped past.
                        rememberRead(s, l, index);
                        showLine(a, d);
                        // Marked when shown, but stored only by the walk after the next tap: a
                        // player who leaves while B is on screen has one line stored and hears B
                        // again.
                        d.complete_dialogue = true;
                        // The last line does not return, so the task's price is already set while
                        // it is on screen.
                        if (!d.last_dialogue) return;
                        ++index;
                    }
                // A closed panel means the last line was tapped past too, so the whole dialogue
                // counts as read.
                if (!shown(dialogue_panel)) rememberRead(s, l, index);
            }
            // The task list runs parallel to the levels: entry j must carry the same level number,
            // otherwise the walk moves on to the next level.
            if (j < level_with_tasks.size() && l.level == level_with_tasks[j].lvl) {
                // The button waits until the dialogue has been closed.
                if (!shown(dialogue_panel)) {
                    setShown(level_with_tasks[j].task_object_btn, true);
                    offered_ = l.level;
                    if (prefs.getString(Keys::tutsoff) != "tutsoff" && l.level <= 1 &&
                        gameplay_manager::manager_)
                        gameplay_manager::manager_->first_tutorial_panel_method(true);
                }
                if (money_to_buy_furniture) money_to_buy_furniture->setText(std::to_string(l.object_price));
                prefs.setInt(SharedPreferences::KeyCountAnim, l.object_price);
                return;
            }
        }
    }
}

std::string Story_level_script_handler::tooFewKeysText(int price, int keys) {
    auto count = [](int n, const char* one, const char* many) {
        return std::to_string(n) + " " + (n == 1 ? one : many);
    };
    // Each word level won in story mode pays the economy's key reward.
    const int perLevel = std::max(1, Economy::current().levelRewardKeys);
    const int missing = std::max(0, price - keys);
    // Rounds up: a price of 5 with 2 keys in hand and 2 keys for each level leaves 3 missing, and
    // (3 + 1) / 2 = 2 levels. The reward is held at 1 or more to keep the division valid.
    const int levels = (missing + perLevel - 1) / perLevel;
    return "This task needs " + count(price, "key", "keys") + ". You have " + std::to_string(keys) +
           ": win " + count(levels, "more word level", "more word levels") + ".";
}

void Story_level_script_handler::showTooFewKeys() {
    Wallet wallet(*context().prefs);
    // Uses the price that complete_level() stored when it refused the task, so that has to be set
    // first.
    if (play_for_money_text) play_for_money_text->setText(tooFewKeysText(tooFewPrice_, wallet.keys()));
    if (buy_key_button) buy_key_button->interactable = wallet.coins() >= Economy::current().keyPriceCoins;
}

void Story_level_script_handler::buy_key_for_coins() {
    wn::SceneObject* popup = play_for_money.get();
    // The purchase counts only while the popup is open.
    if (!popup || !popup->activeSelf()) return;
    Wallet wallet(*context().prefs);
    if (!wallet.buyKeyWithCoins()) return;
    // Each call buys once, so the popup stays, with fresh numbers, until the keys cover the
    // refused price.
    if (wallet.keys() >= tooFewPrice_)
        setShown(play_for_money, false); // the drag panel is still open: drop the picture again
    else
        showTooFewKeys();
}

void Story_level_script_handler::rememberRead(const Story_System& s, const level_system& l, int lines) {
    wn::PreferenceStore& prefs = *context().prefs;
    const std::string key = Keys::dialogueLinesRead(s.story_name, l.level, sceneName());
    // The stored count only grows, so a walk that repeats the same lines writes nothing.
    if (lines > prefs.getInt(key, 0)) prefs.setInt(key, lines);
}

TextWriteEffect* Story_level_script_handler::typewriter() const {
    return dialogue_text ? dialogue_text->getComponent<TextWriteEffect>() : nullptr;
}

bool Story_level_script_handler::lineTyping() const {
    TextWriteEffect* writer = typewriter();
    return writer && writer->isTyping();
}

void Story_level_script_handler::hurry_dialogue_line() {
    if (!lineTyping()) return;
    typewriter()->SkipDialogueAnim();
    // Noted for nextMovesOn(), so the second tap of a quick double tap does not also skip the line
    // it has just completed.
    hurriedAt_ = time().unscaledTime;
}

void Story_level_script_handler::dialogue_next() {
    // The first tap completes the text; a later one, once the double-tap time has passed, moves
    // the story on.
    if (lineTyping()) {
        hurry_dialogue_line();
        return;
    }
    if (nextMovesOn()) story_and_level_check();
}

bool Story_level_script_handler::nextMovesOn() const {
    return !lineTyping() && time().unscaledTime - hurriedAt_ >= kDoubleTapSeconds;
}

void Story_level_script_handler::complete_level(int lvl) {
    wn::PreferenceStore& prefs = *context().prefs;
    const std::string scene = sceneName();
    Story_System* story = nullptr;
    level_system* level = nullptr;
    for (Story_System& s : story_level_script.story_level_system) {
        // Ended stories are passed over, so a level number that they share with a running story
        // finds the running one.
        if (s.story_end || prefs.getString(Keys::storyEnd(s.story_name, scene)) == "end") continue;
        for (level_system& l : s.level_system)
            if (l.level == lvl) {
                story = &s;
                level = &l;
                break;
            }
        // The break above leaves only the inner loop; this one ends the search.
        if (level) break;
    }
    if (!level) return;
    Wallet wallet(prefs);
    // Refused before anything changes: the level stays open, and the price is kept for the popup
    // and for buying keys.
    if (level->object_price > wallet.keys()) {
        tooFewPrice_ = level->object_price;
        showTooFewKeys();
        setShown(play_for_money, true);
        return;
    }
    level->level_completed = true;
    // Flag and key are written together, the flag for the next walk and the key for the next visit
    // and the map's progress bar.
    prefs.setString(Keys::storyLevelDone(story->story_name, level->level, scene), "true");
    // The check above has already returned if the keys do not cover this price.
    wallet.trySpend(WalletCounter::Keys, level->object_price);
    offered_ = 0;
    bool waitForPanel = false;
    for (level_with_furniture_task& t : lvl_furniture_task) {
        if (t.lvl != level->level) continue;
        reveal(t);
        if (t.furniture_types_panel) {
            // One variant panel at a time: a panel the player reopened goes.
            for (level_with_furniture_task& other : lvl_furniture_task)
                if (other.furniture_types_panel != t.furniture_types_panel)
                    setShown(other.furniture_types_panel, false);
            setShown(Parent_Furniture_Types_UI, true);
            setShown(t.furniture_types_panel, true);
            // The walk is held back while the player chooses a variant; closePanel() resumes it.
            waitForPanel = true;
        }
    }
    if (!waitForPanel) story_and_level_check();
}

void Story_level_script_handler::reveal(level_with_furniture_task& t) {
    if (!t.furniture_object) return;
    setShown(t.furniture_object, true);
    playFurnitureAnimation(*t.furniture_object);
    if (t.particles_furniture) t.particles_furniture->play();
}

void Story_level_script_handler::chooseVariant(wn::SceneObject* furniture, int index) {
    if (!furniture) return;
    // Only the first three children are variants; any further child keeps its state.
    for (int i = 0; i < 3 && i < furniture->childCount(); ++i)
        furniture->child(i)->setActive(i == index);
    playFurnitureAnimation(*furniture);
    // The index is stored under the furniture's name and setUpFromStore() applies it to the
    // variant list, so the children and that list must be in the same order.
    Getting_Story_and_level(furniture->name(), index);
}

void Story_level_script_handler::Getting_Story_and_level(const std::string& name, int value) {
    for (level_with_furniture_task& t : lvl_furniture_task) {
        // Furniture without a variant list has no choice to remember and is skipped.
        if (t.nested_furniture_objects.furniture_with_multiple_types.empty() || !t.furniture_object ||
            t.furniture_object->name() != name)
            continue;
        if (t.particles_furniture) t.particles_furniture->play();
        context().prefs->setInt(Keys::furnitureVariant(name, sceneName()), value);
    }
}

void Story_level_script_handler::closePanel(wn::SceneObject* panel) {
    if (panel) panel->setActive(false);
    setShown(Parent_Furniture_Types_UI, false);
    // Takes up the walk that complete_level() left waiting, so the next dialogue or task appears.
    story_and_level_check();
}

void Story_level_script_handler::DisableObjects() {
    for (level_with_furniture_task& t : lvl_furniture_task)
        setShown(t.furniture_object, false);
}

void Story_level_script_handler::LastAnim() {
    setShown(Lights, true);
    // Removes the canvas that the walk showed when the story ended, to clear the view for the
    // closing animation.
    setShown(AnimLastCanvas, false);
    if (AnimLast) AnimLast->setEnabled(true);
}

void Story_level_script_handler::LastAnim2() {
    setShown(AnimLast2Canvas, true);
}

void Story_level_script_handler::NextLocation() {
    setShown(MoveLocationPopup, true);
}

void Story_level_script_handler::recover_canvas() {
    // Undoes the hiding done when the story ended; the walk schedules this for a story it finds
    // already over.
    setShown(overall_canvas_panel, true);
}
