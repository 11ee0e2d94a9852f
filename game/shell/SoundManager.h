#pragma once
// The audio sources on the manager's children and the word-game screens'
// sound button. The sound and music switches themselves live in the store
// (SoundSwitches); the manager listens to them and keeps its music sources
// muted while the music is off and every other source while the sound is off.
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/Component.h"

namespace wn {
class AudioSource;
}

class SoundManager : public wn::Component {
  public:
    static SoundManager* Instance;

    wn::AudioSource* buttonClick = nullptr;
    wn::AudioSource* menuMusic = nullptr;
    wn::AudioSource* gameplayMusic = nullptr;
    wn::AudioSource* showPopup = nullptr;
    wn::AudioSource* hidePopup = nullptr;
    wn::AudioSource* shopItemBought = nullptr;
    wn::AudioSource* loadingArrive = nullptr;
    wn::AudioSource* loadingDepart = nullptr;
    wn::AudioSource* letterSelected = nullptr;
    wn::AudioSource* wordSolved = nullptr;
    wn::AudioSource* wrongWord = nullptr;
    wn::AudioSource* bonuscoin = nullptr;
    wn::AudioSource* hint = nullptr;
    wn::AudioSource* shuffle = nullptr;
    wn::AudioSource* claimExtraCoins = nullptr;
    wn::AudioSource* levelFinished = nullptr;

    void awake() override;
    void start() override;
    void onDestroy() override;

    // Each acts only while its switch is on: nothing starts while it is off.
    void Play_ButtonClick();
    void Play_MenuMusic();
    void Stop_MenuMusic();
    void Play_GameplayMusic();
    void Stop_GameplayMusic();
    void Play_Sound(wn::AudioSource* source);
    // Lowers the volume by at most `step` a frame; at 0 stops and restores the volume.
    void FadeOut(wn::AudioSource* source, float step);

    // The sound button of the word-game screens: both switches flip together
    // (off when the music is on), the marker shows when sound is off.
    static void ToggleSoundAndMusic(wn::EngineContext& ctx, wn::SceneObject* offMarker);
    // At screen start: show the marker when music is off.
    static void ShowMarkerState(wn::SceneObject* offMarker);

  private:
    bool switchOn(bool music) const;
    // Mutes each source below the manager whose switch is off. An audio
    // controller below it keeps its own two sources to the switches.
    void followSwitches();

    bool duplicate_ = false;
    wn::PrefWatch soundWatch_, musicWatch_;
};
