#pragma once
// Plays named music and effects from the two sound tables: one music source,
// one effects source (a new effect cuts the previous one), levels 0 to 100.
// The music source is muted while the music switch is off and the effects
// source while the sound switch is off: the switches are asked when a sound
// starts and listened to while it plays, so the music goes on silently and is
// heard again the moment its switch is turned back on.
//
// A clip whose file has not arrived yet (the browser fetches sounds after its
// first frame) is not played: an effect asked for meanwhile is skipped, and
// the music last asked for starts when its file comes in.
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/Component.h"
#include "game/shell/SoundsData.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace wn {
class AudioSource;
}

class AudioController : public wn::Component {
  public:
    static AudioController* Instance;

    int soundLevel = 100;
    int musicLevel = 100;
    wn::AudioSource* bgSource = nullptr;
    wn::AudioSource* sfxSound = nullptr;
    const SoundsInfo* currentBgClip = nullptr;
    SoundsData sFX;
    SoundsData bG;
    std::vector<wn::AudioSource*> sceneBackgroundSounds; // kept for the scene data; unused

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    void PlayBgMusic(SoundsNames::Sound name);
    void SetBgMusicLevel(int level);
    void PlaySfxSound(SoundsNames::Sound name);
    void StopPlaySfx(wn::SceneObject* obj);

  private:
    // Mutes each source whose switch is off, unmutes the others.
    void followSwitches();

    bool duplicate_ = false;
    uint64_t arrivalsSeen_ = 0;
    std::optional<SoundsNames::Sound> wantedMusic_; // asked for while its file was not there
    wn::PrefWatch soundWatch_, musicWatch_;
};
