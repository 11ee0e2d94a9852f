#pragma once
// The engine: owns every service, the window and the main loop.
//
// One frame, in order: drain the main-thread queue (HTTP completions) -> input
// -> UI pointer events -> trigger overlaps -> background scene loads -> update
// -> routines and delayed calls -> animators and tweens -> late update ->
// layout -> render -> end-of-frame routines -> deferred destroys and scene
// switch -> preference flush. step(dt) runs exactly one frame without sleeping,
// so tests and scripts are deterministic.
#include "engine/scene/EngineContext.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

struct SDL_Window;
struct SDL_Renderer;

namespace wn {

class SceneManager;
class AnimatorSystem;
class Physics2D;
class DataFolderLock;
class RenderSystem;

struct EngineConfig {
    bool headless = false;
    int windowWidth = 540; // pixels; 9:16 by default
    int windowHeight = 960;
    bool fullscreen = false;
    std::optional<std::filesystem::path> dataDir; // default: the platform's data folder
    bool memoryPrefs = false;                     // tests: no file at all
    uint64_t seed = 0;                            // 0: seeded from the clock
    std::filesystem::path contentDir;             // default: WORDNEST_CONTENT_DIR
    bool audioDevice = true;                      // false: the silent back-end
    std::string title = "Wordnest";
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

  private:
    void render();
    EngineConfig config_;
    EngineContext ctx_;
    std::filesystem::path dataDir_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdlRenderer_ = nullptr;
    std::unique_ptr<DataFolderLock> lock_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<PreferenceStore> prefs_;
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
