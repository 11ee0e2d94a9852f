#include "game/scenes/ShellObjects.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/res/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "game/engagement/DailyVisitRecorder.h"
#include "game/remote/PlistORBControler.h"
#include "game/scenes/AdObjects.h"
#include "game/shell/AudioController.h"
#include "game/shell/SoundManager.h"

#include <filesystem>

using namespace wn;

namespace ShellObjects {

void build(Scene& scene) {
    // The remote configuration starts fetching as soon as the first scene exists.
    scene.createObject("PlistORBControler").addComponent<PlistORBControler>();
    AdObjects::build(scene);
    // Leaving the game on any screen counts as a visit for the daily rewards.
    scene.createObject("DailyVisitRecorder").addComponent<DailyVisitRecorder>();

    // The controller's two sources live under the sound manager, so the sound
    // toggle's mute reaches the music and the effects too.
    SceneObject& sm = scene.createObject("SoundManager");
    SoundManager& manager = sm.addComponent<SoundManager>();
    SceneObject& acObj = sm.addChild("AudioController");
    AudioController& ac = acObj.addComponent<AudioController>();
    ac.bgSource = &acObj.addChild("Music").addComponent<AudioSource>();
    ac.sfxSound = &acObj.addChild("Effects").addComponent<AudioSource>();

    AudioSystem* audio = scene.context().audio;
    Resources* res = scene.context().resources;
    auto source = [&](const char* name, const char* file) {
        AudioSource& s = sm.addChild(name).addComponent<AudioSource>();
        if (audio && res) {
            std::filesystem::path p = res->pathOf(std::string("sounds/") + file);
            if (!p.empty()) s.setClip(audio->loadClip(p.string()));
        }
        return &s;
    };
    manager.buttonClick = source("buttonClick", "ButtonClick.wav");
    manager.menuMusic = source("menuMusic", "MainMenu.ogg");
    manager.menuMusic->setLoop(true);
    manager.gameplayMusic = source("gameplayMusic", "Rodozirer.ogg");
    manager.gameplayMusic->setLoop(true);
    manager.showPopup = source("showPopup", "showPopup.wav");
    manager.hidePopup = source("hidePopup", "hidePopup.wav");
    manager.shopItemBought = source("shopItemBought", "shopItemBought.wav");
    manager.loadingArrive = source("loadingArrive", "loadingArrive.wav");
    manager.loadingDepart = source("loadingDepart", "loadingDepart.wav");
    manager.letterSelected = source("letterSelected", "letterSelected.wav");
    manager.wordSolved = source("wordSolved", "wordSolved.wav");
    manager.wrongWord = source("wrongWord", "wrongWord.wav");
    manager.bonuscoin = source("bonuscoin", "bonuscoin.wav");
    manager.hint = source("hint", "hint.wav");
    manager.shuffle = source("shuffle", "shuffle.wav");
    manager.claimExtraCoins = source("claimExtraCoins", "claimExtraCoins.wav");
    manager.levelFinished = source("levelFinished", "levelFinished.wav");

    // Every button of every screen clicks.
    Button::onAnyClick = [](Button&) {
        if (AudioController::Instance)
            AudioController::Instance->PlaySfxSound(SoundsNames::Sound::ButtonClick);
    };
}

} // namespace ShellObjects
