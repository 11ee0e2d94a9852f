/*
 * Plays the game headless in numbered steps and stops at the first one that breaks a rule. run()
 * reads a replay if one is given, opens the game, plays the unchecked start lines, then loops: it
 * picks or reads a step, runs its lines, gathers the facts and hands them to the checker. After
 * each line look() samples the screen, while preference watches and a log sink fill shared members
 * that finishStep() moves into the step's facts. A restart replaces the engine, so bind() must
 * then attach a new script runner and new watches. A separate watchdog thread ends the process
 * when a step never returns.
 */
#include "game/explore/Explorer.h"

#include "engine/app/Engine.h"
#include "engine/app/ScriptRunner.h"
#include "engine/audio/AudioSystem.h"
#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/core/Economy.h"
#include "game/core/Wallet.h"
#include "game/explore/ExploreActions.h"
#include "game/explore/ExploreFacts.h"
#include "game/explore/ExploreRules.h"
#include "game/remote/GameSettings.h"
#include "game/scenes/GameLaunch.h"
#include "game/scenes/GameScenes.h"
#include "game/shell/ContentFolder.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <thread>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif
#include <fstream>
#include <memory>
#include <mutex>
#include <random>
#include <sstream>

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kFrame = wn::ScriptRunner::kFrame;
// A look at the screen every quarter second while nothing can be tapped.
constexpr double kLookEvery = 0.25;
// The longest a blocker (an ad, a loading cover) may hold the screen before it counts as stuck.
constexpr double kLongestBlock = 90;
// A step that runs longer than this in real time is stuck.
constexpr double kStepTimeout = 180;

// The balances bind() watches; a counter left out of this list yields no BalanceChange, so the
// checker would never see its writes.
const WalletCounter kCounters[] = {WalletCounter::Coins, WalletCounter::Keys, WalletCounter::Hints,
                                   WalletCounter::LetterPicks, WalletCounter::Shuffles};

// A step read from a replay script: its "# step" line and its command lines.
struct RecordedStep {
    std::string description;
    std::vector<std::string> lines;
};

// A parsed script. Lines before the first "# step" go to begin and run unchecked; later lines
// belong to the step above them.
struct Replay {
    std::optional<uint64_t> seed;
    std::vector<std::string> ignored;
    std::vector<std::string> begin;
    std::vector<RecordedStep> steps;
};

// Splits a script into seed, ignored rules, start lines and steps. Returns false, with the reason
// in why, only when the file can't be opened; blank lines and unknown comments are skipped.
bool readReplay(const std::filesystem::path& file, Replay& replay, std::string& why) {
    std::ifstream in(file);
    if (!in) {
        why = "can't open " + file.string();
        return false;
    }
    for (std::string raw; std::getline(in, raw);) {
        // getline leaves the carriage return of a file with Windows line ends, and it would become
        // part of the command.
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        size_t first = raw.find_first_not_of(" \t");
        if (first == std::string::npos) continue;
        std::string t = raw.substr(first);
        const std::string marker = "# step ";
        if (t.rfind(marker, 0) == 0) {
            size_t colon = t.find(": ");
            // Drops the step number, since run() numbers the steps again: "# step 7: tap A" is
            // kept as "tap A". Without a ": " only the leading "# " goes.
            replay.steps.push_back({colon == std::string::npos ? t.substr(2) : t.substr(colon + 2), {}});
            continue;
        }
        // The run's seed, so the game's own randomness replays too.
        if (t.rfind("# explore seed ", 0) == 0 && !replay.seed) {
            // 15 is the length of "# explore seed ", as 17 below is that of "# explore ignore ";
            // changing either text means changing its number and the header open() writes. Only
            // the first seed line counts.
            replay.seed = std::strtoull(t.c_str() + 15, nullptr, 10);
            continue;
        }
        if (t.rfind("# explore ignore ", 0) == 0) {
            replay.ignored.push_back(t.substr(17));
            continue;
        }
        // Comes after the tests for the special comments, which would otherwise be dropped here
        // too. It also skips the "# broken here" line that fail() appends.
        if (t[0] == '#') continue;
        (replay.steps.empty() ? replay.begin : replay.steps.back().lines).push_back(t);
    }
    return true;
}

