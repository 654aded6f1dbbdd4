// Each level kind as a player meets it, read from state dumps: the sounds of its moves and
// outcomes (none while the switches are off) and the line of guidance over its field.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "AutomationSupport.h"
#include "automation/GameSession.h"
#include "content/Content.h"
#include "engine/Settings.h"
#include "levels/lines/LinesKind.h"
#include "progression/MainManager.h"
#include "scene/GameScene.h"

using autotest::CountSdk;
using autotest::Parse;
using nlohmann::json;

namespace {

struct KindCase {
    const char* kind;                // the level component
    const char* guide;               // the line over the field
    std::vector<std::string> heard;  // sounds a won level of the kind must have played
    const char* wrongMove;           // the sound of a wrong move ("" when a wrong move is silent)
};

std::ostream& operator<<(std::ostream& os, const KindCase& c) { return os << c.kind; }

// The text of the label of that name in a dump.
std::string LabelOf(const json& dump, const std::string& name) {
    for (const json& o : dump["objects"])
        if (o["name"] == name) return o.value("text", "");
    return "(not shown)";
}

// Plays one level of the kind to its win, half the moves wrong on purpose; returns the dump at
// the end. `started` gets the dump of the first frame.
json PlayOne(const KindCase& c, bool soundOn, json* started = nullptr) {
    auto store = std::make_unique<engine::MemorySettings>();
    store->values = autotest::StartAt(c.kind);
    if (!soundOn) store->values["Sound"] = store->values["Music"] = 0;
    automation::SessionSetup setup;
    setup.settings = std::move(store);
    automation::GameSession s(Parse({"--headless", "--seed", "5", "--ads", "never", "--autoplay", "1", "--mistakes", "0.5"}),
                              std::move(setup));
    if (!s.Start()) {
        ADD_FAILURE() << s.Error();
        return json::object();
    }
    s.Frame(1.f / 60);  // start-up chooses the level
    s.Frame(1.f / 60);
    if (started) *started = s.Dump();
    const engine::GameObject* level = s.mainManager()->curLevelObj;
    EXPECT_EQ(level ? LevelKindOf(level) : "", c.kind) << "the run does not start at the kind";
    while (!s.Done()) s.Frame(1.f / 60);
    EXPECT_EQ(s.ExitCode(), 0) << s.Error();
    return s.Dump();
}

std::vector<std::string> Names(const json& dump) {
    std::vector<std::string> out;
    for (const json& r : dump["sounds"]) out.push_back(r["name"]);
    return out;
}

int Count(const std::vector<std::string>& names, const std::string& n) {
    return static_cast<int>(std::count(names.begin(), names.end(), n));
}

class GameSounds : public ::testing::TestWithParam<KindCase> {};

TEST_P(GameSounds, EveryMoveAndOutcomeOfALevelIsHeard) {
    const KindCase& c = GetParam();
    const json dump = PlayOne(c, true);
    const std::vector<std::string> names = Names(dump);
    for (const std::string& n : c.heard) EXPECT_GT(Count(names, n), 0) << n << " never played";
    EXPECT_EQ(Count(names, "win"), 1) << "one win, one win sound";
    const int fails = CountSdk(dump, "LevelFailed");
    EXPECT_EQ(Count(names, "fail"), fails) << "one fail screen, one fail sound";
    // Every press of a next or restart control is heard.
    EXPECT_GE(Count(names, "button"), fails + CountSdk(dump, "LevelCompleted"));
    ASSERT_GT(dump["autoplay"]["wrong_moves"].get<int>(), 0) << "the run made no wrong move to hear";
    if (*c.wrongMove) {
        EXPECT_GT(Count(names, c.wrongMove), 0) << "a wrong move was silent";
    }
    EXPECT_EQ(dump["music"], "music");

    // In time order; the stars are counted after the win, before the next control is pressed.
    double last = -1, win = -1, firstStar = -1;
    for (const json& r : dump["sounds"]) {
        const double t = r["time"];
        EXPECT_GE(t, last);
        last = t;
        if (r["name"] == "win") win = t;
        if (r["name"] == "star" && firstStar < 0 && win >= 0) firstStar = t;
    }
    EXPECT_GT(firstStar, win) << "no star counted after the win";
    EXPECT_EQ(names.back(), "button") << "the run ends on the press of the next control";
}

TEST_P(GameSounds, TheFieldIsHeadedByTheKindsLineOfGuidance) {
    json started;
    const json end = PlayOne(GetParam(), true, &started);
    EXPECT_EQ(LabelOf(started, "guideText"), GetParam().guide);
    EXPECT_EQ(LabelOf(end, "guideText"), GetParam().guide) << "the line stays while the level is on screen";
}

// A level of chains of three asks for chains, not pairs; its line says so.
TEST(LevelGuide, ALevelOfChainsOfThreeAsksForChains) {
    const content::Content c = content::LoadContent(FP_CONTENT_DIR);
    const auto& levels = c.List<content::LinesLevel>();
    const auto three = std::find_if(levels.begin(), levels.end(), [](const content::LinesLevel& l) { return !l.t.empty(); });
    ASSERT_NE(three, levels.end()) << "the shipped content has no three-column level";
    auto store = std::make_unique<engine::MemorySettings>();
    // The next full level number must not end in 5, where a bonus level would come instead.
    const int index = static_cast<int>(three - levels.begin());
    store->values = {{"SAVELEVEL", index}, {"SAVEBONUSLEVEL", (index + 1) % 10 == 5 ? 1 : 0}, {"TUTOR3", 2}};
    automation::SessionSetup setup;
    setup.settings = std::move(store);
    automation::GameSession s(Parse({"--headless", "--seed", "5", "--frames", "3"}), std::move(setup));
    ASSERT_TRUE(s.Start()) << s.Error();
    while (!s.Done()) s.Frame(1.f / 60);
    const engine::GameObject* level = s.mainManager()->curLevelObj;
    ASSERT_NE(level, nullptr);
    ASSERT_EQ(LevelKindOf(level), "LevelManager");
    ASSERT_EQ(level->SiblingIndex(), index) << "the run did not start on the three-column level";
    EXPECT_EQ(LabelOf(s.Dump(), "guideText"), "Join the chains of three");
}

TEST_P(GameSounds, NothingIsPlayedWhileTheSwitchesAreOff) {
    const json dump = PlayOne(GetParam(), false);
    EXPECT_EQ(dump["sounds"].size(), 0u) << dump["sounds"].dump();
    EXPECT_EQ(dump["music"], "");
    EXPECT_EQ(dump["autoplay"]["wins"], 1);
}

INSTANTIATE_TEST_SUITE_P(
    Kind, GameSounds,
    ::testing::Values(KindCase{"LevelManager", "Join the pairs", {"pick", "join", "win", "star"}, "wrong"},
                      KindCase{"ShadowLevelManager", "Find each shadow", {"pick", "drop", "win", "star"}, "wrong"},
                      KindCase{"HalfLevelManager", "Complete the halves", {"pick", "drop", "win", "star"}, "wrong"},
                      KindCase{"BonusLevelManager1", "Sort into the two groups", {"pick", "drop", "win", "star"}, "wrong"},
                      KindCase{"BonusLevelManager2", "What comes next?", {"pick", "drop", "win", "star"}, "wrong"},
                      KindCase{"MemoLevelManager", "Find the pairs", {"flip", "pair", "win", "star"}, ""},
                      KindCase{"ConstructorLevelManager", "Which two make it?", {"pick", "win", "star"}, "wrong"},
                      KindCase{"DrawScript", "What is missing?", {"reveal", "win", "star"}, ""}),
    [](const auto& info) { return std::string(info.param.kind); });

}  // namespace
