#pragma once
// The player's two sound switches: "SoundOn" for the effects and "MusicOn" for
// the music, integer preferences holding 1 (on) or 0 (off). The store is the
// one place they live and this is their only writer; nothing keeps a copy.
// Whoever plays sound asks when it starts a sound and listens (listen() below)
// for as long as it may be playing, so a switch turned off silences what is
// already playing on every screen, and turning it on again lets it be heard.
#include "engine/prefs/PreferenceStore.h"

#include <functional>
#include <string_view>

enum class SoundSwitch { Sound, Music };

class SoundSwitches {
  public:
    explicit SoundSwitches(wn::PreferenceStore& store) : store_(store) {}

    static std::string_view keyOf(SoundSwitch which);

    // A switch never written reads as on, as on a first start.
    bool isOn(SoundSwitch which) const;
    bool soundOn() const { return isOn(SoundSwitch::Sound); }
    bool musicOn() const { return isOn(SoundSwitch::Music); }

    // Each writes both keys (the other keeps its reading) and saves at once:
    // a player's choice must survive the game being killed right after.
    void set(SoundSwitch which, bool on);
    void setBoth(bool on);
    // The first start stores both switches on; later starts find "SoundOn".
    void storeDefaultsOnFirstStart();

    // Calls `listener` with the new state after every change of `which`,
    // whoever made it (a reset deleting every key included), for as long as
    // the returned watch lives.
    using Listener = std::function<void(bool on)>;
    [[nodiscard]] wn::PrefWatch listen(SoundSwitch which, Listener listener) const;

  private:
    void write(bool sound, bool music);

    wn::PreferenceStore& store_;
};
