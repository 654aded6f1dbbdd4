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
#include "engine/platform/SimulatedAds.h"
#include "progression/MainManager.h"

using autotest::Parse;
using nlohmann::json;

namespace {

std::unique_ptr<automation::GameSession> Session(std::map<std::string, int> stored, const std::string& ads = "never") {
    auto store = std::make_unique<engine::MemorySettings>();
    store->values = std::move(stored);
    automation::SessionSetup setup;
    setup.settings = std::move(store);
    std::vector<std::string> args{"--headless", "--seed", "7", "--ads", ads};
    auto s = std::make_unique<automation::GameSession>(Parse(args), std::move(setup));
    EXPECT_TRUE(s->Start()) << s->Error();
    return s;
}

// Runs script lines (their times count from now) through the session's script player, then
// `settle` more frames.
void Play(automation::GameSession& s, const std::string& lines, int settle = 30) {
    autotest::QueueScript(s, lines);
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

// ---- Every panel and overlay: Escape does what its close control does, and nothing where the
// player has no close control to press ----

// Plays on with the autoplayer until `until` holds (checked before every frame).
// With `mistakes` 1 every move is wrong.
void PlayUntil(automation::GameSession& s, const std::function<bool()>& until, double seconds = 120,
               double mistakes = 0) {
    automation::Autoplayer::Config config;
    config.seed = 3;
    config.wins = 100;
    config.mistakes = mistakes;
    automation::Autoplayer player(s.world(), config);
    const double end = s.world().timeExact() + seconds;
    // A gesture under way is finished, but none is begun once the state is there.
    while (!until() || !s.player().Idle()) {
        ASSERT_LT(s.world().timeExact(), end) << "the state never came";
        ASSERT_FALSE(player.Failed()) << player.Failure();
        if (!until()) player.Think(s.player());
        s.Frame(1.f / 60);
        player.Observe();
    }
}

engine::SimulatedAds::Phase VideoPhase(automation::GameSession& s) {
    auto* ads = dynamic_cast<engine::SimulatedAds*>(s.world().services().ads.get());
    return ads ? ads->VideoPhase() : engine::SimulatedAds::Phase::None;
}

// A state with a panel or overlay on screen, reached from stored progress.
struct Screen {
    const char* name;
    std::map<std::string, int> stored;
    const char* ads;
    std::function<void(automation::GameSession&)> reach;
};

// The line level of level 4 (no tutorial), the level 9 that leads to the bonus offer, level 3
// whose win offers the IQ video.
const std::map<std::string, int> kLevel4{{"SAVELEVEL", 3}};
const std::map<std::string, int> kLevel9{{"SAVELEVEL", 7}, {"SAVEBONUSLEVEL", 1}};
const std::map<std::string, int> kLevel3{{"SAVELEVEL", 2}};

void OpenSettings(automation::GameSession& s) { Play(s, TapOn(s, "Canvas/HUD/settingsButton"), 0); }
void ToRating(automation::GameSession& s) { PlayUntil(s, [&] { return Shown(s, "Canvas/ratingPanel"); }); }
void ToThankYou(automation::GameSession& s) {
    ToRating(s);
    Play(s, TapOn(s, "Canvas/ratingPanel/Card/Star1"));
    Play(s, TapOn(s, "Canvas/ratingPanel/Card/RateButton"), 0);
}
void ToBonusOffer(automation::GameSession& s) { PlayUntil(s, [&] { return Shown(s, "Canvas/bonusLevelPanel"); }); }
void ToOfferWithNoThanks(automation::GameSession& s) {
    ToBonusOffer(s);
    PlayUntil(s, [&] { return Shown(s, "Canvas/bonusLevelPanel/NoThanks"); });
}
// A video asked for by `press` (after `before`), played up to its phase `phase`.
std::function<void(automation::GameSession&)> Video(std::function<void(automation::GameSession&)> before,
                                                    std::string press, engine::SimulatedAds::Phase phase) {
    return [=](automation::GameSession& s) {
        before(s);
        Play(s, TapOn(s, press), 0);
        PlayUntil(s, [&] { return VideoPhase(s) == phase && Shown(s, "Canvas/VideoOverlay/VideoPanel"); });
        if (phase == engine::SimulatedAds::Phase::Playing) Play(s, "", 60);  // into the countdown
    };
}
void ToHintButton(automation::GameSession& s) { PlayUntil(s, [&] { return Shown(s, "Canvas/HUD/hintButton"); }); }
void ToIqVideoControl(automation::GameSession& s) {
    PlayUntil(s, [&] { return Shown(s, "Canvas/adNextButton"); });
    Play(s, "", 20);  // its pop
}
void ToWinScreen(automation::GameSession& s) { PlayUntil(s, [&] { return Shown(s, "Canvas/nextButton"); }); }

const auto kEnded = engine::SimulatedAds::Phase::Ended;
const auto kPlaying = engine::SimulatedAds::Phase::Playing;

// The state of a run for comparing two runs: everything but the log (which names keys and taps).
json EndState(automation::GameSession& s) {
    json d = s.Dump();
    d.erase("log");
    return d;
}

// Escape, and Escape pressed twice in a row, ends exactly where a tap on the close control ends.
struct CloseCase {
    Screen screen;
    const char* control;  // the close control the player would tap
    const char* panel;    // gone afterwards
    double after = 0.4;   // seconds from the state to the press; 0: the frame it opened (its grow-in)
};

void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.screen.name; }

std::vector<CloseCase> CloseCases() {
    std::vector<CloseCase> cases = {
        {{"Rating", {{"SAVELEVEL", 1}}, "never", ToRating}, "Canvas/ratingPanel/Card/Close", "Canvas/ratingPanel"},
        {{"RatingAsItOpens", {{"SAVELEVEL", 1}}, "never", ToRating}, "Canvas/ratingPanel/Card/Close", "Canvas/ratingPanel", 0},
        {{"ThankYou", {{"SAVELEVEL", 1}}, "never", ToThankYou}, "Canvas/thankYouPanel/Card/Continue", "Canvas/thankYouPanel"},
        {{"ThankYouAsItOpens", {{"SAVELEVEL", 1}}, "never", ToThankYou}, "Canvas/thankYouPanel/Card/Continue",
         "Canvas/thankYouPanel", 0},
        {{"BonusOffer", kLevel9, "available", ToOfferWithNoThanks}, "Canvas/bonusLevelPanel/NoThanks",
         "Canvas/bonusLevelPanel"},
        {{"HintVideoRunToItsEnd", kLevel4, "available", Video(ToHintButton, "Canvas/HUD/hintButton", kEnded)},
         "Canvas/VideoOverlay/VideoPanel/VideoClose", "Canvas/VideoOverlay/VideoPanel"},
        {{"BonusVideoRunToItsEnd", kLevel9, "available", Video(ToBonusOffer, "Canvas/bonusLevelPanel/Card/Accept", kEnded)},
         "Canvas/VideoOverlay/VideoPanel/VideoClose", "Canvas/VideoOverlay/VideoPanel"},
        {{"IqVideoRunToItsEnd", kLevel3, "available", Video(ToIqVideoControl, "Canvas/adNextButton", kEnded)},
         "Canvas/VideoOverlay/VideoPanel/VideoClose", "Canvas/VideoOverlay/VideoPanel"},
    };
    // The settings panel over every level kind, settled and as it grows in.
    for (const std::string& kind : Kinds())
        for (double after : {0.4, 0.0}) {
            static std::vector<std::string> names;  // the cases keep pointers to their names
            names.push_back("SettingsOver" + kind + (after == 0 ? "AsItOpens" : ""));
            cases.push_back({{nullptr, autotest::StartAt(kind), "never", OpenSettings},
                             "Canvas/settingsPanel/SettingsClose", "Canvas/settingsPanel", after});
            cases.back().screen.name = names.back().c_str();
        }
    return cases;
}

class EscapeLikeTheCloseControl : public ::testing::TestWithParam<std::tuple<CloseCase, int>> {};

TEST_P(EscapeLikeTheCloseControl, EndsWhereTheTapEnds) {
    const auto& [c, presses] = GetParam();
    json ends[2];
    for (int escape = 0; escape < 2; ++escape) {
        SCOPED_TRACE(escape ? "Escape" : "tap");
        auto s = Session(c.screen.stored, c.screen.ads);
        Play(*s, "", 3);
        c.screen.reach(*s);
        ASSERT_TRUE(Shown(*s, c.panel)) << c.panel << " is not on screen";
        if (c.after > 0) Play(*s, "", static_cast<int>(c.after * 60));
        ASSERT_TRUE(Shown(*s, c.control));
        // A tap is pressed in one frame and acts in the next, with its release.
        // The second Escape comes a frame after the first; the tap's run has a key of no meaning
        // there, so that both runs last as long.
        std::string lines = escape ? "0.0167 key escape\n" : TapOn(*s, c.control);
        if (presses == 2) lines += escape ? "0.0334 key escape\n" : "0.0334 key q\n";
        // The video service closes its video from its next tick.
        Play(*s, lines, 2);
        EXPECT_FALSE(Shown(*s, c.panel)) << "not closed at once";
        Play(*s, "", 240);
        EXPECT_FALSE(s->Done());
        ends[escape] = EndState(*s);
    }
    EXPECT_EQ(ends[0]["frame"], ends[1]["frame"]);
    EXPECT_TRUE(ends[0] == ends[1]) << "Escape ended elsewhere than the close control:\n"
                                    << json::diff(ends[0], ends[1]).dump(1).substr(0, 3000);
}

INSTANTIATE_TEST_SUITE_P(Panels, EscapeLikeTheCloseControl,
                         ::testing::Combine(::testing::ValuesIn(CloseCases()), ::testing::Values(1, 2)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).screen.name) +
                                    (std::get<1>(info.param) == 2 ? "Twice" : "");
                         });

