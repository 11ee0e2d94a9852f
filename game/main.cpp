// wordnest: the game, its headless script runner and the prefs tool.
#include "engine/app/Engine.h"
#include "engine/app/ScriptRunner.h"
#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PrefsCommand.h"
#include "engine/res/Resources.h"
#include "engine/scene/SceneManager.h"
#include "game/explore/ExploreCommand.h"
#include "game/remote/GameSettings.h"
#include "game/scenes/GameLaunch.h"
#include "game/scenes/GameScenes.h"
#include "game/shell/ContentFolder.h"
#include "game/shell/GameFonts.h"
#if defined(__EMSCRIPTEN__)
#include "game/WebPage.h"
#include "engine/res/LateFetch.h"
#include "game/WebQuery.h"
#endif

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace {

// The option names here and the comparisons in parse() are separate lists, so a new option has to
// be added to both. The text goes to standard output for --help and to standard error after a bad
// argument.
const char* kUsage =
    "Usage: wordnest [options]\n"
    "       wordnest prefs [--data-dir DIR] [dump | get KEY | delete-all]\n"
    "       wordnest explore [--seed N] [--steps N | --minutes M] [options] (--help lists them)\n"
    "\n"
    "Options:\n"
    "  --help             show this text\n"
    "  --version          print the version\n"
    "  --data-dir DIR     keep the player's progress in DIR\n"
    "  --content DIR      read the game's content from DIR (default: beside the\n"
    "                     binary, or ../share/wordnest when installed)\n"
    "  --headless         run without a window or sound device\n"
    "  --audio-device     open the sound device in a headless run or a script too\n"
    "                     (with SDL_AUDIODRIVER=disk it records what is heard)\n"
    "  --script FILE      run an end-to-end script (headless), exit 0/1/2/3\n"
    "  --timeout S        watchdog for --script, in seconds (default 300)\n"
    "  --scene NAME       start on this scene\n"
    "  --seed N           seed the game's randomness\n"
    "  --date YYYY-MM-DD  play as if today were this local date (time of day stays real)\n"
    "  --window WxH       window size in pixels (default 540x960)\n"
    "  --fullscreen       fill the screen\n"
    "  --frame-log FILE   at exit, write when each frame was stepped and shown\n"
    "  --setting K=V      use V for the string setting K of content/settings.json\n"
    "                     (e.g. adServerUrl=http://127.0.0.1:9000), repeatable\n";

// The defaults describe a run with no arguments. An optional member stays empty when its option is
// absent, which main() uses to leave the matching EngineConfig field alone or to take a fallback,
// such as firstSceneName() for the scene.
struct Options {
    bool help = false, version = false, headless = false, fullscreen = false, audioDevice = false;
    std::optional<std::string> dataDir, script, scene, frameLog, content;
    std::optional<wn::LocalDateTime> date;
    double timeout = 300;
    uint64_t seed = 0;
    int width = 540, height = 960;
    // Tells an explicit --window 540x960 from the default of the same size.
    bool windowGiven = false;
    std::vector<std::pair<std::string, std::string>> settings;
};

// Splits at the first x, and each number must use up its whole part: "540x960" gives 540 and 960,
// while "540x960x2" fails because the second number stops at the next x. Both sides must lie in 64
// to 16384. w and h may already be overwritten when this returns false, so a caller must not use
// them then.
bool parseSize(const std::string& s, int& w, int& h) {
    size_t x = s.find('x');
    if (x == std::string::npos) return false;
    auto a = std::from_chars(s.data(), s.data() + x, w);
    auto b = std::from_chars(s.data() + x + 1, s.data() + s.size(), h);
    return a.ec == std::errc() && b.ec == std::errc() && a.ptr == s.data() + x &&
           b.ptr == s.data() + s.size() && w >= 64 && h >= 64 && w <= 16384 && h <= 16384;
}

// Returns an error message, or empty when the arguments are fine.
std::string parse(const std::vector<std::string>& args, Options& o) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument as the option's value and moves i onto it, so the loop's own ++i
        // then steps past it. With "--seed 5" at i = 0, i becomes 1 and the loop goes on at 2.
        // After the last argument there is nothing to take, so it returns false and leaves i
        // alone.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h")
            o.help = true;
        else if (a == "--version")
            o.version = true;
        else if (a == "--headless")
            o.headless = true;
        else if (a == "--audio-device")
            o.audioDevice = true;
        else if (a == "--fullscreen")
            o.fullscreen = true;
        else if (a == "--data-dir") {
            if (!value(v)) return "--data-dir needs a folder";
            o.dataDir = v;
        } else if (a == "--script") {
            if (!value(v)) return "--script needs a file";
            o.script = v;
        } else if (a == "--content") {
            if (!value(v)) return "--content needs a folder";
            o.content = v;
        } else if (a == "--frame-log") {
            if (!value(v)) return "--frame-log needs a file";
            o.frameLog = v;
        } else if (a == "--scene") {
            if (!value(v)) return "--scene needs a scene name";
            o.scene = v;
        } else if (a == "--timeout") {
            if (!value(v)) return "--timeout needs seconds";
            char* end = nullptr;
            o.timeout = std::strtod(v.c_str(), &end);
            // strtod stops at the first character it cannot use, so "30s" leaves end on the s and
            // is refused. An empty value gives 0 and is caught by the test for a positive number.
            if (!end || *end || o.timeout <= 0) return "--timeout needs a positive number of seconds";
        } else if (a == "--seed") {
            if (!value(v)) return "--seed needs a number";
            auto r = std::from_chars(v.data(), v.data() + v.size(), o.seed);
            // Both tests are needed: "12a" converts without an error but stops at the a, while
            // "-1" is an error because the seed is unsigned.
            if (r.ec != std::errc() || r.ptr != v.data() + v.size()) return "--seed needs a whole number";
        } else if (a == "--date") {
            if (!value(v)) return "--date needs a date like 2026-03-10";
            o.date = wn::LocalDateTime::parse(v + " 00:00:00");
            // The length test holds the date to ten characters, so 2026-3-10 with its nine is
            // refused whatever parse() makes of it.
            if (v.size() != 10 || !o.date) return "--date needs a real date like 2026-03-10, not " + v;
        } else if (a == "--setting") {
            if (!value(v) || v.find('=') == std::string::npos || v.find('=') == 0)
                return "--setting needs KEY=VALUE";
            // Splits at the first equals sign, so "K=a=b" sets K to "a=b" and "K=" sets it to an
            // empty string. An empty key was refused above.
            o.settings.emplace_back(v.substr(0, v.find('=')), v.substr(v.find('=') + 1));
        } else if (a == "--window") {
            if (!value(v) || !parseSize(v, o.width, o.height)) return "--window needs a size like 540x960";
            o.windowGiven = true;
        } else
            return "unknown option " + a;
    }
    return {};
}

