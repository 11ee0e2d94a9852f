// Cost of one trigger-overlap step for a busy screen: letter areas (boxes and
// circles, each under a turned holder like the offered letters) laid out on a
// grid that grows with the count, and one fast finger sweeping across them.
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/platform/Log.h"
#include "engine/scene/SceneManager.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

struct Counter : wn::Component {
    long* hits;
    explicit Counter(long* h) : hits(h) {}
    void onTriggerEnter2D(wn::Collider2D&) override { ++*hits; }
};

void BM_TriggerStep(benchmark::State& state) {
    wn::log::setEchoToStderr(false);
    const int count = int(state.range(0));
    wn::EngineContext ctx;
    wn::SceneManager scenes(ctx);
    scenes.registerScene("Level", [](wn::Scene&) {});
    scenes.loadSceneNow("Level");
    wn::Scene& scene = *scenes.activeScene();
    wn::Physics2D physics;
    long hits = 0;

    wn::SceneObject& canvas = scene.createObject("Canvas", true);
    const int columns = 10;
    for (int i = 0; i < count - 1; ++i) {
        wn::SceneObject& slot = canvas.addChild("Slot");
        slot.rectTransform()->anchoredPosition = {float(i % columns) * 100, -float(i / columns) * 100};
        slot.transform().setLocalEulerAngles({0, 0, float(i * 37 % 360)});
        wn::SceneObject& letter = slot.addChild("Letter");
        letter.transform().setLocalEulerAngles({0, 0, -float(i * 37 % 360)});
        if (i % 2)
            letter.addComponent<wn::BoxCollider2D>(wn::Vec2{80, 80}, true);
        else
            letter.addComponent<wn::CircleCollider2D>(40.0f, true);
    }
    wn::SceneObject& finger = canvas.addChild("Finger");
    finger.addComponent<wn::CircleCollider2D>(30.0f, true);
    finger.addComponent<Counter>(&hits);

    const float rows = float((count + columns - 1) / columns);
    float angle = 0;
    for (auto _ : state) {
        angle += 0.3f; // over 100 canvas units per frame: every step sweeps
        finger.rectTransform()->anchoredPosition = {450 + 400 * std::cos(angle),
                                                    -50 * rows + 45 * rows * std::sin(angle)};
        physics.step(scenes);
    }
    state.counters["enters/step"] = benchmark::Counter(double(hits) / double(state.iterations()));
}
BENCHMARK(BM_TriggerStep)->Arg(50)->Arg(200)->Arg(800);

} // namespace
