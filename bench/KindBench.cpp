// Headless frames of the real game, by level kind: while the autoplayer plays the kind, and idle
// with the kind's level on screen; start-up to the first frame; and a frame's cost when the
// content holds ten times more levels.
//   build/benchmarks --benchmark_filter='Kind|Startup|Content'
#include <benchmark/benchmark.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "automation/GameSession.h"
#include "content/Content.h"
#include "engine/Settings.h"
#include "progression/MainManager.h"
#include "scene/GameScene.h"
#include "levels/drag/HalfKind.h"
#include "levels/drag/RowKind.h"
#include "levels/drag/ShadowKind.h"
#include "levels/drag/SortKind.h"
#include "levels/lines/LinesKind.h"
#include "levels/tap/ConstructorKind.h"
#include "levels/tap/DrawKind.h"
#include "levels/tap/MemoKind.h"

namespace {

constexpr float kDt = 1.f / 60.f;

// The kinds measured: the line-joining level early (two columns) and late (three columns), and
// each bonus kind, which the first children of bonusLevels hold one of in BonusKindOrder.
struct Kind {
    const char* name;
    std::map<std::string, int> store;  // where the stored counters start the game
};
const std::vector<Kind>& Kinds() {
    static const std::vector<Kind> kinds = [] {
        std::vector<Kind> k{{"LevelManager_3x2", {}}, {"LevelManager_5x3", {{"SAVELEVEL", 60}}}};
        const auto& order = BonusKindOrder();
        for (int i = 0; i < static_cast<int>(order.size()); ++i)
            k.push_back({order[static_cast<size_t>(i)].c_str(),
                         {{"SAVELEVEL", ((4 - i) % 10 + 10) % 10}, {"SAVEBONUSLEVEL", i}}});
        return k;
    }();
    return kinds;
}

std::unique_ptr<automation::GameSession> StartAt(const Kind& kind, bool autoplay, int contentCopies = 1) {
    automation::SessionSetup setup;
    auto store = std::make_unique<engine::MemorySettings>();
    store->values = kind.store;
    setup.settings = std::move(store);
    setup.autoplayStuckSeconds = 0;
    if (contentCopies > 1)
        setup.adjustContent = [contentCopies](content::Content& c) {
            auto grow = [contentCopies](auto& list) {
                const auto one = list;
                for (int i = 1; i < contentCopies; ++i) list.insert(list.end(), one.begin(), one.end());
            };
            using namespace content;
            grow(c.List<LinesLevel>()), grow(c.List<ShadowLevel>()), grow(c.List<HalfLevel>()), grow(c.List<SortLevel>()),
                grow(c.List<RowLevel>()), grow(c.List<MemoLevel>()), grow(c.List<ConstructorLevel>()),
                grow(c.List<DrawLevel>());
        };
    automation::Options o;
    o.headless = true;
    o.seed = 12345;
    if (autoplay) o.autoplay = 1000000;
    auto s = std::make_unique<automation::GameSession>(o, std::move(setup));
    if (!s->Start()) return nullptr;
    s->Frame(kDt);
    return s;
}

std::string KindOnScreen(automation::GameSession& s) {
    MainManager* mm = s.mainManager();
    return mm && mm->curLevelObj ? LevelKindOf(mm->curLevelObj) : "";
}

// Times frames of a session made by `start` while its level kind stays on screen; when the game
// moves on to another kind the session is made again (not timed). Returns how many times, or -1
// when it could not start.
int64_t FramesOnOneKind(benchmark::State& state, const std::function<std::unique_ptr<automation::GameSession>()>& start,
                        std::unique_ptr<automation::GameSession>& s) {
    s = start();
    if (!s) {
        state.SkipWithError("the session did not start");
        return -1;
    }
    const std::string expect = KindOnScreen(*s);
    int64_t restarts = 0;
    for (auto _ : state) {
        s->Frame(kDt);
        if (KindOnScreen(*s) != expect) {
            state.PauseTiming();
            s.reset();  // one game at a time: its singletons belong to one scene
            s = start();
            ++restarts;
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations());
    return restarts;
}

// Frames while the autoplayer plays levels of one kind, its win screens included; when the
// game moves on to another kind the session starts again on this one (not timed).
void BM_KindAutoplay(benchmark::State& state) {
    const Kind& kind = Kinds()[static_cast<size_t>(state.range(0))];
    state.SetLabel(kind.name);
    std::unique_ptr<automation::GameSession> s;
    const int64_t restarts = FramesOnOneKind(state, [&] { return StartAt(kind, true); }, s);
    if (restarts >= 0) state.counters["levels_played"] = static_cast<double>(restarts);
}
BENCHMARK(BM_KindAutoplay)->DenseRange(0, 8)->Unit(benchmark::kMicrosecond);

// A frame with the kind's level on screen and nobody touching it.
void BM_KindIdleFrame(benchmark::State& state) {
    const Kind& kind = Kinds()[static_cast<size_t>(state.range(0))];
    state.SetLabel(kind.name);
    auto s = StartAt(kind, false);
    if (!s) {
        state.SkipWithError("the session did not start");
        return;
    }
    for (auto _ : state) s->Frame(kDt);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_KindIdleFrame)->DenseRange(0, 8)->Unit(benchmark::kMicrosecond);

// From nothing to the first frame done, as the headless game starts: content loaded and checked,
// the SQLite store opened in a new data directory, the scene built, one frame run.
void BM_StartupToFirstFrame(benchmark::State& state) {
    const std::filesystem::path base = std::filesystem::temp_directory_path() / "fp-bench-startup";
    int64_t n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string dir = (base / std::to_string(n++)).string();
        std::filesystem::remove_all(dir);
        state.ResumeTiming();
        automation::Options o;
        o.headless = true;
        o.seed = 1;
        o.dataDir = dir;
        automation::GameSession s(o);
        if (!s.Start()) {
            state.SkipWithError("the session did not start");
            break;
        }
        s.Frame(kDt);
        benchmark::DoNotOptimize(s.world().frameCount());
    }
    std::filesystem::remove_all(base);
}
BENCHMARK(BM_StartupToFirstFrame)->Unit(benchmark::kMillisecond);

// The cost of an autoplayed frame of the line level and of a bonus level with the content as it
// is (1) and with every level list ten times as long (10).
void BM_ContentSizeFrame(benchmark::State& state) {
    const int copies = static_cast<int>(state.range(0));
    const Kind& kind = Kinds()[static_cast<size_t>(state.range(1))];
    state.SetLabel(std::string(kind.name) + " x" + std::to_string(copies));
    std::unique_ptr<automation::GameSession> s;
    if (FramesOnOneKind(state, [&] { return StartAt(kind, true, copies); }, s) >= 0)
        state.counters["objects"] = static_cast<double>(s->world().ObjectCount());
}
BENCHMARK(BM_ContentSizeFrame)->ArgsProduct({{1, 10}, {1, 2}})->Unit(benchmark::kMicrosecond);

// An autoplayed frame of the line level after a long run: the publishing SDK's record already
// holds this many calls (two or three a level), as after some thousand levels.
void BM_AutoplayFrameAfterLongRun(benchmark::State& state) {
    std::unique_ptr<automation::GameSession> s;
    FramesOnOneKind(state, [&] {
        auto fresh = StartAt(Kinds()[0], true);
        if (!fresh) return fresh;
        auto& calls = fresh->world().services().publishing.calls;
        for (int64_t i = 0; i < state.range(0); ++i) calls.push_back({"LevelStarted", {{"level", i}}});
        fresh->Frame(kDt);
        return fresh;
    }, s);
}
BENCHMARK(BM_AutoplayFrameAfterLongRun)->Arg(0)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