// Pulls --data-dir out of the arguments wherever it stands and hands the others on in their order.
// When it is repeated, the last folder counts. Failures found here return 2, the code main() also
// uses for bad arguments.
int prefsCommand(std::vector<std::string> args) {
    std::optional<std::filesystem::path> dir;
    std::vector<std::string> rest;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--data-dir") {
            if (i + 1 >= args.size()) {
                std::cerr << "wordnest prefs: --data-dir needs a folder\n";
                return 2;
            }
            dir = args[++i];
        } else
            rest.push_back(args[i]);
    }
    std::filesystem::path folder = wn::Platform::resolveDataFolder(dir);
    if (folder.empty()) {
        std::cerr << "wordnest prefs: the data folder could not be found or created\n";
        return 2;
    }
    return wn::runPrefsCommand(folder.string(), rest, std::cout, std::cerr);
}

} // namespace

// The words prefs and explore choose a tool only as the first argument. A normal run parses its
// options, finds the content folder, sets the overrides, fills the engine configuration and starts
// GameLaunch, then ends in the script loop or in engine.run(). A step that fails on the way prints
// to standard error and returns a nonzero code.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args[0] == "prefs") return prefsCommand({args.begin() + 1, args.end()});
#if !defined(__EMSCRIPTEN__)
    // The page build leaves this test out, so explore reaches parse() there and is refused as an
    // unknown option.
    if (!args.empty() && args[0] == "explore") return runExploreCommand({args.begin() + 1, args.end()});
#endif

    Options opt;
    if (std::string err = parse(args, opt); !err.empty()) {
        std::cerr << "wordnest: " << err << "\n" << kUsage;
        return 2;
    }
    // parse() has already accepted the whole command line, so --help beside a bad option ends in
    // the error and code 2 above, not here.
    if (opt.help) {
        std::cout << kUsage;
        return 0;
    }
    if (opt.version) {
        std::cout << "wordnest " << WORDNEST_VERSION << "\n";
        return 0;
    }
