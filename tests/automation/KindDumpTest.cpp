// The dump's fields of every level kind's component and board parts, as scripts and tools read
// them: the names stay, whichever file knows them.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "AutomationSupport.h"
#include "automation/GameSession.h"
#include "engine/Settings.h"

using autotest::Parse;
using nlohmann::json;

namespace {

struct KindFields {
    const char* kind;                 // the level component
    std::vector<std::string> fields;  // what its entry in the dump holds
};

std::ostream& operator<<(std::ostream& os, const KindFields& k) { return os << k.kind; }

// The first frames of a run that starts at the kind.
json DumpAtStart(const std::string& kind) {
    auto store = std::make_unique<engine::MemorySettings>();
    store->values = autotest::StartAt(kind);
    automation::SessionSetup setup;
    setup.settings = std::move(store);
    automation::GameSession s(Parse({"--headless", "--seed", "3", "--ads", "never"}), std::move(setup));
    if (!s.Start()) {
        ADD_FAILURE() << s.Error();
        return json::object();
    }
    for (int i = 0; i < 30; ++i) s.Frame(1.f / 60);
    return s.Dump();
}

// Field names of every shown component of that type.
std::vector<std::set<std::string>> FieldsOf(const json& dump, const std::string& type) {
    std::vector<std::set<std::string>> out;
    for (const json& o : dump["objects"])
        for (const json& c : o["components"])
            if (c["type"] == type) {
                std::set<std::string> names;
                for (auto it = c.begin(); it != c.end(); ++it) names.insert(it.key());
                out.push_back(names);
            }
    return out;
}

class KindDump : public ::testing::TestWithParam<KindFields> {};

TEST_P(KindDump, ShowsTheLevelComponentsFields) {
    const json dump = DumpAtStart(GetParam().kind);
    const auto shown = FieldsOf(dump, GetParam().kind);
    ASSERT_EQ(shown.size(), 1u) << "one level of the kind on screen";
    for (const std::string& f : GetParam().fields) EXPECT_TRUE(shown[0].count(f)) << f;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, KindDump,
    ::testing::Values(
        KindFields{"LevelManager",
                   {"emojies1", "emojies2", "emojies3", "perm1", "perm2", "perm3", "currentField", "lines", "markedF",
                    "markedS", "markedT", "ended", "selection", "curType", "withLine", "tutorOn", "tutor3On", "hintIn"}},
        KindFields{"ShadowLevelManager", {"emojies"}},
        KindFields{"HalfLevelManager", {"fullEmojis", "firstHalfs", "lastHalfs"}},
        KindFields{"BonusLevelManager1", {"emojies1", "emojies2"}},
        KindFields{"BonusLevelManager2", {"emojies1", "emojies2", "emojies3"}},
        KindFields{"MemoLevelManager", {"emojies", "perm", "checking", "tutor"}},
        KindFields{"ConstructorLevelManager", {"mainEmoji", "emojies", "answer1", "answer2", "checking", "tutor"}},
        KindFields{"DrawScript", {"cnt", "tutor"}}),
    [](const auto& info) { return std::string(info.param.kind); });

// The slots and pieces of the drag boards show their own fields.
TEST(KindDump, ShowsTheDragBoardsParts) {
    const json dump = DumpAtStart("ShadowLevelManager");
    const auto slots = FieldsOf(dump, "ItemSlot");
    const auto pieces = FieldsOf(dump, "DragDrop");
    ASSERT_EQ(slots.size(), 3u);
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_TRUE(slots[0].count("slotType"));
    EXPECT_TRUE(pieces[0].count("stoped"));
    EXPECT_TRUE(pieces[0].count("clone"));
}

}  // namespace
