/*
 * Runs two panels over different state. SoundSettings flips SoundManager's static switches, saves
 * them and shows the off markers; SettingsPopup sets levels on the AudioController instead and
 * leaves the switches alone.
 */
#include "game/shell/SoundSettings.h"

#include "engine/prefs/PreferenceStore.h"
#include "game/shell/AudioController.h"
#include "game/shell/SoundManager.h"

void SoundSettings::start() {
    // A marker assigned beforehand is kept, and only an unset one is looked up by name.
    if (!soundOffMarker) soundOffMarker = object().findDescendant("SoundOnOff");
    if (!musicOffMarker) musicOffMarker = object().findDescendant("MusicOnOff");
    InitialiseSoundSettings();
}

void SoundSettings::InitialiseSoundSettings() {
    wn::PreferenceStore& p = *context().prefs;
    // Without a saved SoundOn the static switches keep their current values, and the markers
    // follow those.
    if (p.hasKey("SoundOn")) {
        SoundManager::musicOn = p.getInt("MusicOn");
        SoundManager::soundOn = p.getInt("SoundOn");
    }
    if (soundOffMarker) soundOffMarker->setActive(SoundManager::soundOn == 0);
    if (musicOffMarker) musicOffMarker->setActive(SoundManager::musicOn == 0);
}

// Both keys are written even when one switch changed, because readers test only for SoundOn before
// they read the pair.
void SoundSettings::writeBoth() {
    wn::PreferenceStore& p = *context().prefs;
    p.setInt("SoundOn", SoundManager::soundOn);
    p.setInt("MusicOn", SoundManager::musicOn);
    p.save();
}

void SoundSettings::SoundOnOff() {
    if (SoundManager::soundOn == 1) {
        SoundManager::soundOn = 0;
        if (soundOffMarker) soundOffMarker->setActive(true);
    } else {
        SoundManager::soundOn = 1;
        if (AudioController::Instance)
            AudioController::Instance->PlaySfxSound(SoundsNames::Sound::ButtonClick);
        if (soundOffMarker) soundOffMarker->setActive(false);
    }
    writeBoth();
}

void SoundSettings::MusicOnOff() {
    if (SoundManager::musicOn == 1) {
        // Stopped before the switch is cleared, because Stop_MenuMusic() does nothing once musicOn
        // is 0. The other branch sets musicOn before playing for the same reason.
        if (SoundManager::Instance) SoundManager::Instance->Stop_MenuMusic();
        SoundManager::musicOn = 0;
        if (musicOffMarker) musicOffMarker->setActive(true);
    } else {
        SoundManager::musicOn = 1;
        if (SoundManager::Instance) SoundManager::Instance->Play_MenuMusic();
        if (musicOffMarker) musicOffMarker->setActive(false);
    }
    writeBoth();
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