// Where the player has no close control to press (the offer's first seconds, a video's
// countdown, the win and fail screens), Escape changes nothing, and the screen goes on as it
// would have: the same run with another key ends in the same state.
class EscapeWithoutACloseControl : public ::testing::TestWithParam<Screen> {};

void PrintTo(const Screen& c, std::ostream* os) { *os << c.name; }

TEST_P(EscapeWithoutACloseControl, ChangesNothing) {
    const Screen& c = GetParam();
    json ends[2];
    for (int escape = 0; escape < 2; ++escape) {
        auto s = Session(c.stored, c.ads);
        Play(*s, "", 3);
        c.reach(*s);
        Play(*s, escape ? "0 key escape\n0.0167 key escape\n" : "0 key q\n0.0167 key q\n", 240);
        EXPECT_FALSE(s->Done());
        ends[escape] = EndState(*s);
    }
    EXPECT_EQ(ends[0]["frame"], ends[1]["frame"]);
    EXPECT_TRUE(ends[0] == ends[1]) << "Escape changed the run:\n" << json::diff(ends[0], ends[1]).dump(1).substr(0, 3000);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, EscapeWithoutACloseControl,
    ::testing::Values(
        Screen{"BonusOfferBeforeNoThanks", kLevel9, "available", ToBonusOffer},
        Screen{"HintVideoCountdown", kLevel4, "available", Video(ToHintButton, "Canvas/HUD/hintButton", kPlaying)},
        Screen{"BonusVideoCountdown", kLevel9, "available", Video(ToBonusOffer, "Canvas/bonusLevelPanel/Card/Accept", kPlaying)},
        Screen{"IqVideoCountdown", kLevel3, "available", Video(ToIqVideoControl, "Canvas/adNextButton", kPlaying)},
        Screen{"WinScreen", kLevel4, "never", ToWinScreen},
        Screen{"WinScreenWithAnIqVideo", kLevel3, "available", ToIqVideoControl},
        Screen{"FailScreen", {}, "never",
               [](automation::GameSession& s) {
                   PlayUntil(s, [&] { return Shown(s, "Canvas/restartButton"); }, 60, 1);
               }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
