// The pictures the web build bakes (DrawablePictures) hold every picture the game draws: levels
// of every kind played right and wrong (the checked lines' marks, the fail and win screens) and
// every panel, on a phone's screen and on the headless one.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "AutomationSupport.h"
#include "automation/DrawablePictures.h"
#include "automation/GameSession.h"
#include "engine/FrameRecord.h"
#include "engine/Settings.h"
#include "engine/UI.h"
#include "progression/MainManager.h"

using autotest::Parse;

namespace {

// Every picture a frame draws, by the name the painters look it up by.
void Drawn(engine::World& w, std::set<std::string>& into) {
    engine::FrameRecord rec;
    engine::RecordFrame(w, rec);
    for (const auto& c : rec.Commands())
        if (!c.text.empty() && c.op != engine::FrameRecord::Label) into.insert(c.text);
}

struct PlayRun {
    const char* name;
    std::map<std::string, int> stored;  // where the run starts
    int width, height;
};

void PrintTo(const PlayRun& r, std::ostream* os) { *os << r.name; }

class Baked : public ::testing::TestWithParam<PlayRun> {};

TEST_P(Baked, HoldsEveryPictureDrawn) {
    const PlayRun& run = GetParam();
    auto store = std::make_unique<engine::MemorySettings>();
    store->values = run.stored;
    automation::SessionSetup setup;
    setup.settings = std::move(store);
    setup.screenWidth = run.width;
    setup.screenHeight = run.height;
    automation::GameSession s(Parse({"--headless", "--seed", "5", "--ads", "never", "--screen",
                                     std::to_string(run.width) + "x" + std::to_string(run.height), "--autoplay", "14",
                                     "--mistakes", "0.35"}),
                              std::move(setup));
    ASSERT_TRUE(s.Start()) << s.Error();
    // As the baker takes them: once the scene is built.
    const std::set<std::string> baked = automation::DrawablePictures(s.world(), s.content());
    const size_t registered = s.world().Sprites().size();
    std::set<std::string> drawn;
    std::set<std::string> kinds;
    int fails = 0;
    bool failing = false;
    for (int f = 0; f < 60 * 60 * 20 && !s.Done(); ++f) {
        s.Frame(1.f / 60);
        Drawn(s.world(), drawn);
        if (const auto* lvl = s.mainManager()->curLevelObj) kinds.insert(LevelKindOf(lvl));
        const bool shown = s.mainManager()->redFail && s.mainManager()->redFail->ActiveInHierarchy();
        fails += shown && !failing;
        failing = shown;
    }
    EXPECT_EQ(s.ExitCode(), 0) << s.Error();
    EXPECT_GE(fails, 2) << "the run shows the fail screen";
    EXPECT_GE(kinds.size(), 3u);
    // Every panel of the canvas, shown in turn.
    engine::GameObject* canvas = s.world().FindPath("Canvas");
    ASSERT_NE(canvas, nullptr);
    int panels = 0;
    for (engine::GameObject* o : canvas->Children()) {
        const std::string& n = o->name;
        if (o->ActiveSelf() || n.size() < 5 || n.compare(n.size() - 5, 5, "Panel") != 0) continue;
        o->SetActive(true);
        for (int f = 0; f < 60; ++f) {
            s.Frame(1.f / 60);
            Drawn(s.world(), drawn);
        }
        o->SetActive(false);
        ++panels;
    }
    EXPECT_GE(panels, 4);
    for (const std::string& key : drawn) EXPECT_TRUE(baked.count(key)) << key << " is drawn but not baked";
    EXPECT_EQ(s.world().Sprites().size(), registered) << "pictures were registered after the scene was built";
}

INSTANTIATE_TEST_SUITE_P(Runs, Baked,
                         ::testing::Values(PlayRun{"FromTheFirstLevel", {}, 1170, 2532},
                                           PlayRun{"LinesOfTwoColumns", {{"SAVELEVEL", 20}}, 1170, 2532},
                                           PlayRun{"LinesOfThreeColumns", {{"SAVELEVEL", 90}}, 1080, 1920},
                                           PlayRun{"FromTheShadowKind", autotest::StartAt("ShadowLevelManager"), 1170, 2532},
                                           PlayRun{"FromTheMemoKind", autotest::StartAt("MemoLevelManager"), 1170, 2532},
                                           PlayRun{"FromTheDrawingKind", autotest::StartAt("DrawScript"), 1170, 2532}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
