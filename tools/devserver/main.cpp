// devserver: the remote documents, pictures and geolocation answer on loopback,
// for running the game (and its tests) against a server that misbehaves on cue.
#include "tools/devserver/ControlCommand.h"
#include "tools/devserver/DevServer.h"

#include <charconv>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <pthread.h>
#include <string>
#include <vector>

namespace {

// Goes to stdout for --help, and to stderr after an unknown option or a missing value. The default
// port is written out here and set again in main, so the two must change together.
const char* kUsage =
    "Usage: devserver [--root DIR] [--web DIR] [--port N] [--country CC] [--lookup-status WORD]\n"
    "                 [--fault PATH=FAULT]...\n"
    "                 [--ad-fill FORMAT=SHARE]... [--ad-latency MS] [--ad-rewarded-seconds S] "
    "[--ad-video-seconds S]\n"
    "\n"
    "Serves DIR (default: the repository's content/remote) on http://127.0.0.1:N (default 8765).\n"
    "\"{{server}}\" in text documents becomes the server's address. /json/ answers the IP\n"
    "geolocation lookup with status WORD (default success) and country CC (default DE; \"\" omits it).\n"
    "Every answer allows any origin (CORS), so the browser build may read it from another port;\n"
    "the control endpoints below refuse requests from any origin but the server's own.\n"
    "\n"
    "--web DIR serves the browser build (e.g. build/web), its page at /, before the remote\n"
    "documents: devserver --web build/web, then open the address it prints. A file's X.br or X.gz\n"
    "copy goes out when the client takes that coding; ETags and 304s; content-hashed names\n"
    "(name.<hex>.ext) are cached for a year, the rest revalidated. Slow clients are never cut;\n"
    "one that takes no bytes for 30 s is.\n"
    "\n"
    "Faults (repeatable; PATH may be * for every path), FAULT joined by commas:\n"
    "  delay:MS        answer after MS milliseconds\n"
    "  status:CODE     answer with that HTTP status\n"
    "  truncate        announce the whole body, send half, hang up\n"
    "  oversize[:N]    answer with N bytes (default just over 2 MiB)\n"
    "  redirect:URL    answer 302 to URL (any scheme; no commas in it)\n"
    "  reset           drop the connection with a TCP reset\n"
    "  e.g. --fault /info.plist=delay:6000   --fault '*=delay:5000'\n"
    "\n"
    "Ad server: /adserver/FORMAT (interstitial, video, rewarded, banner) answers the sandbox ad\n"
    "networks with one test creative or no fill. --ad-fill FORMAT=SHARE fills that share of the\n"
    "requests (0 none, 0.5 every second, 1 all, the default; FORMAT * for all), --ad-latency MS\n"
    "delays every answer, --ad-rewarded-seconds (default 6) and --ad-video-seconds (default 15) set\n"
    "the videos' length. Faults work on these paths too (--fault /adserver/rewarded=status:500).\n"
    "\n"
    "While running: curl -d 'PATH=FAULT' http://127.0.0.1:N/_control/fault, .../_control/clear,\n"
    "  curl -d IN .../_control/country, curl -d fail .../_control/lookup-status,\n"
    "  curl -d video=0 .../_control/ad-fill, curl -d 2000 .../_control/ad-latency\n";

} // namespace

