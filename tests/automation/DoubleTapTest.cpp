// A double or triple tap on the win or fail screen's control: the control goes with the first
// tap, and the rest of the tap must not play a move on the level that comes in its place.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "AutomationSupport.h"
#include "automation/Autoplay.h"
#include "automation/GameSession.h"
#include "automation/ScreenSpace.h"
#include "automation/Script.h"
#include "engine/Settings.h"
#include "progression/MainManager.h"

using autotest::Parse;
using nlohmann::json;

namespace {

std::unique_ptr<automation::GameSession> Session(std::map<std::string, int> stored) {
    auto store = std::make_unique<engine::MemorySettings>();
    store->values = std::move(stored);
    automation::SessionSetup setup;
    setup.settings = std::move(store);
    auto s = std::make_unique<automation::GameSession>(Parse({"--headless", "--seed", "7", "--ads", "never"}),
                                                       std::move(setup));
    EXPECT_TRUE(s->Start()) << s->Error();
    return s;
}

void Frames(automation::GameSession& s, int n) {
    for (int i = 0; i < n; ++i) s.Frame(1.f / 60);
}

bool Shown(automation::GameSession& s, const std::string& path) {
    engine::GameObject* o = s.world().FindPath(path);
    return o && o->ActiveInHierarchy();
}

// Plays the level on screen with the autoplayer (every move wrong when `lose`) until `control`
// is on screen and has popped in.
void PlayUntilShown(automation::GameSession& s, const std::string& control, bool lose) {
    automation::Autoplayer::Config config;
    config.seed = 3;
    config.wins = 100;
    config.mistakes = lose ? 1 : 0;
    automation::Autoplayer player(s.world(), config);
    for (int i = 0; i < 60 * 120 && !Shown(s, control); ++i) {
        player.Think(s.player());
        s.Frame(1.f / 60);
        player.Observe();
    }
    ASSERT_TRUE(Shown(s, control)) << control << " never came";
    Frames(s, 40);
}

// The level on screen as the dump gives it: its path and its component's fields.
json LevelState(automation::GameSession& s) {
    const engine::GameObject* level = s.mainManager()->curLevelObj;
    if (!level) return nullptr;
    const std::string path = level->Path();
    const json dump = s.Dump();
    for (const json& o : dump["objects"])
        if (o["path"] == path) return o;
    ADD_FAILURE() << "no " << path << " in the dump";
    return nullptr;
}

// Taps the control `taps` times, 0.1 s apart, and lets the next level settle.
json AfterTaps(std::map<std::string, int> stored, const std::string& control, bool lose, int taps) {
    auto s = Session(std::move(stored));
    Frames(*s, 3);
    PlayUntilShown(*s, control, lose);
    engine::GameObject* o = s->world().FindPath(control);
    const engine::Vector2 p = automation::FromEngineScreen(o->Position().xy(), s->world().screenHeight);
    std::string lines;
    for (int i = 0; i < taps; ++i)
        lines += std::to_string(0.1 * i) + " tap " + std::to_string(p.x) + " " + std::to_string(p.y) + "\n";
    autotest::QueueScript(*s, lines);
    Frames(*s, 90);
    EXPECT_FALSE(Shown(*s, control));
    return LevelState(*s);
}

struct Case {
    const char* name;
    std::map<std::string, int> stored;  // the level before the control, and the one after it
    const char* control;
    bool lose;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class DoubleTapOnTheOutcome : public ::testing::TestWithParam<Case> {};

TEST_P(DoubleTapOnTheOutcome, LeavesTheNextLevelAsOneTapDoes) {
    const Case& c = GetParam();
    const json once = AfterTaps(c.stored, c.control, c.lose, 1);
    ASSERT_FALSE(once.is_null());
    for (int taps : {2, 3}) {
        SCOPED_TRACE(std::to_string(taps) + " taps");
        const json more = AfterTaps(c.stored, c.control, c.lose, taps);
        EXPECT_TRUE(more == once) << json::diff(once, more).dump(1).substr(0, 2000);
    }
}

// A line level (number 14), then a drawing (the 15th, a bonus level): a tap that reaches the
// drawing reveals a stroke. Whether one lies under NEXT depends on where the win screen puts it;
// the rule itself is held by UiEventsTest whatever the layout.
const std::map<std::string, int> kLineBeforeDrawing{{"SAVELEVEL", 9}, {"SAVEBONUSLEVEL", 4}, {"TUTOR3", 2}};

INSTANTIATE_TEST_SUITE_P(Controls, DoubleTapOnTheOutcome,
                         ::testing::Values(Case{"NextIntoADrawing", kLineBeforeDrawing, "Canvas/nextButton", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
