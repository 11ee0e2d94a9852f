/*
 * Turns the command line of the explorer into ExploreOptions and starts the run. The arguments are
 * read once from left to right; the first bad one prints its reason and the usage text to the
 * error stream and ends with status 2, before anything has run. A repeated option replaces its
 * earlier value, except for the ones that collect a list. When all arguments are read, runExplorer
 * gets the options and its result becomes the exit status.
 */
#include "game/explore/ExploreCommand.h"

#include "game/explore/Explorer.h"

#include <charconv>
#include <cstdlib>
#include <iostream>

namespace {

// This text repeats defaults, rule names and exit codes that are set elsewhere, so a change to any
// of those has to be made here too.
const char* kExploreUsage =
    "Usage: wordnest explore [options]\n"
    "Plays the game headless as a tireless player and checks its rules after every step.\n"
    "\n"
    "  --seed N           the random source of the run (and of the game), default 1\n"
    "  --steps N          how many steps (default 300)\n"
    "  --minutes M        play for M minutes instead\n"
    "  --data-dir DIR     play on this data folder as it is (default: a fresh one under --out)\n"
    "  --begin FILE       run this script first, unchecked: a start point (repeatable)\n"
    "  --replay FILE      check the steps of a script the explorer wrote instead of making them up\n"
    "  --out DIR          the log (explore.log), the steps (replay.wns) and, on a failure,\n"
    "                     failure.txt and failure.png (default explore-out)\n"
    "  --shots DIR        a screenshot every K steps and at a failure\n"
    "  --shot-every K     (default 50)\n"
    "  --content DIR      read the game's content from DIR\n"
    "  --date YYYY-MM-DD  start on this local date\n"
    "  --setting K=V      as the game has, repeatable\n"
    "  --window WxH       the screen's size in pixels (default 540x960)\n"
    "  --ignore RULE      do not stop on RULE (\"a way forward\", \"paid once\", \"kept\",\n"
    "                     \"no error\", \"sound state\"), repeatable\n"
    "  --echo             print the steps as well as logging them\n"
    "Exit status: 0 every rule held, 1 a rule broke, 2 the run could not start.\n";

// Accepts the text only if the whole of it is one number. from_chars skips no spaces and takes no
// plus sign, so "12x", " 12", "+12" and the empty text all fail, as does a number too big for long
// long. A minus sign passes, so callers check the range themselves.
bool whole(const std::string& s, long long& v) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

} // namespace

int runExploreCommand(const std::vector<std::string>& args) {
    ExploreOptions o;
    // Returns the exit status so that each check can report and leave in a single statement.
    auto usage = [](const std::string& why) {
        std::cerr << "wordnest explore: " << why << "\n" << kExploreUsage;
        return 2;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        std::string v;
        // Takes the argument after the option and moves i onto it, so the loop does not read it
        // again as an option. It must be called before v is used, which is why it stands first in
        // every condition below. The next argument is taken whatever it looks like, even if it
        // begins with dashes.
        auto value = [&] {
            if (i + 1 >= args.size()) return false;
            v = args[++i];
            return true;
        };
        long long n = 0;
        // Help ends the command at once with status 0, and whatever follows it is not looked at.
        if (a == "--help" || a == "-h") {
            std::cout << kExploreUsage;
            return 0;
        } else if (a == "--seed") {
            if (!value() || !whole(v, n) || n < 0) return usage("--seed needs a whole number");
            o.seed = uint64_t(n);
        } else if (a == "--steps") {
            if (!value() || !whole(v, n) || n < 1) return usage("--steps needs a positive whole number");
            o.steps = int(n);
        } else if (a == "--minutes") {
            char* end = nullptr;
            // The comma expression stores the number and then yields the character where strtod
            // stopped. Anything but the terminator means leftover text, so "5x" is refused. An
            // empty text leaves nothing over but reads as 0, which the last test refuses.
            if (!value() || (o.minutes = std::strtod(v.c_str(), &end), *end) || o.minutes <= 0)
                return usage("--minutes needs a positive number");
        } else if (a == "--data-dir") {
            if (!value()) return usage("--data-dir needs a folder");
            o.dataDir = v;
        } else if (a == "--begin") {
            if (!value()) return usage("--begin needs a script");
            o.begin.push_back(v);
        } else if (a == "--replay") {
            if (!value()) return usage("--replay needs a script");
            o.replay = v;
        } else if (a == "--out") {
            if (!value()) return usage("--out needs a folder");
            o.out = v;
        } else if (a == "--shots") {
            if (!value()) return usage("--shots needs a folder");
            o.shots = v;
        } else if (a == "--shot-every") {
            if (!value() || !whole(v, n) || n < 1) return usage("--shot-every needs a positive whole number");
            o.shotEvery = int(n);
        } else if (a == "--content") {
            if (!value()) return usage("--content needs a folder");
            o.content = v;
        } else if (a == "--date") {
            // The length test forces the padded form, so "2026-3-10" with its nine characters is
            // refused before parsing. Midnight is added because parse is given a date with a time.
            if (!value() || v.size() != 10 || !(o.date = wn::LocalDateTime::parse(v + " 00:00:00")))
                return usage("--date needs a real date like 2026-03-10");
        } else if (a == "--setting") {
            if (!value() || v.find('=') == std::string::npos || v.find('=') == 0)
                return usage("--setting needs KEY=VALUE");
            // Splits at the first equals sign, so "a=b=c" gives the key "a" and the value "b=c".
            // The value may be empty, the key may not.
            o.settings.emplace_back(v.substr(0, v.find('=')), v.substr(v.find('=') + 1));
        } else if (a == "--window") {
            size_t x;
            long long w = 0, h = 0;
            // The position of the x has to be found before the two halves can be cut. For
            // "540x960" it is 3, which gives 540 and 960. Each side must lie between 64 and 16384,
            // so the narrowing to int below loses nothing.
            if (!value() || (x = v.find('x')) == std::string::npos || !whole(v.substr(0, x), w) ||
                !whole(v.substr(x + 1), h) || w < 64 || h < 64 || w > 16384 || h > 16384)
                return usage("--window needs a size like 540x960");
            o.width = int(w);
            o.height = int(h);
        } else if (a == "--ignore") {
            if (!value()) return usage("--ignore needs a rule's name");
            o.ignored.push_back(v);
        } else if (a == "--echo") {
            o.echo = true;
        } else
            return usage("unknown option " + a);
    }
    if (o.shots) {
        std::error_code ec;
        // The error code form keeps a failure from throwing here; the run starts either way.
        std::filesystem::create_directories(*o.shots, ec);
    }
    return runExplorer(o, std::cout, std::cerr);
}
