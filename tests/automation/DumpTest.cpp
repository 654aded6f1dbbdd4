/*
 * Checks the JSON dump of a headless game against the live world it describes, and then uses dumps
 * as a player's eyes to write scripts. One test steps a session by hand and compares its dump with
 * the objects still in memory. The other goes through files: a dump gives screen positions, these
 * become drag and tap lines, and further runs play them and dump again. That chain relies on equal
 * seeds dealing the same level and on each run starting in a data directory of its own.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>

#include "AutomationSupport.h"
#include "automation/GameSession.h"

using autotest::CountSdk;
using autotest::Parse;
using autotest::ReadJson;
using autotest::TempDir;
using autotest::WriteFile;
using nlohmann::json;

namespace {

// Entries of "objects" by path (the first one when names repeat).
std::map<std::string, json> ByPath(const json& dump) {
    std::map<std::string, json> out;
    for (const json& o : dump["objects"]) out.emplace(o["path"].get<std::string>(), o);
    return out;
}

// The result points into the object passed in, so that object has to outlive it; null when no
// component has the type.
const json* Component(const json& object, const std::string& type) {
    for (const json& c : object["components"])
        if (c["type"] == type) return &c;
    return nullptr;
}

TEST(Dump, ListsTheActiveSceneDepthFirstWithScreenPositionsFromTheTopLeft) {
    TempDir dir;
    automation::GameSession s(Parse({"--headless", "--data-dir", dir.str(), "--seed", "5", "--frames", "2"}));
    ASSERT_TRUE(s.Start());
    s.Frame(1.f / 60);
    s.Frame(1.f / 60);
    const json d = s.Dump();

    for (const char* key : {"time", "frame", "seed", "screen", "objects", "settings", "sdk", "ads", "haptics", "log"})
        EXPECT_TRUE(d.contains(key)) << key;
    EXPECT_EQ(d["frame"], 2);
    // The first frame runs at time 0 and the second at 1/60, so after two frames the time is 1/60
    // and not 2/60.
    EXPECT_NEAR(d["time"].get<double>(), 1.0 / 60, 1e-4) << "the time of the last frame run";
    EXPECT_EQ(d["seed"], 5);
    ASSERT_GE(d["sdk"].size(), 2u);
    EXPECT_EQ(d["sdk"][0]["name"], "Initialize");
    EXPECT_EQ(d["sdk"][1]["name"], "LevelStarted");
    EXPECT_EQ(d["sdk"][1]["level"], 1);

    // Depth first: every object comes after its parent, and only active objects are listed.
    std::set<std::string> seen;
    for (const json& o : d["objects"]) {
        const std::string path = o["path"];
        for (const char* key : {"name", "tag", "world", "screen", "scale", "components"})
            ASSERT_TRUE(o.contains(key)) << path << " lacks " << key;
        // For a/b/c the parent is a/b, which must be in seen already; a path with no slash is a
        // root and has no parent to look for.
        const size_t slash = path.rfind('/');
        if (slash != std::string::npos) {
            EXPECT_TRUE(seen.count(path.substr(0, slash))) << path << " before its parent";
        }
        seen.insert(path);
        engine::GameObject* live = s.world().FindPath(path);
        ASSERT_NE(live, nullptr) << path;
        EXPECT_TRUE(live->ActiveInHierarchy()) << path;
    }
    const auto objects = ByPath(d);
    EXPECT_FALSE(objects.count("Canvas/nextButton")) << "hidden controls are not listed";

    // The first level: its component's scene data, and the pictures it dealt.
    const json& level = objects.at("levels/Level1");
    const json* lm = Component(level, "LevelManager");
    ASSERT_NE(lm, nullptr);
    const std::string field = (*lm)["currentField"];
    ASSERT_EQ(field, "Set3_3");
    for (int i = 0; i < 3; ++i) {
        const json& f = objects.at("fields/Set3_3/f" + std::to_string(i));
        // perm1 maps a place to a picture: with perm1[0] == 2, f0 has to show emojies1[2].
        EXPECT_EQ(f["sprite"], (*lm)["emojies1"][(*lm)["perm1"][i].get<int>()]);
        EXPECT_EQ(f["tag"], "Smile");
        EXPECT_EQ(f["renderer_enabled"], true);
    }

    // Screen positions: the level label sits at the top, pictures of row 0 above row 2.
    const json& label = objects.at("Canvas/HUD/LevelPill/levelLabel");
    EXPECT_EQ(label["text"], "LEVEL 1");
    EXPECT_LT(label["screen"][1].get<double>(), 300) << "y grows downwards from the top";
    EXPECT_LT(objects.at("fields/Set3_3/f0")["screen"][1].get<double>(),
              objects.at("fields/Set3_3/f2")["screen"][1].get<double>());
    EXPECT_EQ(d["settings"].size(), s.world().settings().All().size());
}

// The README's promise: a script written from a dump's screen positions plays the first level
// as a player would, and a control found in a later dump can be pressed the same way.
TEST(Dump, AScriptWrittenFromADumpPlaysTheFirstLevel) {
    TempDir dir;
    const std::string first = dir / "first.json";
    ASSERT_EQ(automation::RunHeadless(Parse({"--headless", "--data-dir", dir / "a", "--seed", "9", "--frames", "1",
                                             "--dump", first})),
              0);
    const json d = ReadJson(first);
    const auto objects = ByPath(d);
    const json& lm = *Component(objects.at("levels/Level1"), "LevelManager");
    auto screen = [&](const std::string& name) {
        const json& p = objects.at("fields/Set3_3/" + name)["screen"];
        return std::to_string(p[0].get<double>()) + " " + std::to_string(p[1].get<double>());
    };
    // f i belongs with s j when perm1[i] == perm2[j]; drag each f picture straight to its partner.
    std::ostringstream script;
    script << "# level 1, from first.json\n";
    // With one partner for each picture the drags start at 0.5, 1.5 and 2.5 and last 0.3 each, so
    // they do not overlap, and the last ends at 2.8, well before the dump at 6.
    double t = 0.5;
    // With perm1 {2, 0, 1} and perm2 {0, 1, 2}, f0 goes to s2, f1 to s0 and f2 to s1.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (lm["perm1"][i] == lm["perm2"][j]) {
                script << t << " drag " << screen("f" + std::to_string(i)) << " " << screen("s" + std::to_string(j))
                       << " 0.3\n";
                t += 1;
            }
    script << "6 dump " << (dir / "won.json") << "\n6.1 quit\n";
    WriteFile(dir / "play.txt", script.str());
    ASSERT_EQ(automation::RunHeadless(Parse({"--headless", "--data-dir", dir / "b", "--seed", "9", "--script",
                                             dir / "play.txt"})),
              0);
    const json won = ReadJson(dir / "won.json");
    EXPECT_NEAR(won["time"].get<double>(), 6.0, 1e-3) << "a dump at T shows the frame at T";
    EXPECT_EQ(won["settings"]["SAVELEVEL"], 1);
    EXPECT_EQ(won["settings"]["STARS"], 10);
    const auto after = ByPath(won);
    ASSERT_TRUE(after.count("Canvas/nextButton")) << "the win screen offers the next control";

    // Press it at the position the dump shows.
    const json& next = after.at("Canvas/nextButton")["screen"];
    // Keeps the drags but cuts off the dump and quit lines, so the level is won the same way and
    // the tap at 6 comes at the very moment whose dump showed the button.
    std::ostringstream more;
    more << script.str().substr(0, script.str().find("6 dump")) << "6 tap " << next[0].get<double>() << " "
         << next[1].get<double>() << "\n7 quit\n";
    WriteFile(dir / "next.txt", more.str());
    // Run c starts in a new data directory like b, so it plays level 1 again; its --dump shows the
    // state at the end, after the tap has acted.
    ASSERT_EQ(automation::RunHeadless(Parse({"--headless", "--data-dir", dir / "c", "--seed", "9", "--script",
                                             dir / "next.txt", "--dump", dir / "next.json"})),
              0);
    const json end = ReadJson(dir / "next.json");
    // One completion and then the start of level 2 show that the tap pressed the control and did
    // not replay the level.
    EXPECT_EQ(CountSdk(end, "LevelCompleted"), 1);
    EXPECT_EQ(end["sdk"].back()["name"], "LevelStarted");
    EXPECT_EQ(end["sdk"].back()["level"], 2);
}

}  // namespace
