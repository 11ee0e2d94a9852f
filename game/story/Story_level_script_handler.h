#pragma once
// The story controller of a location: decides which dialogue line or task is on
// offer, takes the keys when a task is completed, reveals the furniture, saves
// completions, variants and the story's end, and runs the closing hooks.
#include "engine/scene/Component.h"
#include "engine/ui/Button.h"
#include "game/story/LocationData.h"

#include <string>
#include <vector>

namespace wn {
class Text;
class Animator;
class ParticleSystem;
} // namespace wn
class TextWriteEffect;

using ObjRef = wn::Ref<wn::SceneObject>;

struct level_with_button_task {
    std::string level_name;
    int lvl = 0;
    ObjRef task_object_btn;
};

struct furniture_nested_objects {
    std::vector<ObjRef> furniture_with_multiple_types;
};

struct level_with_furniture_task {
    std::string furniture_name;
    int lvl = 0;
    ObjRef furniture_object;
    ObjRef furniture_types_panel;
    furniture_nested_objects nested_furniture_objects;
    wn::ParticleSystem* particles_furniture = nullptr;
};

struct Dialogue_actors {
    std::string id;
    ObjRef actors;
};

class Story_level_script_handler : public wn::Component {
  public:
    ObjRef MoveLocationPopup;
    ObjRef playBtn;
    Story_level_system story_level_script;
    std::vector<level_with_button_task> level_with_tasks;
    std::vector<level_with_furniture_task> lvl_furniture_task;
    std::vector<Dialogue_actors> dialogue_actors;
    ObjRef Parent_Furniture_Types_UI;
    ObjRef drag_drop_ui_object;
    ObjRef play_for_money;
    // The popup's message: what the task costs, what the player has, what is missing.
    wn::Text* play_for_money_text = nullptr;
    // The popup's "Buy a key" button: answers only while the coins cover a key.
    wn::Button* buy_key_button = nullptr;
    ObjRef overall_canvas_panel;
    ObjRef dialogue_panel;
    ObjRef Lights;
    wn::Animator* AnimLast = nullptr;
    ObjRef AnimLastCanvas;
    ObjRef AnimLast2Canvas;
    wn::Text* money_to_buy_furniture = nullptr;
    wn::Text* dialogue_text = nullptr;
    // The speaker's name over the line (not part of the story's own rules).
    wn::Text* speaker_name = nullptr;
    std::vector<std::string> speaker_names; // parallel to dialogue_actors
    // A finished room offers no task: the price badge goes and the finished
    // panel (with its way to the map) takes the play button's place.
    ObjRef price_badge;
    ObjRef finished_panel;
    bool Optimised = false;

    void onEnable() override;
    void start() override;

    void story_and_level_check();
    // "This task needs 4 keys. You have 1: win 3 more word levels."
    static std::string tooFewKeysText(int price, int keys);
    // The too-few-keys popup's "Buy a key": one key for the economy's price in
    // coins per tap; once the keys cover the task the popup goes and the
    // picture can be dropped again.
    void buy_key_for_coins();
    // The dialogue box's Next: a line still typing is shown whole first; the
    // tap after that advances (the second half of a double tap does not).
    void dialogue_next();
    // A tap on the dialogue box: the typing line is shown whole.
    void hurry_dialogue_line();
    // A Next this soon (real seconds) after a line was hurried is the second
    // tap of a double tap, and the whole line stays up to be read.
    static constexpr double kDoubleTapSeconds = 0.4;
    // Whether a dialogue line is still being typed.
    bool lineTyping() const;
    // Whether Next would move on now (the line is whole and was not just hurried).
    bool nextMovesOn() const;
    void complete_level(int lvl);
    void any_furniture_btn1(wn::SceneObject* furniture) { chooseVariant(furniture, 0); }
    void any_furniture_btn2(wn::SceneObject* furniture) { chooseVariant(furniture, 1); }
    void any_furniture_btn3(wn::SceneObject* furniture) { chooseVariant(furniture, 2); }
    void Getting_Story_and_level(const std::string& name, int value);
    void tick_nested_furniture_object(wn::SceneObject* panel) { closePanel(panel); }
    void cross_nested_furniture_panel(wn::SceneObject* panel) { closePanel(panel); }
    void DisableObjects();
    void LastAnim();
    void LastAnim2();
    void NextLocation();
    void recover_canvas();

    // The scene's name, which composes every store key of this location.
    std::string sceneName() const;
    // Whether the first story has ended (in memory or by its "end" key).
    bool storyEnded() const;
    // The task on offer (level number), or 0 while a line is shown or nothing is offered.
    int offeredLevel() const { return offered_; }

  private:
    void setUpFromStore();
    void reveal(level_with_furniture_task& t);
    void chooseVariant(wn::SceneObject* furniture, int index);
    void closePanel(wn::SceneObject* panel);
    void showLine(const dynamic_actors_& block, const dynamic_dialogues_by_actors_& line);
    void showFinished();
    TextWriteEffect* typewriter() const;
    // Remembers that the first `lines` lines of the level's dialogue were read.
    void rememberRead(const Story_System& s, const level_system& l, int lines);
    double hurriedAt_ = -1e9;
    void showTooFewKeys();
    int tooFewPrice_ = 0; // the price of the task the too-few-keys popup is about
    bool setUp_ = false;
    int offered_ = 0;
};
