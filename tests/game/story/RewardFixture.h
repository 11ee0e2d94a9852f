#pragma once
// A small stand-in for the level-finished popup: a reward area with fifteen
// coin sprites and a key under the reward icons, two counters at the top of
// the screen and the sound controller the flights play through.
#include "tests/game/shell/ShellFixture.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/shell/AudioController.h"
#include "game/story/CollectionAnimation.h"

#include <memory>
#include <string>

struct RewardFixture : ShellFixture {
    // These point at objects inside the loaded scene, which the fixture does not delete. They are
    // null until build() has run, and the helpers below follow them without a check.
    CollectionAnimation* reward = nullptr;
    wn::SceneObject* area = nullptr;
    wn::SceneObject* coinCounter = nullptr;
    wn::SceneObject* keyCounter = nullptr;
    wn::Animator* popupAnimator = nullptr;
    wn::Text *coinsNow = nullptr, *keysNow = nullptr, *coinsGained = nullptr, *keysGained = nullptr;

    // Makes a controller that holds named states and nothing else, which is enough for a test to
    // ask which state an icon is in.
    static std::shared_ptr<const wn::AnimatorController> states(std::initializer_list<const char*> names) {
        auto c = std::make_shared<wn::AnimatorController>("Test");
        for (const char* n : names)
            c->addState(n);
        return c;
    }

    static wn::Text& text(wn::SceneObject& parent, const std::string& name) {
        return parent.addChild(name, true).addComponent<wn::Text>();
    }

    // Builds the screen; `step` is the coins' speed. The reward area starts
    // hidden, as it does inside its popup.
    void build(float step = 1800) {
        load("Reward", [this, step](wn::Scene& s) {
            auto& audio = s.createObject("AudioController");
            auto& ac = audio.addComponent<AudioController>();
            ac.bgSource = &audio.addChild("Music").addComponent<wn::AudioSource>();
            ac.sfxSound = &audio.addChild("Effects").addComponent<wn::AudioSource>();

            auto& canvas = s.createObject("Canvas", true);
            canvas.addComponent<wn::Canvas>();
            coinCounter = &canvas.addChild("CoinCounter", true);
            // The coin counter is on the right and the coin icon on the left, while the key's pair
            // is the other way round. A sprite that ends at the wrong counter therefore shows in
            // the sign of its x.
            coinCounter->rectTransform()->anchoredPosition = {300, 800};
            coinsNow = &text(*coinCounter, "Text");
            keyCounter = &canvas.addChild("KeyCounter", true);
            keyCounter->rectTransform()->anchoredPosition = {-300, 800};
            keysNow = &text(*keyCounter, "Text");

            auto& popup = canvas.addChild("LevelFinished", true);
            // The popup has an animator of its own, separate from those of the two icons, and it
            // is handed to the reward below as `anim`.
            popupAnimator = &popup.addComponent<wn::Animator>(states({"Idle", "Buttons"}));
            area = &popup.addChild("Reward", true);
            auto& r = area->addComponent<CollectionAnimation>();
            r.step = step;
            auto& coinIcon = area->addChild("CoinIcon", true);
            coinIcon.rectTransform()->anchoredPosition = {-120, -100};
            coinIcon.addComponent<wn::Animator>(states({"Idle", "Bounce", "Empty"}));
            coinsGained = &text(coinIcon, "Gained");
            auto& keyIcon = area->addChild("KeyIcon", true);
            keyIcon.rectTransform()->anchoredPosition = {120, -100};
            keyIcon.addComponent<wn::Animator>(states({"Idle", "Bounce", "Empty"}));
            keysGained = &text(keyIcon, "Gained");
            // The loop runs to the animation's own coinCount, so every slot in Coins gets a sprite
            // if that number changes.
            for (int i = 0; i < CollectionAnimation::coinCount; ++i) {
                auto& coin = area->addChild("Coin" + std::to_string(i), true);
                // Each coin lies at the same position as the coin icon and is inactive, so nothing
                // shows until it is switched on. The key is set up the same way at its own icon.
                coin.rectTransform()->anchoredPosition = {-120, -100};
                coin.setActive(false);
                r.Coins[size_t(i)] = coin.ref();
            }
            auto& key = area->addChild("Key", true);
            key.rectTransform()->anchoredPosition = {120, -100};
            key.setActive(false);
            r.Key = key.ref();
            r.GainedCoinImg = coinIcon.ref();
            r.GainedKeyImg = keyIcon.ref();
            r.CoinCollection = coinCounter->ref();
            r.KeyCollection = keyCounter->ref();
            r.TextCoinCurrent = coinsNow;
            r.TextKeyCurrent = keysNow;
            r.TextCoinsGained = coinsGained;
            r.TextKeyGained = keysGained;
            r.anim = popupAnimator;
            // The area is hidden only after its children exist and the references are set, so it
            // is fully wired by the time show() activates it.
            area->setActive(false);
            reward = &r;
        });
        // One frame runs while the area is still hidden, so tests begin from a scene that has
        // already been updated once.
        frames(1);
    }

    // Shows the reward area as the popup does when it opens.
    void show() {
        area->setActive(true);
        frames(1);
    }
    // A won level: the level end pays the reward in the frame of the win,
    // then the popup opens.
    void win(bool replay = false) {
        reward->payReward(replay);
        show();
    }

    // `icon` must be "CoinIcon" or "KeyIcon": the result of find() is used directly, and the child
    // needs an Animator. The answer is one of Idle, Bounce or Empty.
    std::string iconState(const char* icon) const {
        return area->find(icon)->getComponent<wn::Animator>()->currentStateName();
    }
    // Counts the flags the animation keeps for sprites on the move, the key as one and each coin
    // as one. The key with three coins gives 4, and 0 means that nothing is flying.
    int flying() const {
        int n = reward->animateKey ? 1 : 0;
        for (bool b : reward->animateCoin)
            n += b ? 1 : 0;
        return n;
    }
};
