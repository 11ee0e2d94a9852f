#pragma once
// Types a dialogue line into its text element one character every second
// frame; a tap asks for the whole line at once.
#include "engine/scene/Component.h"

#include <string>

namespace wn {
class Text;
}

class TextWriteEffect : public wn::Component {
  public:
    std::string DialogueText;
    wn::Text* dialogueTextComponent = nullptr;
    bool skipPressed = false;

    void awake() override;
    void StartTyping();
    void stopTyping();
    void SkipDialogueAnim() { skipPressed = true; }
    bool isTyping() const { return isRoutineRunning(routine_); }

  private:
    wn::Routine ShowDialogue();
    wn::RoutineId routine_ = 0;
    bool typing_ = false;
};
