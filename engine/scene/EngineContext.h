#pragma once
// The services a component can reach through its object. The app owns them;
// scenes and components hold only this table of pointers (any may be null in
// a test that does not need it).
#include "engine/routine/Routine.h"
#include "engine/scene/FrameRequests.h"
#include "engine/scene/Time.h"

namespace wn {

class Input;
class PreferenceStore;
class PersistentStorage;
class HttpClient;
class SceneManager;
class Resources;
class AudioSystem;
class Renderer;
class TextureCache;
class FontCache;
class UiSystem;
class Platform;
class Random;
class Reachability;
class TweenSystem;
class Physics2D;

struct EngineContext {
    Time time;
    RoutineClock clock;   // mirrors `time` for routines and delayed calls
    FrameRequests frames; // components that animate by themselves ask for frames here
    Input* input = nullptr;
    PreferenceStore* prefs = nullptr;
    PersistentStorage* storage = nullptr; // whether progress outlives the run (the browser may refuse)
    HttpClient* http = nullptr;
    SceneManager* scenes = nullptr;
    Resources* resources = nullptr;
    AudioSystem* audio = nullptr;
    Renderer* renderer = nullptr;
    TextureCache* textures = nullptr;
    FontCache* fonts = nullptr;
    UiSystem* ui = nullptr;
    Platform* platform = nullptr;
    Random* random = nullptr;
    Reachability* reachability = nullptr;
    TweenSystem* tweens = nullptr;
    Physics2D* physics2d = nullptr;
    int screenWidth = 1080; // pixels of the drawing surface
    int screenHeight = 1920;
    bool headless = false;
};

} // namespace wn
