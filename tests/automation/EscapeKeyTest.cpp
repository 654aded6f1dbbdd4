// The Escape key, pressed through scripts: it closes the topmost open panel the way the panel's
// own close control does, and on a bare level of any kind it changes nothing at all.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "AutomationSupport.h"
#include "automation/GameSession.h"
#include "automation/ScreenSpace.h"
#include "automation/Script.h"
#include "engine/Settings.h"
#include "engine/UI.h"
#include "progression/MainManager.h"

using autotest::Parse;
using nlohmann::json;

namespace {

std::unique_ptr<automation::GameSession> Session(std::map<std::string, int> stored, std::vector<std::string> args = {}) {
    auto store = std::make_unique<engine::MemorySettings>();
    store->values = std::move(stored);
    automation::SessionSetup setup;
    setup.settings = std::move(store);
    args.insert(args.begin(), {"--headless", "--seed", "7", "--ads", "never"});
    auto s = std::make_unique<automation::GameSession>(Parse(args), std::move(setup));
    EXPECT_TRUE(s->Start()) << s->Error();
    return s;
}

// Runs script lines (their times count from now) through the session's script player, then
// `settle` more frames.
void Play(automation::GameSession& s, const std::string& lines, int settle = 30) {
    std::vector<automation::ScriptCommand> cmds;
    std::string error;
    ASSERT_TRUE(automation::ParseScript(lines, cmds, error, s.world().screenWidth, s.world().screenHeight)) << error;
    for (auto& c : cmds) c.time += s.world().timeExact();
    s.player().Add(cmds);
    for (int i = 0; i < 600 && !s.player().Idle(); ++i) s.Frame(1.f / 60);
    ASSERT_TRUE(s.player().Idle());
    for (int i = 0; i < settle; ++i) s.Frame(1.f / 60);
}

// "0 tap X Y" at an object's screen centre, in script coordinates.
std::string TapOn(automation::GameSession& s, const std::string& path) {
    engine::GameObject* o = s.world().FindPath(path);
    EXPECT_TRUE(o && o->ActiveInHierarchy()) << path << " is not shown";
    if (!o) return "";
    const engine::Vector2 p = automation::FromEngineScreen(o->Position().xy(), s.world().screenHeight);
    return "0 tap " + std::to_string(p.x) + " " + std::to_string(p.y) + "\n";
}

bool Shown(automation::GameSession& s, const std::string& path) {
    engine::GameObject* o = s.world().FindPath(path);
    return o && o->ActiveInHierarchy();
}

struct PanelCase {
    const char* name;
    int simpleLevelsDone;                               // stored SAVELEVEL
    std::function<void(automation::GameSession&)> open;  // puts the panel on screen
    const char* panel;
    // What the panel's own close operation leaves behind besides the panel being hidden.
    std::function<void(automation::GameSession&, engine::GameObject* levelBefore)> closed;
};

void PrintTo(const PanelCase& c, std::ostream* os) { *os << c.name; }

// Wins the level on screen with the autoplayer, up to what follows its next control.
void WinLevel(automation::GameSession& s) {
    automation::Autoplayer::Config config;
    config.seed = 3;
    automation::Autoplayer player(s.world(), config);
    for (int i = 0; i < 60 * 120 && !player.Done(); ++i) {
        player.Think(s.player());
        s.Frame(1.f / 60);
        player.Observe();
    }
    ASSERT_TRUE(player.Done()) << player.Failure();
    for (int i = 0; i < 120; ++i) s.Frame(1.f / 60);
}

const PanelCase kPanels[] = {
    {"Settings", 0, [](automation::GameSession& s) { Play(s, TapOn(s, "Canvas/HUD/settingsButton")); },
     "Canvas/settingsPanel",
     [](automation::GameSession& s, engine::GameObject* before) {
         EXPECT_FALSE(Shown(s, "Canvas/black")) << "the dimming goes with the panel";
         EXPECT_EQ(s.mainManager()->curLevelObj, before) << "the level goes on";
         EXPECT_TRUE(before->ActiveInHierarchy());
     }},
    // The rating prompt comes after the second simple level is won; closing it deals the next.
    {"Rating", 1, WinLevel, "Canvas/ratingPanel",
     [](automation::GameSession& s, engine::GameObject*) {
         ASSERT_NE(s.mainManager()->curLevelObj, nullptr);
         EXPECT_TRUE(s.mainManager()->curLevelObj->ActiveInHierarchy()) << "the next level is dealt";
         EXPECT_EQ(s.mainManager()->levelNumer, 3);
         EXPECT_FALSE(Shown(s, "Canvas/thankYouPanel"));
     }},
    // One star and RATE show the thank-you panel over the prompt; closing it deals the next level.
    {"ThankYou", 1,
     [](automation::GameSession& s) {
         WinLevel(s);
         Play(s, TapOn(s, "Canvas/ratingPanel/Card/Star1"));
         Play(s, TapOn(s, "Canvas/ratingPanel/Card/RateButton"));
     },
     "Canvas/thankYouPanel",
     [](automation::GameSession& s, engine::GameObject*) {
         ASSERT_NE(s.mainManager()->curLevelObj, nullptr);
         EXPECT_TRUE(s.mainManager()->curLevelObj->ActiveInHierarchy()) << "the next level is dealt";
         EXPECT_EQ(s.mainManager()->levelNumer, 3);
         EXPECT_FALSE(Shown(s, "Canvas/ratingPanel"));
     }},
};

class EscapeClosesPanel : public ::testing::TestWithParam<PanelCase> {};

TEST_P(EscapeClosesPanel, ThroughItsOwnCloseOperation) {
    const PanelCase& c = GetParam();
    auto s = Session({{"SAVELEVEL", c.simpleLevelsDone}});
    Play(*s, "", 5);
    c.open(*s);
    ASSERT_TRUE(Shown(*s, c.panel)) << c.panel << " did not open";
    engine::GameObject* level = s->mainManager()->curLevelObj;
    Play(*s, "0 key escape\n");
    EXPECT_FALSE(Shown(*s, c.panel));
    c.closed(*s, level);
    EXPECT_FALSE(s->Done()) << "Escape never ends the game";
}

INSTANTIATE_TEST_SUITE_P(Panels, EscapeClosesPanel, ::testing::ValuesIn(kPanels),
                         [](const auto& info) { return std::string(info.param.name); });

// Settings opened over the rating prompt: the first Escape closes the settings only.
TEST(EscapeKey, ClosesOnlyTheTopmostPanel) {
    auto s = Session({{"SAVELEVEL", 1}});
    WinLevel(*s);
    ASSERT_TRUE(Shown(*s, "Canvas/ratingPanel"));
    s->world().FindPath("Canvas/settingsPanel")->SetActive(true);
    Play(*s, "0 key escape\n");
    EXPECT_FALSE(Shown(*s, "Canvas/settingsPanel"));
    EXPECT_TRUE(Shown(*s, "Canvas/ratingPanel"));
    Play(*s, "0 key escape\n");
    EXPECT_FALSE(Shown(*s, "Canvas/ratingPanel"));
}

class EscapeOnBareLevel : public ::testing::TestWithParam<std::string> {};

// The same run with and without an Escape press ends in the same state: nothing opened, closed,
// lost or quit.
TEST_P(EscapeOnBareLevel, ChangesNothing) {
    const std::string kind = GetParam();
    json dumps[2];
    for (int pressed = 0; pressed < 2; ++pressed) {
        auto s = Session(autotest::StartAt(kind));
        Play(*s, "", 3);
        ASSERT_EQ(LevelKindOf(s->mainManager()->curLevelObj), kind);
        Play(*s, pressed ? "0 key escape\n" : "0 key q\n", 60);
        EXPECT_FALSE(s->Done());
        dumps[pressed] = s->Dump();
        dumps[pressed].erase("log");
    }
    EXPECT_EQ(dumps[0]["frame"], dumps[1]["frame"]);
    EXPECT_TRUE(dumps[0] == dumps[1]) << "Escape changed the state of a bare " << kind << " level";
}

std::vector<std::string> Kinds() {
    std::vector<std::string> k{"LevelManager"};
    for (const std::string& b : BonusKindOrder()) k.push_back(b);
    return k;
}

INSTANTIATE_TEST_SUITE_P(Kinds, EscapeOnBareLevel, ::testing::ValuesIn(Kinds()),
                         [](const auto& info) { return info.param; });

}  // namespace
