#include "engine/platform/Platform.h"

#include "engine/platform/Log.h"

#include <SDL.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

#if defined(__EMSCRIPTEN__)
#include <emscripten/emscripten.h>
#else
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;
#endif

namespace wn {
namespace {
bool envFlag(const char* name) {
    const char* v = std::getenv(name);
    return v && *v && std::string_view(v) != "0";
}

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

// A refused URL may hold anything; keep the log line on one short line.
std::string printable(std::string_view url) {
    std::string out;
    for (char c : url.substr(0, 200))
        out.push_back((unsigned char)c < 0x20 || c == 0x7f ? '?' : c);
    if (url.size() > 200) out += "...";
    return out;
}
} // namespace

Platform::Platform(bool headless) : headless_(headless || envFlag("WORDNEST_HEADLESS")) {}

bool Platform::isOpenableLink(std::string_view url) {
    size_t rest;
    if (startsWithNoCase(url, "https://"))
        rest = 8;
    else if (startsWithNoCase(url, "http://"))
        rest = 7;
    else
        return false;
    // A host must follow the scheme.
    if (url.size() == rest || url[rest] == '/' || url[rest] == '?' || url[rest] == '#') return false;
    for (char c : url)
        if ((unsigned char)c <= 0x20 || c == 0x7f) return false;
    return true;
}

bool Platform::openLink(std::string_view url) {
    if (!isOpenableLink(url)) {
        log::warning("openLink: refused \"" + printable(url) +
                     "\" (only http and https links without spaces)");
        return false;
    }
    openedLinks_.emplace_back(url);
    if (opener_) return opener_(url);
    if (headless_) {
        log::info("openLink (headless): " + std::string(url));
        return true;
    }
    return spawnOpener(url);
}

#if defined(__EMSCRIPTEN__)
// A new tab, without a handle back to the game's page. Browsers allow it for a
// few seconds after a tap, so the frame after the tap that asked is in time.
// clang-format off
EM_JS(void, wn_open_link_in_tab, (const char* url), {
    window.open(UTF8ToString(url), '_blank', 'noopener');
});
// clang-format on

bool Platform::spawnOpener(std::string_view url) {
    std::string arg(url); // checked by openLink: http or https, no spaces or controls
    wn_open_link_in_tab(arg.c_str());
    return true;
}
#else
bool Platform::spawnOpener(std::string_view url) {
    // The URL travels as its own argv entry and no shell is involved, so no
    // character in it can become a command.
    std::string arg(url);
    char prog[] = "xdg-open";
    char* argv[] = {prog, arg.data(), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, prog, nullptr, nullptr, argv, environ);
    if (rc != 0) {
        log::error(std::string("openLink: cannot start xdg-open: ") + std::strerror(rc));
        return false;
    }
    // xdg-open hands the URL to the browser and exits; reap it off the main thread
    // so it leaves no zombie and the frame never waits on it.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}
#endif

std::filesystem::path Platform::resolveDataFolder(std::optional<std::filesystem::path> override) {
    namespace fs = std::filesystem;
    fs::path dir;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    if (override && !override->empty()) {
        dir = *override;
    } else if (xdg && *xdg && fs::path(xdg).is_absolute()) {
        dir = fs::path(xdg) / "wordnest"; // relative values are invalid by the XDG rules, so skipped
    } else if (home && *home) {
        dir = fs::path(home) / ".local" / "share" / "wordnest";
    } else {
        log::error("data folder: neither XDG_DATA_HOME nor HOME is set; pass --data-dir");
        return {};
    }
    std::error_code ec;
    dir = fs::absolute(dir, ec);
    if (!ec && fs::exists(dir, ec) && !fs::is_directory(dir, ec)) {
        log::error("data folder: " + dir.string() + " exists and is not a folder");
        return {};
    }
    if (!ec) fs::create_directories(dir, ec);
    if (ec || !fs::is_directory(dir, ec)) {
        log::error("data folder: cannot create " + dir.string() + ": " +
                   (ec ? ec.message() : std::string("unknown reason")));
        return {};
    }
    return dir;
}

LocalDateTime Platform::systemNow() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    LocalDateTime now;
    now.year = tm.tm_year + 1900;
    now.month = tm.tm_mon + 1;
    now.day = tm.tm_mday;
    now.hour = tm.tm_hour;
    now.minute = tm.tm_min;
    now.second = tm.tm_sec > 59 ? 59 : tm.tm_sec; // a leap second reads as :59
    now.weekday = tm.tm_wday;
    return now;
}

Platform::Clock Platform::clockOnDate(LocalDateTime day) {
    return [day] {
        LocalDateTime now = systemNow();
        return LocalDateTime::make(day.year, day.month, day.day, now.hour, now.minute, now.second)
            .value_or(day);
    };
}

LocalDateTime Platform::now() const {
    return clock_ ? clock_() : systemNow();
}

void Platform::setKeepAwake(bool on) {
    keepAwake_ = on;
    syncKeepAwake();
}

void Platform::syncKeepAwake() const {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    if (keepAwake_)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

#if defined(__EMSCRIPTEN__)
// clang-format off
EM_JS(int, wn_page_origin, (char* out, int size), {
    const origin = (typeof location === 'object' && location.origin) ? location.origin : '';
    stringToUTF8(origin, out, size);
    return lengthBytesUTF8(origin);
});
// clang-format on

std::string Platform::pageOrigin() {
    char text[512];
    const int length = wn_page_origin(text, int(sizeof text));
    if (length <= 0 || length >= int(sizeof text)) return {}; // none, or no origin a host has
    return std::string(text, std::size_t(length));
}
#else
std::string Platform::pageOrigin() {
    return {};
}
#endif

std::filesystem::path Platform::executableDir() {
#if defined(__EMSCRIPTEN__)
    // The browser build's files live in its virtual file system, whose root
    // plays the binary's folder: the content is preloaded to /content.
    return "/";
#else
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) return {};
    return exe.parent_path();
#endif
}

std::vector<std::filesystem::path> Platform::contentCandidates(std::string_view appName) {
    namespace fs = std::filesystem;
    std::vector<fs::path> out;
    if (const char* env = std::getenv("WORDNEST_CONTENT"); env && *env) out.emplace_back(env);
    fs::path dir = executableDir();
    if (dir.empty()) return out;
    out.push_back(dir / "content");
    out.push_back((dir / ".." / "share" / std::string(appName)).lexically_normal());
    // A binary deeper in a build tree (tests, benchmarks) finds the tree's content.
    fs::path up = dir.parent_path();
    for (int i = 0; i < 3 && !up.empty() && up != up.parent_path(); ++i, up = up.parent_path())
        out.push_back(up / "content");
    return out;
}

std::filesystem::path Platform::defaultContentDir(std::string_view appName) {
    std::error_code ec;
    for (const auto& p : contentCandidates(appName))
        if (std::filesystem::is_directory(p, ec)) return p;
    return {};
}

} // namespace wn
