// What the end of a frame costs when the frame wrote 50 preferences: the
// batched commit every frame pays, and an explicit save (commit + checkpoint,
// with its syncs) for comparison; and the same frame while another process
// holds the file's write lock, which the frame must not wait for.
#include "engine/platform/Log.h"
#include "engine/prefs/SqlitePreferenceStore.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct BenchFolder {
    std::string path;
    BenchFolder() {
        std::string templ = (std::filesystem::temp_directory_path() / "wn-prefs-bench-XXXXXX").string();
        if (::mkdtemp(templ.data())) path = templ;
    }
    ~BenchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

// A frame's worth of writes as the game makes them: mostly counters, some
// floats and strings, every value new so every key really changes.
void write50(wn::PreferenceStore& store, const std::vector<std::string>& keys, int round) {
    for (int i = 0; i < 50; ++i) {
        if (i < 30)
            store.setInt(keys[i], round * 50 + i);
        else if (i < 40)
            store.setFloat(keys[i], float(round) + float(i) * 0.25f);
        else
            store.setString(keys[i], "Location" + std::to_string(round + i));
    }
}

template <bool Save> void commit50Writes(benchmark::State& state) {
    wn::log::setEchoToStderr(false);
    BenchFolder dir;
    wn::SqlitePreferenceStore store(dir.path);
    std::vector<std::string> keys;
    for (int i = 0; i < 50; ++i)
        keys.push_back("bench_key_" + std::to_string(i));
    int round = 0;
    for (auto _ : state) {
        write50(store, keys, ++round);
        if constexpr (Save)
            store.save();
        else
            store.flushFrame();
    }
    state.counters["commits"] = double(store.commitCount());
    if (!store.writingToDisk()) state.SkipWithError("the store could not write to its folder");
}

void FlushFrameWith50Writes(benchmark::State& state) {
    commit50Writes<false>(state);
}
void SaveWith50Writes(benchmark::State& state) {
    commit50Writes<true>(state);
}

// Another process takes the write lock and keeps it until it is killed; every
// frame meanwhile finds the file locked and keeps its writes pending.
void FlushFrameWhileAnotherProcessHoldsTheLock(benchmark::State& state) {
    wn::log::setEchoToStderr(false);
    BenchFolder dir;
    wn::SqlitePreferenceStore store(dir.path);
    store.setInt("seed", 1);
    store.save();
    int fds[2];
    if (::pipe(fds) != 0) return state.SkipWithError("no pipe");
    pid_t holder = ::fork();
    if (holder == 0) {
        sqlite3* db = nullptr;
        sqlite3_open(store.path().c_str(), &db);
        char ok = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
        if (::write(fds[1], &ok, 1) != 1) ::_exit(1);
        for (;;)
            ::pause();
    }
    char ok = 0;
    if (::read(fds[0], &ok, 1) != 1 || !ok) state.SkipWithError("the other process could not take the lock");
    std::vector<std::string> keys;
    for (int i = 0; i < 50; ++i)
        keys.push_back("bench_key_" + std::to_string(i));
    int round = 0;
    for (auto _ : state) {
        write50(store, keys, ++round);
        store.flushFrame();
    }
    state.counters["writingToDisk"] = store.writingToDisk() ? 1 : 0;
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    ::close(fds[0]);
    ::close(fds[1]);
}

} // namespace

BENCHMARK(FlushFrameWhileAnotherProcessHoldsTheLock)->Unit(benchmark::kMicrosecond);
BENCHMARK(FlushFrameWith50Writes);
BENCHMARK(SaveWith50Writes);