// The file a run leaves when it cannot leave anything else (a hung frame, a
// sanitizer's report): set once the out folder is known.
std::string gLastWords;
// Empty until run() sets it, and writeLastWords() does nothing while it is empty. These are
// globals because the sanitizer's callback is a plain function that can't carry an object.
std::string gLastWordsFile;

// Writes the failure file without the Explorer, which may be stuck or half destroyed. The result
// reads like: rule "no error" broken at step 12: the watchdog fired.
void writeLastWords(const char* rule, const char* message) {
    if (gLastWordsFile.empty()) return;
    if (FILE* f = std::fopen(gLastWordsFile.c_str(), "w")) {
        std::fprintf(f, "rule \"%s\" broken %s: %s\n", rule, gLastWords.c_str(), message);
        std::fclose(f);
    }
}

// Stops a run whose step never returns: a frame stuck in a loop is a fault
// the step's own deadline (checked between lines) cannot see.
class StepWatchdog {
  public:
    explicit StepWatchdog(double seconds) : seconds_(seconds), thread_([this] { watch(); }) {}
    ~StepWatchdog() {
        {
            // The flag changes under the lock, so the thread can't test it, miss the notification
            // and then sleep on; join() would then never return.
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        cv_.notify_all();
        thread_.join();
    }
    // Moves the deadline to seconds_ from now. The first call arms the watchdog, and each later
    // one replaces the deadline of the step before.
    void stepBegins() {
        std::lock_guard lock(mutex_);
        due_ = Clock::now() +
               std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds_));
        cv_.notify_all();
    }

  private:
    void watch() {
        std::unique_lock lock(mutex_);
        while (!done_) {
            // No step has begun yet, so there is no deadline to wait for; after any wake-up the
            // loop tests the state again.
            if (due_ == Clock::time_point::max()) {
                cv_.wait(lock);
                continue;
            }
            Clock::time_point due = due_;
            // True means the run ended or a new step moved the deadline, so the loop starts over.
            // False means this very deadline passed with no new step.
            if (cv_.wait_until(lock, due, [&] { return done_ || due_ != due; })) continue;
            std::fprintf(stderr, "explore: the watchdog fired: a step ran over %g s\n", seconds_);
            writeLastWords(InvariantChecker::kNoError, "the watchdog fired (a step never returned)");
            // Leaves without running destructors, because the main thread is stuck and could not
            // be unwound or joined. Status 3 stays apart from the 0, 1 and 2 of runExplorer().
            std::_Exit(3);
        }
    }
    double seconds_;
    std::mutex mutex_;
    std::condition_variable cv_;
    bool done_ = false;
    Clock::time_point due_ = Clock::time_point::max();
    // Declared last so that the mutex, the condition variable and the flags exist before the
    // thread starts to use them.
    std::thread thread_;
};

class Explorer {
  public:
    Explorer(const ExploreOptions& o, std::ostream& out, std::ostream& err) : o_(o), out_(out), err_(err) {}
    ~Explorer() {
        // The game goes first: its last words (the quit) still reach the members below.
        game_.reset();
        // Removed after the game has closed, so errors logged while quitting still find errors_,
        // and before the members go, since the sink holds this. It is -1 when open() never got as
        // far as adding it.
        if (sink_ >= 0) wn::log::removeSink(sink_);
    }

    int run();

  private:
    bool open(std::string& why);
    void bind();
    // Runs one line; false when the explorer itself is broken (a script error).
    bool runLine(const std::string& line, StepFacts& facts);
    void look(StepFacts& facts);
    bool restart(StepFacts& facts);
    void finishStep(StepFacts& facts);
    void record(const std::string& description, const std::vector<std::string>& lines);
    void fail(const StepFacts& facts, const RuleBreak& broken);
    void shot(const std::filesystem::path& file);
    // Game time, counted in frames run rather than by the real clock. It keeps growing over a
    // restart.
    double seconds() const { return framesRun_ * kFrame; }

