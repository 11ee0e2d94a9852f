/*
 * Types out the text its element already holds, using a routine that appends one character at a
 * time. The caller must set the text before StartTyping(); stopTyping() drops both the line and
 * the routine.
 */
#include "game/story/TextWriteEffect.h"

#include "engine/render/Utf8.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"

void TextWriteEffect::awake() {
    if (!dialogueTextComponent) dialogueTextComponent = getComponent<wn::Text>();
}

void TextWriteEffect::StartTyping() {
    if (!dialogueTextComponent) return;
    skipPressed = false;
    // Copied before the element is emptied, as the routine types from this copy.
    DialogueText = dialogueTextComponent->text;
    dialogueTextComponent->setText("");
    if (typing_) stopRoutine(routine_);
    routine_ = startRoutine(ShowDialogue(), "ShowDialogue");
}

void TextWriteEffect::stopTyping() {
    skipPressed = true;
    if (typing_) stopRoutine(routine_);
    // A stopped routine does not reach its own last line, so the flag is cleared here.
    typing_ = false;
    DialogueText.clear();
    if (dialogueTextComponent) dialogueTextComponent->setText("");
}

wn::Routine TextWriteEffect::ShowDialogue() {
    typing_ = true;
    // Whole characters, never half of a multi-byte letter.
    size_t i = 0;
    while (i < DialogueText.size()) {
        if (skipPressed) {
            dialogueTextComponent->setText(DialogueText);
            skipPressed = false;
            break;
        }
        size_t len = 1;
        unsigned char c = static_cast<unsigned char>(DialogueText[i]);
        // The lead byte gives the length: 0xC3 falls in the two-byte range, so both bytes are
        // appended together.
        if (c >= 0xF0)
            len = 4;
        else if (c >= 0xE0)
            len = 3;
        else if (c >= 0xC0)
            len = 2;
        dialogueTextComponent->setText(dialogueTextComponent->text + DialogueText.substr(i, len));
        i += len;
        co_await wn::endOfFrame();
        co_await wn::endOfFrame();
    }
    typing_ = false;
}
