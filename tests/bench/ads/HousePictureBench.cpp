// The frames of a screen while the largest house-ad picture the caps let through
// (4096 x 4096, a JPEG with a photograph's grain or a flat PNG) arrives from the
// development server and is made ready, and the process's resident memory
// before and after.
//
// "worker": the game's own path (checked on the main loop, decoded and reduced
// on the downloader's worker, uploaded on the main loop). "on the main loop":
// the same bytes decoded at their own size inside one frame, as a synchronous
// decode would, for comparison.
//
// Counters: "max_frame_us" the slowest frame in wall time from the request to
// the picture being ready, "max_frame_cpu_us" the same in the main thread's CPU
// time, "frames" how many frames that took, "rss_before_mb" / "rss_after_mb"
// resident memory before the picture came and once it is ready, "rss_peak_mb"
// the most seen between frames meanwhile, "texture_px" the uploaded texture's
// width. Memory figures mean something only without the sanitisers (the
// release preset): their allocator keeps freed memory.
#include "engine/app/Engine.h"
#include "engine/net/Reachability.h"
#include "engine/platform/Log.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/ads/CustomAdDataHandler.h"
#include "game/ads/CustomeAdDownloader.h"
#include "game/remote/GameSettings.h"
#include "game/scenes/AdObjects.h"
#include "tests/bench/ads/AdBenchEngine.h"
#include "tests/support/EncodedPictures.h"
#include "tools/devserver/DevServer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>

namespace {

using wn::devserver::DevServer;

double residentMegabytes() {
    std::ifstream in("/proc/self/statm");
    long pages = 0, resident = 0;
    in >> pages >> resident;
    return double(resident) * double(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

enum class Path { Worker, MainLoop };

void housePicture(benchmark::State& state, const char* format, Path path) {
    wn::log::setEchoToStderr(false);
    const bool jpeg = std::string_view(format) == "JPG";
    const std::vector<std::uint8_t> bytes =
        wn::test::encodePicture(wn::test::bandedPicture(4096, 4096, jpeg), format);
    if (bytes.empty() || bytes.size() > CustomAdDataHandler::maxPictureBytes) {
        state.SkipWithError("could not make a picture within the caps");
        return;
    }
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("wordnest-bench-housead-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    CustomAdDataHandler::persistantPath = dir;

    DevServer::Options o;
    o.root = std::filesystem::path(WORDNEST_SOURCE_DIR) / "content" / "remote";
    DevServer server(o);
    server.start();
    server.setDocument("/ads/AdList.plist",
                       "<plist><dict><key>AllowCustomAd</key><true/>"
                       "<key>A</key><dict><key>AdSSLink</key><string>{{server}}/ads/Big</string></dict>"
                       "<key>B</key><dict><key>AdSSLink</key><string>{{server}}/ads/Big</string></dict>"
                       "</dict></plist>");
    server.setDocument("/ads/Big", std::string(bytes.begin(), bytes.end()));
    GameSettings::setOverride("adServerUrl", server.baseUrl());
    GameSettings::setOverride("houseAdIndexUrl", server.url("/ads/AdsIndex.plist"));

    std::unique_ptr<wn::Engine> engine =
        wn::bench::startAdEngine(state, wn::bench::Draw::Software, "HousePictureBench");
    if (!engine) return;
    CustomeAdDownloader* d = CustomeAdDownloader::instance;

    double slowest = 0, slowestCpu = 0, rssBefore = 0, rssAfter = 0, rssPeak = 0;
    int frames = 0, texture = 0;
    auto frame = [&](auto&& inside) {
        const auto t0 = std::chrono::steady_clock::now();
        const double c0 = wn::bench::threadCpuSeconds();
        inside();
        const double cpu = wn::bench::threadCpuSeconds() - c0;
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        slowest = std::max(slowest, wall * 1e6);
        slowestCpu = std::max(slowestCpu, cpu * 1e6);
        ++frames;
        rssPeak = std::max(rssPeak, residentMegabytes());
    };
    for (auto _ : state) {
        if (path == Path::Worker) {
            // The list first (its fetch starts 5 s in), so that the frames measured are the picture's own.
            for (int i = 0; i < 100000 && !d->haveCustomeAdData; ++i) {
                engine->step(1.0 / 60);
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
            rssBefore = rssPeak = residentMegabytes();
            slowest = slowestCpu = 0;
            frames = 0;
            for (int i = 0; i < 100000 && !d->customImage; ++i) {
                frame([&] { engine->step(1.0 / 60); });
                std::this_thread::sleep_for(std::chrono::milliseconds(1)); // a display's pace, roughly
            }
            for (int i = 0; i < 5; ++i)
                frame([&] { engine->step(1.0 / 60); });
            if (d->customImage && d->customImage->texture) texture = d->customImage->texture->width();
        } else {
            // The downloader's own fetch starts 5 s in: this path is over long before.
            rssBefore = rssPeak = residentMegabytes();
            std::optional<CustomAdPicture> kept;
            frame([&] {
                kept = CustomAdDataHandler::TextureToSprite(bytes, engine->context().textures, "Big");
                engine->step(1.0 / 60);
            });
            if (kept && kept->texture) texture = kept->texture->width();
            for (int i = 0; i < 5; ++i)
                frame([&] { engine->step(1.0 / 60); });
            rssAfter = residentMegabytes();
        }
        if (path == Path::Worker) rssAfter = residentMegabytes();
        state.SetIterationTime(slowest * 1e-6);
    }
    state.counters["max_frame_us"] = slowest;
    state.counters["max_frame_cpu_us"] = slowestCpu;
    state.counters["frames"] = frames;
    state.counters["rss_before_mb"] = rssBefore;
    state.counters["rss_after_mb"] = rssAfter;
    state.counters["rss_peak_mb"] = rssPeak;
    state.counters["texture_px"] = texture;
    state.counters["bytes_kb"] = double(bytes.size()) / 1024.0;
    engine->shutdown();
    server.stop();
    CustomAdDataHandler::persistantPath.clear();
    std::filesystem::remove_all(dir);
}

} // namespace

BENCHMARK_CAPTURE(housePicture, jpeg_worker, "JPG", Path::Worker)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(housePicture, png_worker, "PNG", Path::Worker)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(housePicture, jpeg_main_loop, "JPG", Path::MainLoop)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(housePicture, png_main_loop, "PNG", Path::MainLoop)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
