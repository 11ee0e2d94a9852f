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
#include "game/shell/SoundsData.h"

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

    // The manager's own sources play the clips the sound tables name (the one
    // list of sound files); one whose file has not arrived yet stays without.
    AudioSystem* audio = scene.context().audio;
    Resources* res = scene.context().resources;
    SoundsData effects, music;
    if (audio && res) {
        effects = SoundsData::load(*res, nullptr, "sfx");
        music = SoundsData::load(*res, nullptr, "music");
    }
    using Sound = SoundsNames::Sound;
    auto source = [&](const char* name, const SoundsData& table, Sound sound) {
        AudioSource& s = sm.addChild(name).addComponent<AudioSource>();
        const SoundsInfo* entry = table.find(sound);
        if (entry && !entry->file.empty() &&
            !res->isLate("sounds/" + std::filesystem::path(entry->file).filename().string()))
            s.setClip(audio->loadClip(entry->file));
        return &s;
    };
    manager.buttonClick = source("buttonClick", effects, Sound::ButtonClick);
    manager.menuMusic = source("menuMusic", music, Sound::MainMenu);
    manager.menuMusic->setLoop(true);
    manager.gameplayMusic = source("gameplayMusic", music, Sound::Rodozirer);
    manager.gameplayMusic->setLoop(true);
    manager.showPopup = source("showPopup", effects, Sound::showPopup);
    manager.hidePopup = source("hidePopup", effects, Sound::hidePopup);
    manager.shopItemBought = source("shopItemBought", effects, Sound::shopItemBought);
    manager.loadingArrive = source("loadingArrive", effects, Sound::loadingArrive);
    manager.loadingDepart = source("loadingDepart", effects, Sound::loadingDepart);
    manager.letterSelected = source("letterSelected", effects, Sound::letterSelected);
    manager.wordSolved = source("wordSolved", effects, Sound::wordSolved);
    manager.wrongWord = source("wrongWord", effects, Sound::wrongWord);
    manager.bonuscoin = source("bonuscoin", effects, Sound::bonuscoin);
    manager.hint = source("hint", effects, Sound::hint);
    manager.shuffle = source("shuffle", effects, Sound::shuffle);
    manager.claimExtraCoins = source("claimExtraCoins", effects, Sound::claimExtraCoins);
    manager.levelFinished = source("levelFinished", effects, Sound::levelFinished);

    // Every button of every screen clicks.
    Button::onAnyClick = [](Button&) {
        if (AudioController::Instance)
            AudioController::Instance->PlaySfxSound(SoundsNames::Sound::ButtonClick);
    };
}

} // namespace ShellObjects
