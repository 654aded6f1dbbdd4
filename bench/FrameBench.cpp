/*
 * Measures what one world step costs when most of the scene's objects are hidden. The scene is
 * built once, outside the timed loop; each timed pass then fills the input and steps the world by
 * a sixtieth of a second. Comparing the two registered sizes shows how far hidden objects slow a
 * frame.
 */
#include <benchmark/benchmark.h>

#include "engine/Render.h"
#include "engine/Tween.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "engine/headless/HeadlessInput.h"

using namespace engine;

namespace {
class Spinner : public ComponentT<Spinner> {
public:
    const char* TypeName() const override { return "Spinner"; }
    void Update() override { angle += world().deltaTime(); }
    float angle = 0;
};

// One headless frame of a scene with `inactive` hidden objects (level objects and their pictures
// waiting in containers), 300 live ones, 100 running tweens and 50 pending delayed calls.
void BM_HeadlessFrame(benchmark::State& state) {
    World world;
    world.MakeCurrent();
    HeadlessInput input;
    const int inactive = static_cast<int>(state.range(0));
    GameObject* containers = world.Create("levels");
    containers->SetActive(false);
    // Each pass makes ten objects, a level and its nine pictures, so 5000 gives 500 levels; a
    // remainder below ten is dropped.
    for (int i = 0; i < inactive / 10; ++i) {
        GameObject* level = world.Create("Level", containers);
        for (int k = 0; k < 9; ++k) world.Create("pic", level)->AddComponent<SpriteRenderer>();
    }
    GameObject* canvas = world.Create("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    std::vector<GameObject*> live;
    for (int i = 0; i < 300; ++i) {
        // Odd indices go under the canvas and even ones to the root, 150 each.
        GameObject* o = world.Create("live", i % 2 ? canvas : nullptr);
        o->AddComponent<Spinner>();
        live.push_back(o);
    }
    // The huge duration keeps the tweens running through the whole measurement, so the load stays
    // constant.
    for (int i = 0; i < 100; ++i) TweenPosition(live[static_cast<size_t>(i)], {1000, 0, 0}, 1e7f);
    auto* spinner = live[0]->GetComponent<Spinner>();
    for (int i = 0; i < 50; ++i) spinner->Invoke("later", 1e7f, [] {});
    for (int i = 0; i < 3; ++i) world.Step(1.f / 60);  // settle the update list
    for (auto _ : state) {
        input.Fill(world.input);
        world.Step(1.f / 60);
    }
    state.counters["objects"] = static_cast<double>(world.ObjectCount());
}
BENCHMARK(BM_HeadlessFrame)->Arg(5000)->Arg(50000)->Unit(benchmark::kMicrosecond);
}  // namespace
