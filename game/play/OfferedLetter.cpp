/*
 * Finds the letter's text face once, at awake, and keeps it.
 */
#include "game/play/OfferedLetter.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"

void OfferedLetter::awake() {
    if (wn::SceneObject* face = object().find("LetterImage")) letterHolder = face->getComponent<wn::Text>();
}
