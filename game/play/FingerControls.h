#pragma once
// The finger marker: follows the pointer while it is held, collects the
// offered letters its trigger area meets (giving the last one back when the
// finger returns to the letter before it), mirrors them in the selected-letters
// strip and judges the word on release.
//
// On a desktop the keyboard drives the same selection: typing a letter selects
// the first unselected offered letter that carries it, Backspace gives the
// last one back and Enter judges (Escape is the screen's back key, BackKey).
#include "engine/math/Math.h"
#include "engine/scene/Component.h"

#include <string>
#include <vector>

namespace wn {
class Animator;
class CircleCollider2D;
class ParticleSystem;
class RectTransform;
} // namespace wn

class Main;
class OfferedLetter;

class FingerControls : public wn::Component {
  public:
    wn::RectTransform* canvasRect = nullptr;
    wn::Vec2 screenPosition;
    wn::Vec2 viewportPosition;
    std::vector<OfferedLetter*> listOfSelectedLetters;
    bool holdingDownFinger = false;
    std::vector<std::string> finishedWords;
    std::vector<std::string> finishedAdditionalWords;
    int consecutiveWordsFound = 0;
    wn::Animator* consecutiveWordsAnimator = nullptr;
    std::vector<wn::SceneObject*> consecutiveWordsSprites;
    Main* line = nullptr;

    void awake() override;
    void update() override;
    void onTriggerEnter2D(wn::Collider2D& other) override;

    // Places obj on the canvas under a screen point (pixels, y up).
    void SetObjectPositionToCanvasPosition(wn::SceneObject& obj, wn::Vec2 screenPoint);
    void CheckIfSelectedLettersAreValid();
    void ExtraWordFound();

    // The selection steps the finger and the keyboard share.
    void selectLetter(OfferedLetter& x);
    void giveBackLastLetter();
    // The word spelled by the current selection.
    std::string selectedWord() const;

  private:
    void handlePointer();
    void handleKeyboard();
    void revealWord(const std::string& w);
    void playStrip(const char* state);
    wn::Animator* stripAnimator() const;
    wn::SceneObject* stripTile(const std::string& letter, bool activeOnly) const;
    bool isSelected(const OfferedLetter* x) const;

    wn::CircleCollider2D* trigger_ = nullptr;
    wn::ParticleSystem* particle_ = nullptr;
};