    const ExploreOptions& o_;
    std::ostream& out_;
    std::ostream& err_;
    std::unique_ptr<GameLaunch> game_;
    std::unique_ptr<wn::ScriptRunner> runner_;
    std::ofstream log_, replay_;
    int sink_ = -1;
    std::mutex errorsMutex_;
    // Filled by the log sink. Hold errorsMutex_ for every access, so that a line logged from
    // another thread can't collide with the step's end.
    std::vector<std::string> errors_;
    std::vector<wn::PrefWatch> watches_;
    // The value each counter had after its last write. A watch sees only the new balance, so this
    // supplies the "before" of the next change.
    std::map<WalletCounter, int> lastBalance_;
    std::vector<BalanceChange> changes_;
    // The store as the closing engine left it and as the next one found it. restart() copies both
    // into the facts, where the "kept" rule can compare them.
    std::map<std::string, std::string> closing_, opened_;
    uint64_t framesRun_ = 0, lastFrameCount_ = 0;
    double stepStart_ = 0;
    int audible_ = 0;           // the most sounds heard at one look while both switches were off
    bool silentLooked_ = false; // some look of this step found both switches off
    bool adUp_ = false;         // an advertisement was on screen at the last look
    int adsCameUp_ = 0;         // advertisements that came up at this step's looks
    wn::LocalDateTime date_;
    uint64_t seed_ = 1;
    bool reset_ = false;
};

// Prepares the folders, starts the game and opens the log and the replay. seed_ must be final
// before this call: it goes into the engine's config, the default data folder's name and the
// replay's header.
bool Explorer::open(std::string& why) {
    std::string contentError;
    auto content = ContentFolder::locate(o_.content, contentError);
    if (!content) {
        why = contentError;
        return false;
    }
    // Set before the game is started, so the overrides already hold for what it reads while
    // starting.
    for (const auto& [key, value] : o_.settings)
        GameSettings::setOverride(key, value);
    std::error_code ec;
    std::filesystem::create_directories(o_.out, ec);
    // Seed 7 plays in "data-7" under the out folder, wiped first so that the same seed starts from
    // the same store. A folder given by the caller is kept with its contents.
    std::filesystem::path data = o_.dataDir.value_or(o_.out / ("data-" + std::to_string(seed_)));
    if (!o_.dataDir) std::filesystem::remove_all(data, ec); // a fresh install
    wn::EngineConfig cfg;
    cfg.contentDir = *content;
    cfg.headless = true;
    cfg.audioDevice = false;
    cfg.windowWidth = o_.width;
    cfg.windowHeight = o_.height;
    cfg.windowSizeGiven = true;
    cfg.seed = seed_;
    cfg.drawEveryFrame = false;
    cfg.dataDir = data;
    date_ = o_.date.value_or(wn::Platform::systemNow());
    game_ = std::make_unique<GameLaunch>(cfg, o_.date, firstSceneName());
    // Set before start(), so the first opening is caught as well. Each engine passed in gets its
    // own beforeClose, as the hook belongs to the engine and not to the launch.
    game_->onOpened = [this](wn::Engine& e) {
        opened_ = explore::storedValues(e);
        e.beforeClose = [this, &e] { closing_ = explore::storedValues(e); };
    };
    if (game_->start(why) != 0) return false;
    log_.open(o_.out / "explore.log");
    replay_.open(o_.out / "replay.wns");
    // Errors from making the out folder were ignored above; a folder that can't be written shows
    // up here.
    if (!log_ || !replay_) {
        why = "can't write in " + o_.out.string();
        return false;
    }
    // The seed and ignore lines are read back by readReplay(), so their wording must match it. The
    // date below is a plain command instead, and a replay runs it among its start lines.
    replay_ << "# explore seed " << seed_ << "\n"
            << "# The steps of `wordnest explore --seed " << seed_ << "`; replay with\n"
            << "#   wordnest explore --replay THIS_FILE   (checks the rules after every step)\n"
            << "#   wordnest --headless --seed " << seed_ << " --script THIS_FILE   (just plays it)\n"
            << "# on a fresh data folder.\n";
    for (const std::string& rule : o_.ignored)
        replay_ << "# explore ignore " << rule << "\n";
    if (o_.date) replay_ << "date " << explore::dateText(*o_.date) << "\n";
    replay_.flush();
    sink_ = wn::log::addSink([this](wn::LogLevel level, std::string_view line) {
        if (level != wn::LogLevel::Error) return;
        std::lock_guard lock(errorsMutex_);
        errors_.emplace_back(line);
    });
    bind();
    return true;
}

