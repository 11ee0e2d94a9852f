#pragma once
// One page of the opening story that plays once after the privacy consent.
// The component sits on an object inside the page (its parent is the page, its
// grandparent the whole story): the page's line appears 3 s after the page
// opens, the page leaves by itself 8 s later through its 2 s end animation, or
// 2 s after the player taps next; skip ends the whole story on the main menu.
#include "engine/scene/Component.h"

class Story_at_start : public wn::Component {
  public:
    static constexpr double dialogueDelay = 3.0;
    static constexpr double speakingTime = 8.0;
    static constexpr double leavingTime = 2.0;
    static constexpr const char* endState = "story_1_end_animation";

    wn::SceneObject* next_story = nullptr;
    wn::SceneObject* main_menu = nullptr;
    wn::SceneObject* dialogue_animation_object = nullptr;
    bool skiped = false;

    void start() override;

    void dialogue_active();
    void after_dialogue();
    void Kiayar();
    // The page's next button.
    void next();
    // The story's skip button.
    void skip_story();

  private:
    void playEnd();
    // Closes the whole story on the main menu.
    void endStory();
};