// Exits with 2 for a bad command line, 1 when the server cannot start, and 0 after --help or a
// stop signal.
int main(int argc, char** argv) {
    wn::devserver::DevServer::Options options;
    options.root = DEVSERVER_DEFAULT_ROOT;
    options.port = 8765;
    // Faults and ad fills are kept as text until the server exists, because its own methods parse
    // them. These two options add up when repeated; for the others the last one wins.
    std::vector<std::string> faults;
    std::vector<std::string> adFills;
    std::vector<std::string> args(argv + 1, argv + argc);
    for (size_t i = 0; i < args.size(); ++i) {
        // Stays the option's name even after value() has moved i on, which the messages and the
        // choice between the two seconds options below rely on. args must not grow inside the
        // loop, or the reference would dangle.
        const std::string& a = args[i];
        // Takes the next argument whatever it looks like, so "--root --web" makes "--web" the
        // folder. Moving i on keeps the loop from reading the value as an option. An empty
        // argument is a value too: --country "" leaves the country out.
        auto value = [&](const char* what) -> const std::string* {
            if (i + 1 >= args.size()) {
                std::cerr << "devserver: " << a << " needs " << what << "\n" << kUsage;
                return nullptr;
            }
            return &args[++i];
        };
        const std::string* v = nullptr;
        if (a == "--help" || a == "-h") {
            std::cout << kUsage;
            return 0;
        } else if (a == "--root") {
            if (!(v = value("a folder"))) return 2;
            options.root = *v;
        } else if (a == "--web") {
            if (!(v = value("the folder of the browser build"))) return 2;
            options.web = *v;
        } else if (a == "--port") {
            if (!(v = value("a port"))) return 2;
            auto [end, ec] = std::from_chars(v->data(), v->data() + v->size(), options.port);
            // from_chars stops at the first character that is no digit, so "80x" is caught by the
            // end check, and a number too large for the type by ec. Port 0 passes.
            if (ec != std::errc() || end != v->data() + v->size() || options.port < 0 ||
                options.port > 65535) {
                std::cerr << "devserver: --port needs a number from 0 to 65535\n";
                return 2;
            }
        } else if (a == "--country") {
            if (!(v = value("a country code"))) return 2;
            options.country = *v;
        } else if (a == "--lookup-status") {
            if (!(v = value("a status word"))) return 2;
            options.lookupStatus = *v;
        } else if (a == "--ad-fill") {
            if (!(v = value("FORMAT=SHARE"))) return 2;
            adFills.push_back(*v);
        } else if (a == "--ad-latency") {
            if (!(v = value("a number of milliseconds"))) return 2;
            std::string why;
            const std::optional<int> ms = wn::devserver::parseAdLatencyMs(*v, &why);
            if (!ms) {
                std::cerr << "devserver: --ad-latency: " << why << "\n";
                return 2;
            }
            options.adLatencyMs = *ms;
        } else if (a == "--ad-rewarded-seconds" || a == "--ad-video-seconds") {
            if (!(v = value("a number"))) return 2;
            char* end = nullptr;
            const double n = std::strtod(v->c_str(), &end);
            // Fractions such as "7.5" are fine; *end refuses a unit, as in "6s".
            if (v->empty() || *end || !(n >= 1 && n <= 120)) { // NaN is refused too
                std::cerr << "devserver: " << a << " needs a number of seconds from 1 to 120\n";
                return 2;
            }
            if (a == "--ad-rewarded-seconds")
                options.rewardedSeconds = n;
            else
                options.videoSeconds = n;
        } else if (a == "--fault") {
            if (!(v = value("PATH=FAULT"))) return 2;
            faults.push_back(*v);
        } else {
            std::cerr << "devserver: unknown option " << a << "\n" << kUsage;
            return 2;
        }
    }

    if (!options.web.empty()) {
        std::error_code ec;
        // With an error code the check does not throw, so a missing folder and one that cannot be
        // examined both end in this message.
        if (!std::filesystem::is_directory(options.web, ec)) {
            std::cerr << "devserver: --web " << options.web.string()
                      << " is not a folder (build it with scripts/build-web)\n";
            return 2;
        }
        // WebFiles::answer asks the same function for the page at "/", so a folder without one is
        // turned down here, before the server starts.
        if (wn::devserver::DevServer::webIndexOf(options.web).empty()) {
            std::cerr << "devserver: --web " << options.web.string()
                      << " has no index.html nor a single .html page to serve at /\n";
            return 2;
        }
    }

    // Block the stop signals before any thread starts, so all of them arrive at sigwait below.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // New threads inherit this mask. Were it set after start(), a thread without it could take the
    // signal, whose default action ends the process before server.stop() runs. sigwait also needs
    // the signals blocked.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    wn::devserver::DevServer server(options);
    // Applied before start(), so the first request already meets them. A fault that cannot be
    // parsed exits with 2, like any other bad argument.
    for (const std::string& f : faults) {
        std::string error;
        if (!server.addFault(f, &error)) {
            std::cerr << "devserver: " << error << "\n";
            return 2;
        }
    }
    // Same order for the ad shares, such as "video=0": in place before the first request, with 2
    // for a bad one.
    for (const std::string& f : adFills) {
        std::string why;
        if (!server.setAdFill(f, &why)) {
            std::cerr << "devserver: " << why << "\n";
            return 2;
        }
    }
    std::string error;
    if (!server.start(&error)) {
        std::cerr << "devserver: " << error << "\n";
        return 1;
    }
    // Printed only once start() has succeeded, so the address shown belongs to a server that is
    // up.
    std::cout << "devserver: serving " << options.root.string() << " at " << server.baseUrl() << " (lookup "
              << options.lookupStatus << ", country " << (options.country.empty() ? "none" : options.country)
              << ")\n";
    for (const std::string& f : faults)
        std::cout << "devserver: fault " << f << "\n";
    if (!options.web.empty())
        std::cout << "devserver: play the browser build from " << options.web.string() << " at "
                  << server.baseUrl() << "/\n";
    // endl flushes the lines above as well. The main thread sleeps next, and with stdout going to
    // a pipe or a file they could otherwise sit in the buffer until exit.
    std::cout << "devserver: Ctrl-C stops" << std::endl;
    int sig = 0;
    // A blocked signal stays pending, so a Ctrl-C pressed while the server was starting is picked
    // up here at once.
    sigwait(&stopSignals, &sig);
    // Runs as ordinary code on the main thread, not in a signal handler, so it is free to take
    // locks and join threads.
    server.stop();
    return 0;
}
