#pragma once
// A settings panel with the sound and music switches (kept by SoundSwitches;
// whoever plays sound follows them). "SoundOnOff" and "MusicOnOff" are the
// panel's "off" markers, shown while a switch is off.
#include "engine/scene/Component.h"

class SoundSettings : public wn::Component {
  public:
    wn::SceneObject* soundOffMarker = nullptr; // "SoundOnOff"
    wn::SceneObject* musicOffMarker = nullptr; // "MusicOnOff"

    void start() override;
    void InitialiseSoundSettings();
    void SoundOnOff();
    void MusicOnOff();
};

// Levels of the audio controller for the current run only (not saved).
class SettingsPopup : public wn::Component {
  public:
    void SoundOn();
    void SoundOff();
    void ChangeSoundLevel();
    void MusicOn();
    void MusicOff();
    void ChangeMusicLevel();
};