// Binds the runner and the balance watches to the engine now running.
void Explorer::bind() {
    // Everything here refers to this one engine, so bind() must run again after each restart.
    // Reading the balances anew also keeps the reopening itself from counting as a change.
    wn::Engine& e = game_->engine();
    runner_ = std::make_unique<wn::ScriptRunner>(e, out_, err_);
    registerGameScriptCommands(*runner_);
    runner_->armDeadline(kStepTimeout);
    lastFrameCount_ = e.context().time.frameCount;
    watches_.clear();
    Wallet wallet(e.prefs());
    for (WalletCounter c : kCounters) {
        lastBalance_[c] = wallet.balance(c);
        watches_.push_back(e.prefs().watch(Wallet::keyOf(c), [this, c, &e] {
            // A balance key deleted is the whole store reset (its keys go together).
            if (!e.prefs().hasKey(Wallet::keyOf(c))) reset_ = true;
            int now = Wallet(e.prefs()).balance(c);
            // Whether a replayed level is open is asked at the moment of the write, as it may have
            // closed by the step's end. Going from 50 to 75 coins records 50 and 75, and 75
            // becomes the next "before".
            changes_.push_back({c, lastBalance_[c], now, explore::replayLevelOpen()});
            lastBalance_[c] = now;
        }));
    }
}

// Takes one sample after a line has run: it advances the game clock, then notes the sound, the
// controls in reach and any advertisement. The clock goes first because the sample's time is built
// from it.
void Explorer::look(StepFacts& f) {
    wn::Engine& e = game_->engine();
    uint64_t fc = e.context().time.frameCount;
    // Adds the frames since the last look: from 100 to 115 adds 15. A count lower than the last
    // one means the counter began again, so all its frames are new.
    framesRun_ += fc >= lastFrameCount_ ? fc - lastFrameCount_ : fc;
    lastFrameCount_ = fc;
    // Heard while both switches are stored off: the sound rule's moment.
    wn::PreferenceStore& p = e.prefs();
    // A switch never stored does not count as off; both keys must exist and hold 0. Sounds heard
    // at other looks are left out of audible_.
    if (p.hasKey("SoundOn") && p.getInt("SoundOn") == 0 && p.hasKey("MusicOn") && p.getInt("MusicOn") == 0) {
        silentLooked_ = true;
        audible_ = std::max(audible_, e.audio().audibleCount());
    }
    ScreenSample s;
    s.seconds = seconds() - stepStart_;
    s.controls = int(explore::tappableControls(e).size()) + (explore::letterCircleTakesInput(e) ? 1 : 0);
    s.blocker = explore::blocker(e);
    f.screen.push_back(s);
    const bool adUp = explore::advertisementUp(e);
    // Counts only the change from no advertisement to one, so an ad seen at three looks in a row
    // counts once. adUp_ carries over between steps, so one still up from the step before is not
    // counted again.
    if (adUp && !adUp_) ++adsCameUp_;
    adUp_ = adUp;
}

bool Explorer::restart(StepFacts& f) {
    std::string why;
    // The watches' callbacks hold a reference to the engine about to close, so they go first;
    // writes made while closing are not recorded as changes.
    watches_.clear();
    if (game_->restart(why) != 0) {
        f.errors.push_back("the game did not start again: " + why);
        return false;
    }
    f.restarted = true;
    f.storedBefore = closing_;
    f.storedAfter = opened_;
    bind();
    return true;
}

