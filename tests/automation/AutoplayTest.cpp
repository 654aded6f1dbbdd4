#include <gtest/gtest.h>

#include "AutomationSupport.h"
#include "automation/GameSession.h"

using autotest::CountSdk;
using autotest::Parse;
using autotest::ReadJson;
using autotest::TempDir;

TEST(Autoplay, WinsThirtyLevelsAndTheDumpShowsWhatTheyPaid) {
    TempDir dir;
    const std::string dump = dir / "end.json";
    const int status = automation::RunHeadless(
        Parse({"--headless", "--data-dir", dir.str(), "--seed", "7", "--autoplay", "30", "--dump", dump}));
    ASSERT_EQ(status, 0);
    const nlohmann::json j = ReadJson(dump);
    EXPECT_EQ(j["autoplay"]["wins"], 30);
    EXPECT_EQ(CountSdk(j, "LevelStarted"), 30);
    EXPECT_EQ(CountSdk(j, "LevelCompleted"), 30);
    EXPECT_EQ(CountSdk(j, "LevelFailed"), 0);
    const auto& s = j["settings"];
    EXPECT_EQ(s["SAVELEVEL"].get<int>() + s["SAVEBONUSLEVEL"].get<int>(), 30);
    std::cerr << j["settings"].dump() << "\n";
}
