#pragma once
// Plays named music and effects from the two sound tables: one music source,
// one effects source (a new effect cuts the previous one), levels 0 to 100.
#include "engine/scene/Component.h"
#include "game/shell/SoundsData.h"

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
    void onDestroy() override;

    void PlayBgMusic(SoundsNames::Sound name);
    void SetBgMusicLevel(int level);
    void PlaySfxSound(SoundsNames::Sound name);
    void StopPlaySfx(wn::SceneObject* obj);

  private:
    bool duplicate_ = false;
};
