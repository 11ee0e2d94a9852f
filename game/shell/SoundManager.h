#pragma once
// The persistent sound and music switches ("SoundOn", "MusicOn") and the
// audio sources on the manager's children, muted and unmuted all at once.
#include "engine/scene/Component.h"

namespace wn {
class AudioSource;
}

class SoundManager : public wn::Component {
  public:
    static SoundManager* Instance;
    static int soundOn;
    static int musicOn;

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

    void Play_ButtonClick();
    void Play_MenuMusic();
    void Stop_MenuMusic();
    void Play_GameplayMusic();
    void Stop_GameplayMusic();
    void Play_Sound(wn::AudioSource* source);
    // Lowers the volume by at most `step` a frame; at 0 stops and restores the volume.
    void FadeOut(wn::AudioSource* source, float step);
    void MuteAllSounds();
    void UnmuteAllSounds();

    // The sound button of the word-game screens: both switches flip together,
    // both keys are written and saved, the marker shows when sound is off.
    static void ToggleSoundAndMusic(wn::EngineContext& ctx, wn::SceneObject* offMarker);
    // At screen start: show the marker when music is off.
    static void ShowMarkerState(wn::SceneObject* offMarker);

  private:
    void setMuteAll(bool mute);
    bool duplicate_ = false;
};
