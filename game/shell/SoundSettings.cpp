#include "game/shell/SoundSettings.h"

#include "game/core/SoundSwitches.h"
#include "game/shell/AudioController.h"

void SoundSettings::start() {
    // A marker assigned beforehand is kept, and only an unset one is looked up by name.
    if (!soundOffMarker) soundOffMarker = object().findDescendant("SoundOnOff");
    if (!musicOffMarker) musicOffMarker = object().findDescendant("MusicOnOff");
    InitialiseSoundSettings();
}

void SoundSettings::InitialiseSoundSettings() {
    SoundSwitches switches(*context().prefs);
    if (soundOffMarker) soundOffMarker->setActive(!switches.soundOn());
    if (musicOffMarker) musicOffMarker->setActive(!switches.musicOn());
}

void SoundSettings::SoundOnOff() {
    SoundSwitches switches(*context().prefs);
    const bool turnOn = !switches.soundOn();
    switches.set(SoundSwitch::Sound, turnOn);
    // The button's own click came while sound was off; a fresh one tells the player it is back.
    if (turnOn && AudioController::Instance)
        AudioController::Instance->PlaySfxSound(SoundsNames::Sound::ButtonClick);
    if (soundOffMarker) soundOffMarker->setActive(!turnOn);
}

void SoundSettings::MusicOnOff() {
    // The music players listen to the switch: the screen's own music goes
    // silent and is heard again from where it has got to when the music comes
    // back. Starting a piece here would play it over the screen's.
    SoundSwitches switches(*context().prefs);
    const bool turnOn = !switches.musicOn();
    switches.set(SoundSwitch::Music, turnOn);
    if (musicOffMarker) musicOffMarker->setActive(!turnOn);
}

void SettingsPopup::SoundOn() {
    if (AudioController::Instance) AudioController::Instance->soundLevel = 100;
}
void SettingsPopup::SoundOff() {
    if (AudioController::Instance) AudioController::Instance->soundLevel = 0;
}
void SettingsPopup::ChangeSoundLevel() {
    // Any nonzero level counts as on: 40 becomes 0, and 0 becomes 100.
    if (auto* a = AudioController::Instance) a->soundLevel = a->soundLevel == 0 ? 100 : 0;
}
void SettingsPopup::MusicOn() {
    if (AudioController::Instance) AudioController::Instance->SetBgMusicLevel(100);
}
void SettingsPopup::MusicOff() {
    if (AudioController::Instance) AudioController::Instance->SetBgMusicLevel(0);
}
void SettingsPopup::ChangeMusicLevel() {
    if (auto* a = AudioController::Instance) a->SetBgMusicLevel(a->musicLevel == 0 ? 100 : 0);
}
