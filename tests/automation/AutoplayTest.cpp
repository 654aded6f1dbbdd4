#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <map>
#include <set>
#include <string>

#include "AutomationSupport.h"
#include "automation/GameSession.h"
#include "content/Content.h"
#include "engine/World.h"
#include "progression/MainManager.h"
#include "progression/Status.h"
#include "scene/GameScene.h"
#include "scene/SceneContext.h"
#include "kinds/LevelKind.h"

using autotest::CountSdk;
using autotest::Parse;
using autotest::ReadJson;
using autotest::TempDir;
using nlohmann::json;

namespace {

// The IQ status after n wins from nothing: each win raises the percentage of the title by the
// ladder's raise, and 100 promotes to the next title at 0.
std::pair<int, int> StatusAfterWins(int n) {
    int title = 0, percent = 0;
    for (int k = 0; k < n; ++k) {
        percent = std::min(100, percent + Status::WinRaise(title));
        if (percent == 100) {
            ++title;
            percent = 0;
        }
    }
    return {title, percent};
}

TEST(Autoplay, WinsThirtyLevelsAndTheDumpShowsWhatTheyPaid) {
    TempDir dir;
    const std::string dump = dir / "end.json";
    ASSERT_EQ(automation::RunHeadless(
                  Parse({"--headless", "--data-dir", dir.str(), "--seed", "7", "--autoplay", "30", "--dump", dump})),
              0);
    const json j = ReadJson(dump);
    EXPECT_EQ(j["autoplay"]["wins"], 30);
    EXPECT_EQ(CountSdk(j, "LevelStarted"), 30);
    EXPECT_EQ(CountSdk(j, "LevelCompleted"), 30);
    EXPECT_EQ(CountSdk(j, "LevelFailed"), 0);
    // The run ends on the press of the last next control: level 30 is reported and still shown.
    EXPECT_EQ(j["sdk"].back()["name"], "LevelCompleted");
    EXPECT_EQ(j["sdk"].back()["level"], 30);

    const json& s = j["settings"];
    const int simple = s["SAVELEVEL"], bonus = s["SAVEBONUSLEVEL"];
    EXPECT_EQ(simple + bonus, 30);
    EXPECT_GT(bonus, 0);
    EXPECT_EQ(s["STARS"], 10 * simple + 30 * bonus);
    const auto [title, percent] = StatusAfterWins(30);
    EXPECT_EQ(s["numStatus"], title);
    EXPECT_EQ(s["perCurStatus"], percent);
    EXPECT_GT(j["haptics"].get<int>(), 30);

    // The stored record of the publishing SDK holds the same calls.
    std::ifstream records(dir / automation::GameSession::kSdkRecordFile);
    int lines = 0;
    for (std::string line; std::getline(records, line);) ++lines;
    EXPECT_EQ(lines, static_cast<int>(j["sdk"].size()));
}

TEST(Autoplay, WinsALevelOfEveryKindTheContentHolds) {
    TempDir dir;
    // Without videos every level ending in 5 or 0 is a bonus level: 40 levels hold 8, one more
    // than the seven bonus kinds.
    const int levels = 5 * (static_cast<int>(BonusKinds().size()) + 1);
    automation::GameSession s(Parse({"--headless", "--data-dir", dir.str(), "--seed", "3", "--ads", "never", "--autoplay",
                                     std::to_string(levels)}));
    ASSERT_TRUE(s.Start());
    std::set<std::string> kinds, won;
    for (auto* c : {s.mainManager()->levels, s.mainManager()->bonusLevels})
        for (auto* level : c->Children()) kinds.insert(LevelKindOf(level));
    int wins = 0;
    while (!s.Done()) {
        s.Frame(1.f / 60);
        if (s.autoplayer()->Wins() > wins) {
            wins = s.autoplayer()->Wins();
            won.insert(LevelKindOf(s.mainManager()->curLevelObj));
        }
    }
    EXPECT_EQ(s.ExitCode(), 0) << s.Error();
    EXPECT_EQ(wins, levels);
    EXPECT_EQ(won, kinds);
    EXPECT_EQ(kinds.size(), LevelKinds().size());
}

// Every level object of the shipped content, simple and bonus, is won once in one run: without
// videos every fifth level is a bonus level, and the bonus levels take the kinds in turn.
TEST(Autoplay, WinsEveryLevelOfTheContent) {
    TempDir dir;
    const content::Content c = content::LoadContent(FP_CONTENT_DIR);
    size_t main = 0, bonus = 0;
    for (const LevelKind* k : LevelKinds()) (k->bonusTurn < 0 ? main : bonus) += k->count(c);
    const size_t runs = std::max(5 * bonus, (main * 5 + 3) / 4);
    automation::GameSession s(Parse({"--headless", "--data-dir", dir.str(), "--seed", "16", "--ads", "never",
                                     "--autoplay", std::to_string(runs)}));
    ASSERT_TRUE(s.Start());
    std::set<const engine::GameObject*> all, won;
    for (auto* container : {s.mainManager()->levels, s.mainManager()->bonusLevels})
        for (auto* level : container->Children()) all.insert(level);
    ASSERT_EQ(all.size(), main + bonus);
    int wins = 0;
    while (!s.Done()) {
        s.Frame(1.f / 20);
        if (s.autoplayer()->Wins() > wins) {
            wins = s.autoplayer()->Wins();
            won.insert(s.mainManager()->curLevelObj);
        }
    }
    EXPECT_EQ(s.ExitCode(), 0) << s.Error();
    EXPECT_EQ(wins, static_cast<int>(runs));
    for (const auto* level : all) EXPECT_TRUE(won.count(level)) << level->name << " was never won";
}

TEST(Autoplay, WrongMovesFailLevelsAndTheAutoplayerRecovers) {
    TempDir dir;
    const std::string dump = dir / "end.json";
    ASSERT_EQ(automation::RunHeadless(Parse({"--headless", "--data-dir", dir.str(), "--seed", "21", "--autoplay",
                                             "12", "--mistakes", "0.3", "--dump", dump})),
              0);
    const json j = ReadJson(dump);
    EXPECT_EQ(j["autoplay"]["wins"], 12);
    EXPECT_GT(j["autoplay"]["wrong_moves"].get<int>(), 0);
    EXPECT_GT(CountSdk(j, "LevelFailed"), 0);
    EXPECT_EQ(CountSdk(j, "LevelStarted"), 12) << "a restart starts no new level";
}

TEST(Autoplay, TheSameSeedRepeatsTheRunExactly) {
    TempDir dir;
    auto run = [&](const std::string& name) {
        EXPECT_EQ(automation::RunHeadless(Parse({"--headless", "--data-dir", dir / name, "--seed", "99",
                                                 "--autoplay", "6", "--mistakes", "0.2", "--dump", dir / (name + ".json")})),
                  0);
        return ReadJson(dir / (name + ".json"));
    };
    const json a = run("a"), b = run("b");
    EXPECT_EQ(a, b);
    EXPECT_EQ(a["autoplay"]["wins"], 6);
}

// A component the autoplayer has no solver for.
class Riddle : public engine::ComponentT<Riddle> {
public:
    const char* TypeName() const override { return "Riddle"; }
};

TEST(Autoplay, ALevelKindItCannotPlayEndsTheRunWithAClearMessage) {
    automation::SessionSetup setup;
    setup.settings = std::make_unique<engine::MemorySettings>();
    setup.scene.buildLevelKinds = false;
    setup.scene.addLevels = [](SceneContext& ctx) {
        ctx.world.Create("Riddle1", ctx.main->levels)->AddComponent<Riddle>();
    };
    std::string reported;
    setup.report = [&](const std::string& line) { reported += line + "\n"; };
    automation::GameSession s(Parse({"--headless", "--autoplay", "1"}), std::move(setup));
    ASSERT_TRUE(s.Start());
    int frames = 0;
    while (!s.Done() && frames < 600) {
        s.Frame(1.f / 60);
        ++frames;
    }
    EXPECT_TRUE(s.Done());
    EXPECT_LT(frames, 60) << "it says so at once rather than waiting";
    EXPECT_EQ(s.ExitCode(), 3);
    EXPECT_EQ(reported, "autoplay: cannot play Riddle levels yet (level 1, levels/Riddle1)\n");
}

// Whatever the store holds and whatever covers the screen, the autoplay ends in bounded time:
// with its wins, or with status 3 and one line saying what is stuck.
TEST(Autoplay, AlwaysEndsInBoundedTime) {
    struct Case {
        const char* name;
        std::map<std::string, int> stored;
        std::vector<std::string> args;
        int exitCode;
        std::string says;  // in the one line reported; empty: nothing reported
        bool coverTheNextControl = false;  // open the settings panel over the "no, thanks" to come
    };
    const std::vector<Case> cases = {
        {"counters far beyond any player",
         {{"SAVELEVEL", INT_MAX}, {"SAVEBONUSLEVEL", INT_MAX}, {"SAVEVALENTINE", INT_MAX}},
         {"--autoplay", "2"}, 0, ""},
        {"negative counters", {{"SAVELEVEL", -50}, {"SAVEBONUSLEVEL", -7}, {"SAVEVALENTINE", INT_MIN}},
         {"--autoplay", "2"}, 0, ""},
        {"every move wrong", {}, {"--autoplay", "3", "--mistakes", "1"}, 3, "--mistakes 1"},
        // Level 3 offers its next control with a video, and "no, thanks" a little later.
        {"the settings panel over \"no, thanks\"", {}, {"--autoplay", "3"}, 0, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        automation::SessionSetup setup;
        auto store = std::make_unique<engine::MemorySettings>();
        store->values = c.stored;
        setup.settings = std::move(store);
        std::vector<std::string> lines;
        setup.report = [&](const std::string& line) { lines.push_back(line); };
        std::vector<std::string> args = {"--headless", "--seed", "4"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        automation::GameSession s(Parse(args), std::move(setup));
        ASSERT_TRUE(s.Start());
        bool covered = false;
        // Twenty minutes of game time at most; the cases above need far less.
        for (int frame = 0; frame < 72000 && !s.Done(); ++frame) {
            s.Frame(1.f / 60);
            MainManager* mm = s.mainManager();
            if (c.coverTheNextControl && !covered &&
                (mm->adNextButton->ActiveInHierarchy() || mm->adNextButton2->ActiveInHierarchy())) {
                engine::GameObject* panel = nullptr;
                for (auto* root : s.world().Roots())
                    if (!panel) panel = root->Find("settingsPanel");
                ASSERT_NE(panel, nullptr);
                panel->SetActive(true);
                covered = true;
            }
        }
        ASSERT_TRUE(s.Done()) << "still running after 20 minutes of game time";
        EXPECT_EQ(s.ExitCode(), c.exitCode) << s.Error();
        EXPECT_EQ(covered, c.coverTheNextControl);
        if (c.says.empty()) {
            EXPECT_TRUE(lines.empty()) << lines.front();
            EXPECT_EQ(s.autoplayer()->Wins(), std::stoi(c.args[1]));
        } else {
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_NE(lines[0].find(c.says), std::string::npos) << lines[0];
        }
    }
}

}  // namespace