// Runs one line and looks at the screen afterwards, even if the command failed or threw. Trouble
// in the game goes into the facts for the rules to judge; only a line the runner doesn't know
// returns false.
bool Explorer::runLine(const std::string& line, StepFacts& f) {
    if (line == "restart") {
        // Still true when the game did not start again: the error is already in the facts, and
        // run() sees that the game is no longer running. There is no screen to look at then.
        if (!restart(f)) return true;
        look(f);
        return true;
    }
    std::string message;
    wn::ScriptRunner::Status st = wn::ScriptRunner::Status::Ok;
    // An exception becomes an error of this step, so it is reported and can be replayed like any
    // other broken rule instead of ending the run.
    try {
        st = runner_->runLine(line, message);
    } catch (const std::exception& ex) {
        f.errors.push_back(std::string("an exception escaped a frame: ") + ex.what());
    }
    if (runner_->watchdogFired())
        f.errors.push_back("the step ran over " + std::to_string(int(kStepTimeout)) + " s");
    if (st == wn::ScriptRunner::Status::ScriptError) {
        err_ << "explore: the line \"" << line << "\" is not a script command: " << message << "\n";
        return false;
    }
    // A command that could not be carried out is only logged; by itself it breaks no rule.
    if (st == wn::ScriptRunner::Status::Failed) log_ << "    (" << line << ": " << message << ")\n";
    if (line.rfind("date ", 0) == 0)
        if (auto d = wn::LocalDateTime::parse(line.substr(5) + " 00:00:00")) date_ = *d;
    look(f);
    return true;
}

// Hands what the watches, the sink and the looks gathered to the facts, and empties the changes,
// the errors and the reset flag so that nothing is judged twice.
void Explorer::finishStep(StepFacts& f) {
    wn::Engine& e = game_->engine();
    f.changes = std::move(changes_);
    // A moved-from vector may hold anything, so it is cleared before the next step fills it.
    changes_.clear();
    f.reset = f.reset || reset_;
    reset_ = false;
    {
        std::lock_guard lock(errorsMutex_);
        f.errors.insert(f.errors.end(), errors_.begin(), errors_.end());
        errors_.clear();
    }
    // Both switches come from one flag, because look() measures sound only while both are off.
    f.soundStoredOff = f.musicStoredOff = silentLooked_;
    f.audibleSounds = audible_;
    f.onScreen = explore::onScreen(e);
}

void Explorer::record(const std::string& description, const std::vector<std::string>& lines) {
    replay_ << "# step " << description << "\n";
    for (const std::string& l : lines)
        replay_ << l << "\n";
    // Flushed after every step, so a run that dies later still leaves a script of the steps
    // recorded so far.
    replay_.flush();
}

void Explorer::shot(const std::filesystem::path& file) {
    // fail() also runs after a restart that did not succeed, when there is no running engine to
    // take a picture of.
    if (game_ && game_->running()) game_->engine().screenshot(file);
}

void Explorer::fail(const StepFacts& f, const RuleBreak& broken) {
    std::ofstream why(o_.out / "failure.txt");
    std::ostringstream text;
    text << "rule \"" << broken.rule << "\" broken at step " << f.step << " (" << f.action
         << "): " << broken.message << "\nseed " << seed_ << "\nreplay: wordnest explore --replay "
         << (o_.out / "replay.wns").string() << "\n";
    why << text.str();
    out_ << "explore: " << text.str();
    log_ << "BROKEN " << text.str();
    // Written as a comment, so the script still plays and readReplay() passes over it.
    replay_ << "# broken here: " << broken.rule << ": " << broken.message << "\n";
    replay_.flush();
    shot(o_.out / "failure.png");
    if (o_.shots) shot(*o_.shots / "failure.png");
}

