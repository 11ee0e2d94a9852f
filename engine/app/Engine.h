#pragma once
// The engine: owns every service, the window and the main loop.
//
// One frame, in order: drain the main-thread queue (HTTP completions) -> input
// -> UI pointer events -> trigger overlaps -> background scene loads -> update
// -> routines and delayed calls -> animators and tweens -> late update ->
// layout -> render -> end-of-frame routines -> deferred destroys and scene
// switch -> preference flush. step(dt) runs exactly one frame without sleeping,
// so tests and scripts are deterministic.
//
// Windowed, run() is idle-aware: a frame is presented only when its picture
// differs from the last one shown (Renderer::frameSignature), and when nothing
// wants the next frame (see FrameRequests.h for what counts) the loop sleeps in
// SDL_WaitEventTimeout until input, a network answer, or the next due timer
// (routine wait, delayed call, wakeAt). Sound plays on the mixer's own thread.
#include "engine/scene/EngineContext.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct SDL_Window;
union SDL_Event;
struct SDL_Renderer;

namespace wn {

class SceneManager;
class AnimatorSystem;
class Physics2D;
class DataFolderLock;
class DataFolderSync;
class RenderSystem;

struct EngineConfig {
    bool headless = false;
    int windowWidth = 540; // pixels; 9:16 by default
    int windowHeight = 960;
    bool fullscreen = false;
    // The window's size and place are kept in the data folder between runs
    // ("window-geometry"); a size given on the command line wins over it.
    bool rememberWindow = true;
    bool windowSizeGiven = false;
    std::optional<std::filesystem::path> dataDir; // default: the platform's data folder
    bool memoryPrefs = false;                     // tests: no file at all
    uint64_t seed = 0;                            // 0: seeded from the clock
    std::filesystem::path contentDir;             // default: Platform::defaultContentDir(appName)
    std::string appName = "wordnest";             // names ../share/<appName> for an installed game
    bool audioDevice = true;                      // false: the silent back-end
    // Headless runs play silently unless this asks for the device too (SDL's
    // disk driver then records what a player would hear).
    bool audioDeviceWhenHeadless = false;
    std::string title = "Wordnest";
    // run() presents only changed frames and sleeps while nothing moves. Auto:
    // windowed runs do and headless ones step flat out (tests turn it on to check the loop).
    enum class IdleLoop { Auto, On, Off };
    IdleLoop idleLoop = IdleLoop::Auto;
    // When set, shutdown writes one line per frame ("step S" / "present S", seconds
    // since init) there: the idle measurements count them over a time window.
    std::filesystem::path frameLog;
    bool drawEveryFrame = true; // false: frames skip drawing (benchmarks of the rest); screenshots still draw
};

class Engine {
  public:
    explicit Engine(EngineConfig config);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Opens the window (or the off-screen surface), the store and the devices.
    // On failure returns false with one plain sentence in `error`.
    bool init(std::string* error);

    EngineContext& context() { return ctx_; }
    SceneManager& scenes() { return *scenes_; }
    Input& input() { return *input_; }
    PreferenceStore& prefs() { return *prefs_; }
    PersistentStorage& storage() { return *storage_; }
    Resources& resources() { return *resources_; }
    Renderer& renderer() { return *renderer_; }
    UiSystem& ui() { return *ui_; }
    AudioSystem& audio() { return *audio_; }
    HttpClient& http() { return *http_; }
    Platform& platform() { return *platform_; }
    const EngineConfig& config() const { return config_; }
    const std::filesystem::path& dataDir() const { return dataDir_; }

    // Runs one frame of `dt` game seconds (before the time scale).
    void step(double dt);
    // Seconds until a frame is next needed: 0 for at once, a large value when only
    // input can change anything. What run() sleeps for between frames.
    double secondsUntilNextFrame();
    // One turn of the real-time loop, the desktop's and the browser's alike:
    // steps with the real seconds gone by since the last turn (all of a sleep,
    // at most 0.1 s of a stall) and returns how long the loop may then sleep
    // (0: the next turn at once). run() is these turns and the waits between.
    double loopTurn(double elapsed, bool slept);
    // Frames stepped and presented since start (the idle measurements read these).
    struct FrameCounters {
        uint64_t steps = 0;
        uint64_t presents = 0;
    };
    const FrameCounters& frameCounters() const { return counters_; }
    // The real-time loop, until the window closes or quit is asked for.
    int run();
    void requestQuit() { quit_ = true; }
    bool quitRequested() const { return quit_; }

