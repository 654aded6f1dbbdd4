// The on-screen notice that progress is not being saved: it says why for as long as saving
// fails, follows a change of reason and of language, and goes once a save succeeds.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "../automation/AutomationSupport.h"
#include "automation/GameSession.h"
#include "engine/SqliteSettings.h"
#include "engine/UI.h"
#include "engine/World.h"

namespace {

namespace fs = std::filesystem;
using engine::Settings;

// A text as the language's file has it.
std::string TextOf(const std::string& lang, const std::string& id) {
    std::ifstream in(std::string(FP_CONTENT_DIR) + "/lang/" + lang + ".json");
    const nlohmann::json j = nlohmann::json::parse(in);
    return j.value(id, std::string());
}

struct Notice {
    engine::World& world;
    bool Shown() const {
        const engine::GameObject* o = world.FindPath("Canvas/saveNotice/Banner");
        return o && o->ActiveInHierarchy();
    }
    std::string Line(const char* which) const {
        const engine::GameObject* o = world.FindPath(std::string("Canvas/saveNotice/Banner/") + which);
        const auto* t = o ? o->GetComponent<engine::Text>() : nullptr;
        return t ? t->text : "";
    }
};

TEST(SaveNotice, SaysWhyForEachReasonAndGoesWhenSavingWorksAgain) {
    automation::SessionSetup setup;
    auto store = std::make_unique<engine::MemorySettings>();
    engine::MemorySettings* memory = store.get();
    setup.settings = std::move(store);
    automation::GameSession s(autotest::Parse({"--headless", "--seed", "1", "--lang", "en", "--frames", "100000"}),
                              std::move(setup));
    ASSERT_TRUE(s.Start());
    const Notice notice{s.world()};
    for (int i = 0; i < 30; ++i) s.Frame(1.f / 60);
    EXPECT_FALSE(notice.Shown()) << "nothing to tell while saving works";

    const struct {
        Settings::Trouble trouble;
        const char* id;
    } reasons[] = {
        {Settings::Trouble::DiskFull, "save.why.full"},   {Settings::Trouble::ReadOnly, "save.why.read_only"},
        {Settings::Trouble::InUse, "save.why.in_use"},    {Settings::Trouble::Unlocked, "save.why.unlocked"},
        {Settings::Trouble::Other, "save.why.other"},     {Settings::Trouble::OtherTab, "save.why.other_tab"},
    };
    for (const auto& r : reasons) {
        SCOPED_TRACE(r.id);
        memory->trouble = r.trouble;
        s.Frame(1.f / 60);
        ASSERT_TRUE(notice.Shown());
        EXPECT_EQ(notice.Line("Title"), TextOf("en", "save.not_saved"));
        EXPECT_FALSE(TextOf("en", r.id).empty());
        EXPECT_EQ(notice.Line("Reason"), TextOf("en", r.id));
    }
    memory->trouble = Settings::Trouble::None;
    s.Frame(1.f / 60);
    EXPECT_FALSE(notice.Shown());
    // Shown again, for the same reason as before it went.
    memory->trouble = Settings::Trouble::Other;
    s.Frame(1.f / 60);
    EXPECT_TRUE(notice.Shown());
    EXPECT_EQ(notice.Line("Reason"), TextOf("en", "save.why.other"));
}

TEST(SaveNotice, SpeaksThePlayersLanguage) {
    automation::SessionSetup setup;
    auto store = std::make_unique<engine::MemorySettings>();
    store->trouble = Settings::Trouble::DiskFull;
    setup.settings = std::move(store);
    automation::GameSession s(autotest::Parse({"--headless", "--seed", "1", "--lang", "ja", "--frames", "10"}),
                              std::move(setup));
    ASSERT_TRUE(s.Start());
    while (!s.Done()) s.Frame(1.f / 60);
    const Notice notice{s.world()};
    ASSERT_TRUE(notice.Shown());
    EXPECT_EQ(notice.Line("Title"), TextOf("ja", "save.not_saved"));
    EXPECT_EQ(notice.Line("Reason"), TextOf("ja", "save.why.full"));
}

// A real store whose directory is taken away: the notice comes with the first save that fails
// (a won level), stays while play goes on, and goes with the first save that works; then the
// file holds the level won meanwhile.
TEST(SaveNotice, ComesWithAFailedSaveOfRealProgressAndGoesWithTheNextThatWorks) {
    autotest::TempDir t;
    const std::string data = t / "data";
    engine::SqliteSettings::Options options;
    options.retrySeconds = 0;  // the run goes faster than the clock
    std::vector<std::string> said;
    automation::SessionSetup setup;
    setup.settings = engine::SqliteSettings::Open(data, [&](const std::string& m) { said.push_back(m); }, options);
    automation::GameSession s(autotest::Parse({"--headless", "--seed", "2", "--lang", "en", "--autoplay", "3"}),
                              std::move(setup));
    ASSERT_TRUE(s.Start());
    const Notice notice{s.world()};
    for (int i = 0; i < 30; ++i) s.Frame(1.f / 60);
    ASSERT_FALSE(notice.Shown());

    fs::remove_all(data);
    std::ofstream(data) << "not a directory";
    int frames = 0;
    while (!notice.Shown() && !s.Done() && ++frames < 60 * 120) s.Frame(1.f / 60);
    ASSERT_TRUE(notice.Shown()) << "a won level could not be saved";
    EXPECT_EQ(notice.Line("Reason"), TextOf("en", "save.why.other"));
    const int won = s.world().settings().Get("SAVELEVEL");
    EXPECT_GE(won, 1);
    for (int i = 0; i < 120; ++i) s.Frame(1.f / 60);
    EXPECT_TRUE(notice.Shown()) << "saving still fails";

    fs::remove(data);
    frames = 0;
    while (notice.Shown() && ++frames < 60 * 5) s.Frame(1.f / 60);
    EXPECT_FALSE(notice.Shown()) << "a save worked";
    EXPECT_GE(engine::SqliteSettings::Open(data, nullptr)->Get("SAVELEVEL"), won);
}

}  // namespace