// Returns 0 when every rule held, 1 at a broken rule and 2 when a file, the start or a script line
// is at fault.
int Explorer::run() {
    std::string why;
    Replay replay;
    if (o_.replay && !readReplay(*o_.replay, replay, why)) {
        err_ << "explore: " << why << "\n";
        return 2;
    }
    // A replay's own seed wins over the option, since the game's randomness must match the
    // recorded run.
    seed_ = replay.seed.value_or(o_.seed);
    if (!open(why)) {
        err_ << "explore: " << why << "\n";
        return 2;
    }
    InvariantChecker checker(Economy::current());
    for (const std::string& rule : o_.ignored)
        checker.ignore(rule);
    for (const std::string& rule : replay.ignored)
        checker.ignore(rule);
    // The start point: its lines set the scene, unchecked (they write the store by hand).
    std::vector<std::string> begin = replay.begin;
    std::vector<RecordedStep> prelude;
    for (const std::filesystem::path& file : o_.begin) {
        Replay b;
        if (!readReplay(file, b, why)) {
            err_ << "explore: " << why << "\n";
            return 2;
        }
        begin.insert(begin.end(), b.begin.begin(), b.begin.end());
        // A start point's own "# step" lines are checked steps, the first of the run.
        prelude.insert(prelude.end(), b.steps.begin(), b.steps.end());
    }
    // A player's first look is the first frame the game shows, not the screen
    // as it is built before that frame.
    if (!o_.replay) begin.insert(begin.begin(), "frames 1");
    {
        // These facts are thrown away. The changes and errors of the start lines are cleared below
        // too, so that the first step is judged only on what it did itself.
        StepFacts ignored;
        for (const std::string& l : begin) {
            // Written ahead of the first "# step" line, so a replay reads them back as its start
            // lines, the added "frames 1" among them.
            if (!o_.replay) replay_ << l << "\n";
            if (!runLine(l, ignored)) return 2;
        }
        replay_.flush();
        changes_.clear();
        std::lock_guard lock(errorsMutex_);
        errors_.clear();
    }

    std::mt19937_64 random(seed_);
    const auto deadline = Clock::now() + std::chrono::duration<double>(o_.minutes * 60);
    // The start points' own steps come on top of the count: 300 asked for and 4 from a start point
    // make 304.
    const int steps = o_.replay ? int(replay.steps.size()) : o_.steps + int(prelude.size());
    gLastWordsFile = (o_.out / "failure.txt").string();
#if defined(__SANITIZE_ADDRESS__)
    __sanitizer_set_death_callback([] {
        writeLastWords(InvariantChecker::kNoError, "a sanitizer report (see the run's standard error)");
    });
#endif
    // Twice the runner's deadline, 360 s against 180 s, so a slow step that still returns between
    // lines is reported in the normal way first.
    StepWatchdog watchdog(kStepTimeout * 2);
    int done = 0;
    for (int n = 1;; ++n) {
        // Reads as (replay or no minutes) ? count : clock, so a replay ignores the time budget.
        // The clock is tested only between steps, and a step already begun is finished.
        if (o_.replay || o_.minutes <= 0 ? n > steps : Clock::now() > deadline) break;
        done = n;
        // Fetched again for each step, as a restart in the step before may have replaced the
        // engine.
        wn::Engine& e = game_->engine();
        StepFacts f;
        f.step = n;
        auto storedBefore = explore::storedValues(e);
        stepStart_ = seconds();
        audible_ = 0;
        silentLooked_ = false;
        adsCameUp_ = 0;
        // An ad asked for by an earlier step and still on its way is not this step's.
        const bool adOnItsWay = explore::advertisementUpOrQueued(e);
        runner_->armDeadline(kStepTimeout);
        watchdog.stepBegins();
        gLastWords = "at step " + std::to_string(n);
        std::vector<std::string> lines;
        // Start-point steps take the first numbers, then made-up ones follow. n counts from 1,
        // hence the n - 1 below.
        const bool recorded = o_.replay || size_t(n) <= prelude.size();
        if (recorded) {
            const RecordedStep& r = o_.replay ? replay.steps[size_t(n - 1)] : prelude[size_t(n - 1)];
            f.action = r.description;
            lines = r.lines;
        } else {
            explore::Action a = explore::chooseAction(*runner_, random, date_);
            f.action = a.description;
            lines = a.lines;
        }
        f.backKey = std::any_of(lines.begin(), lines.end(),
                                [](const std::string& l) { return l == "key escape" || l == "key back"; });
        // The lines really run, including the waits added below; this list is what the replay
        // records.
        std::vector<std::string> ran;
        for (const std::string& l : lines) {
            ran.push_back(l);
            if (!runLine(l, f)) return 2;
            if (!game_->running()) {
                // The game did not open again: nothing more can be played.
                record(std::to_string(n) + ": " + f.action, ran);
                fail(f,
                     {InvariantChecker::kNoError, f.errors.empty() ? "the game stopped" : f.errors.front()});
                return 1;
            }
        }
        if (f.screen.empty()) look(f);
        // Recorded steps already hold their waits as lines, so adding more would make the replay
        // differ from the run it repeats.
        if (!recorded) {
            // Nothing to tap: look again every quarter second, as long as the rule allows.
            double blocked = 0;
            while (f.screen.back().controls == 0) {
                // Taken anew in each round, because the look after the wait appends to the vector
                // and may move its elements.
                const ScreenSample& s = f.screen.back();
                // Time with nothing to tap, less the time a blocker excuses. With 8 blocked looks
                // (2 s) and a sample at 8 s, 6 s are free and the waiting ends. Blocked time alone
                // ends it after 360 such looks, which is 90 s.
                double free = s.seconds - blocked;
                if (!s.blocker.empty()) blocked += kLookEvery;
                if (free >= InvariantChecker::kWayForwardSeconds || blocked >= kLongestBlock) break;
                // to_string gives "0.250000"; its first four characters make the line "wait 0.25".
                std::string wait = "wait " + std::to_string(kLookEvery).substr(0, 4);
                ran.push_back(wait);
                if (!runLine(wait, f)) return 2;
            }
            // A blocker that never lets go counts as nothing to tap.
            if (blocked >= kLongestBlock)
                for (ScreenSample& s : f.screen)
                    s.blocker.clear();
        }
        finishStep(f);
        // When an ad was already up or queued as the step began, its appearance can't be told from
        // a new one, so the step is charged with none.
        f.adsCameUp = adOnItsWay ? 0 : adsCameUp_;
        // With a restart the events are read in two spans, before the closing and after the
        // reopening. What differs between those two stores is not an event but a matter for the
        // "kept" rule. The engine is fetched again here, as e may be the closed one.
        explore::readEvents(f.restarted ? f.storedAfter : storedBefore,
                            explore::storedValues(game_->engine()), f);
        if (f.restarted) explore::readEvents(storedBefore, f.storedBefore, f);
        const std::string line = "step " + std::to_string(n) + ": " + f.action;
        log_ << line << "\n";
        log_.flush();
        if (o_.echo) out_ << line << "\n";
        // Recorded before the check, so the step that breaks a rule is itself in the replay.
        if (!o_.replay) record(std::to_string(n) + ": " + f.action, ran);
        if (o_.shots && o_.shotEvery > 0 && n % o_.shotEvery == 0) {
            char name[32];
            std::snprintf(name, sizeof name, "step-%05d.png", n);
            shot(*o_.shots / name);
        }
        if (std::optional<RuleBreak> broken = checker.check(f)) {
            fail(f, *broken);
            return 1;
        }
    }
    out_ << "explore: seed " << seed_ << ": " << done << " steps, every rule held\n";
    return 0;
}

} // namespace

// The explorer keeps references to the options and both streams, so they must outlive this call.
// The status is settled before the destructor closes the game.
int runExplorer(const ExploreOptions& options, std::ostream& out, std::ostream& err) {
    Explorer explorer(options, out, err);
    int status = explorer.run();
    return status;
}