#if defined(__EMSCRIPTEN__)
    // A script steps frames back to back and waits on answers, which a page
    // cannot do while the browser waits for it; scripts run on the desktop build.
    if (opt.script) {
        std::cerr << "wordnest: scripts run with the desktop build (wordnest --script FILE)\n";
        return 2;
    }
#endif

    // Found (and checked) before the store is opened, so a wrong folder writes nothing.
    std::string contentError;
    auto content = ContentFolder::locate(
        opt.content ? std::optional<std::filesystem::path>(*opt.content) : std::nullopt, contentError);
    if (!content) {
        std::cerr << "wordnest: " << contentError << "\n";
        return 2;
    }
    // Set in command-line order and before the game is built, so the overrides are in place when
    // start() runs.
    for (const auto& [key, value] : opt.settings)
        GameSettings::setOverride(key, value);
    // In a page, the remote addresses follow the page's origin (settings.web.json).
    if (std::string origin = wn::Platform::pageOrigin(); !origin.empty() && !GameSettings::setPageOrigin(origin))
        std::cerr << "wordnest: the page's origin " << origin << " is not http or https; remote addresses stay unset\n";

    wn::EngineConfig cfg;
    cfg.contentDir = *content;
    cfg.headless = opt.headless || opt.script.has_value();
    cfg.fullscreen = opt.fullscreen;
    cfg.windowWidth = opt.width;
    cfg.windowHeight = opt.height;
    cfg.windowSizeGiven = opt.windowGiven;
    cfg.seed = opt.seed;
    // A windowed run asks for the sound device by default, a headless one only on request:
    // --script alone gives false, --script with --audio-device gives true.
    cfg.audioDevice = !cfg.headless || opt.audioDevice;
    cfg.audioDeviceWhenHeadless = opt.audioDevice;
    // Scripts draw only when they take a screenshot: nobody watches the other frames,
    // and software rasterising would be most of a script's run time.
    cfg.drawEveryFrame = !opt.script.has_value();
    if (opt.dataDir) cfg.dataDir = *opt.dataDir;
    if (opt.frameLog) cfg.frameLog = *opt.frameLog;

    std::string why;
    GameLaunch game(cfg, opt.date, opt.scene.value_or(firstSceneName()));
    if (int status = game.start(why); status != 0) {
        std::cerr << "wordnest: " << why << "\n";
        return status;
    }
    if (opt.script) {
        // A `restart` line closes the game and opens it again on the same data
        // folder; the script carries on after that line, within the same timeout.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(opt.timeout);
        int after = 0;
        for (;;) {
            // Made anew in each pass so that it takes the engine game.engine() returns after a
            // restart; the game's commands are therefore registered again too.
            wn::ScriptRunner runner(game.engine(), std::cout, std::cerr);
            registerGameScriptCommands(runner);
            // What is left of the one shared deadline, not a fresh timeout: with 300 seconds and a
            // restart after 120, the next pass gets about 180. The floor of 0.001 below keeps the
            // value positive once the deadline has passed.
            double left = std::chrono::duration<double>(deadline - std::chrono::steady_clock::now()).count();
            int status = runner.runFile(*opt.script, std::max(left, 0.001), after);
            // Any status but kRestartExit is the script's final result and becomes the exit code
            // of the process.
            if (status != wn::ScriptRunner::kRestartExit) return status;
            after = runner.restartAfterLine();
            if (int s = game.restart(why); s != 0) {
                std::cerr << "wordnest: restart failed: " << why << "\n";
                return s;
            }
        }
    }
    wn::Engine& engine = game.engine();
#if defined(__EMSCRIPTEN__)
    attachWebQuery(engine); // the browser test's questions (game/WebQuery.web.cpp)
    attachWebPage(engine);  // the screen, for the page's wake lock and storage (game/WebPage.web.cpp)
    // What the first screens can do without (sounds, music, word definitions,
    // the secondary catalogue) is left out of the page's package and fetched
    // once the first frame is on the screen (engine/res/LateFetch.h).
    engine.afterRender = [&engine, started = false]() mutable {
        // started belongs to the lambda, which is mutable for that reason. It is set only once
        // resources exist, so a frame without them leaves the next one to try again, and the fetch
        // starts just once.
        if (started || !engine.context().resources) return;
        started = true;
        wn::LateFetch::start(*engine.context().resources, "late/", engine.context().frames.crossThreadWake());
    };
#endif
    return engine.run();
}