    // Application pause/resume and quit (commit the store synchronously).
    void pause(bool paused);
    void shutdown();

    // Draws the current frame again and writes it as PNG.
    bool screenshot(const std::filesystem::path& file);
    // Time-scale helper mirrored into context().time.
    void setTimeScale(float s);

    // Hooks the game can set: after each frame's render (debug overlays, etc.).
    std::function<void()> afterRender;
    // Called by shutdown once the scenes have heard the quit and before the
    // store is committed, with every service still up (the explorer reads what
    // a quit leaves behind).
    std::function<void()> beforeClose;

    // Takes one SDL event as the window's loop does each frame (window
    // changes, F11, then the input queue). Scripts hand their built key
    // events here, headless too, so a scripted key goes the player's way.
    void handleEvent(SDL_Event& ev);

  private:
    // forReadBack: the frame reaches the device even when its picture is the one
    // on screen (a screenshot reads it back).
    void render(bool forReadBack = false);
    void toggleFullscreen();
    void restoreWindowGeometry(int& x, int& y, int& w, int& h) const;
    void saveWindowGeometry();
    EngineConfig config_;
    FrameCounters counters_;
    std::vector<std::pair<char, double>> frameLog_;
    double sinceInit() const;
    static double sinceLaunch();
    // The longest single sleep; a longer wait is slept in turns.
    static constexpr double kLongestSleep = 60;
    // The browser build's loop (Engine.web.cpp): a turn runs from an animation
    // frame while something moves and from a timer (or the first event) while
    // nothing does, so a still page asks the browser for no frames at all.
    static int browserFrame(double now, void* engine);
    static void browserTimer(void* engine);
    static int browserEventArrived(void* engine, SDL_Event* event);
    void browserTurn();
    void browserSchedule(double wait);
    double browserLastTurn_ = -1; // browser clock, seconds
    bool browserSlept_ = false;   // the turn comes after a sleep on a timer
    bool browserFramePending_ = false;
    bool browserInTurn_ = false;
    long browserTimer_ = 0; // the pending wake-up timer, 0 when none
    double firstPresentSinceLaunch_ = -1;
    std::chrono::steady_clock::time_point initTime_ = std::chrono::steady_clock::now();
    uint64_t lastPresented_ = 0; // signature of the frame on screen
    bool forcePresent_ = true;   // exposed, resized: the window needs a frame whatever it shows
    bool stepDidWork_ = true;    // the last step ran something (input, a routine, a call, an answer...)
    bool recheckOnly_ = false;   // the next step only tests waited-for conditions again
    bool inputThisStep_ = false;
    bool motionThisStep_ = false;
    bool wokeIdle_ = false; // this step was a timer or poll wake-up of the sleeping loop
    bool idleLoop_ = false;
    uint32_t wakeEvent_ = 0; // pushed by the network thread
    EngineContext ctx_;
    std::filesystem::path dataDir_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdlRenderer_ = nullptr;
    std::unique_ptr<DataFolderLock> lock_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<PreferenceStore> prefs_;
    std::unique_ptr<PersistentStorage> storage_;
    std::unique_ptr<DataFolderSync> folderSync_;
    std::unique_ptr<HttpClient> http_;
    std::unique_ptr<Resources> resources_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<TextureCache> textures_;
    std::unique_ptr<FontCache> fonts_;
    std::unique_ptr<UiSystem> ui_;
    std::unique_ptr<AudioSystem> audio_;
    std::unique_ptr<Platform> platform_;
    std::unique_ptr<Random> random_;
    std::unique_ptr<Reachability> reachability_;
    std::unique_ptr<TweenSystem> tweens_;
    std::unique_ptr<AnimatorSystem> animators_;
    std::unique_ptr<Physics2D> physics2d_;
    std::unique_ptr<RenderSystem> renderSystem_;
    std::unique_ptr<SceneManager> scenes_;
    bool sdlUp_ = false;
    bool quit_ = false;
    bool paused_ = false;
    bool shutDown_ = false;
};

} // namespace wn
