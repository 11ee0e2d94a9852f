/*
 * Maps each switch to its preference key and sends both setters and the first-start defaults
 * through write(), so the two keys are stored and saved together.
 */
#include "game/core/SoundSwitches.h"

#include "game/core/Keys.h"

std::string_view SoundSwitches::keyOf(SoundSwitch which) {
    return which == SoundSwitch::Sound ? Keys::SoundOn : Keys::MusicOn;
}

bool SoundSwitches::isOn(SoundSwitch which) const {
    return store_.getInt(keyOf(which), 1) != 0;
}

void SoundSwitches::write(bool sound, bool music) {
    store_.setInt(Keys::SoundOn, sound ? 1 : 0);
    store_.setInt(Keys::MusicOn, music ? 1 : 0);
    store_.save();
}

void SoundSwitches::set(SoundSwitch which, bool on) {
    write(which == SoundSwitch::Sound ? on : soundOn(), which == SoundSwitch::Music ? on : musicOn());
}

void SoundSwitches::setBoth(bool on) {
    write(on, on);
}

void SoundSwitches::storeDefaultsOnFirstStart() {
    // Testing one key is enough, because write() stores both.
    if (!store_.hasKey(Keys::SoundOn)) write(true, true);
}

wn::PrefWatch SoundSwitches::listen(SoundSwitch which, Listener listener) const {
    wn::PreferenceStore* store = &store_;
    // The callback captures the store's address instead of this, so a short-lived SoundSwitches
    // may set up the watch; the store must outlive it.
    return store_.watch(keyOf(which), [store, which, listener = std::move(listener)] {
        listener(SoundSwitches(*store).isOn(which));
    });
}
