// The table of level kinds: what the loops over it rely on, and the kind lists that hold each
// kind's content without knowing its types.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "content/Content.h"
#include "content/Texts.h"
#include "kinds/LevelKind.h"
#include "levels/drag/RowKind.h"
#include "levels/lines/LinesKind.h"

namespace {

// Names, components and guide ids tell the kinds apart; each top-level field of a content file
// belongs to one kind; the bonus turns run 0, 1, 2, ... so every bonus kind's tutorial has its
// turn; every kind fills in its content functions.
TEST(LevelKinds, TheTableIsWhole) {
    std::set<std::string> names, components, guides;
    std::set<std::pair<std::string, std::string>> fields;
    std::set<int> turns;
    int bonus = 0;
    for (const LevelKind* k : LevelKinds()) {
        SCOPED_TRACE(k->name);
        EXPECT_TRUE(names.insert(k->name).second) << "name twice";
        EXPECT_TRUE(components.insert(k->component).second) << "component twice";
        EXPECT_TRUE(guides.insert(k->guideText).second) << "guide text twice";
        EXPECT_FALSE(std::string(k->title).empty());
        EXPECT_FALSE(std::string(k->file).empty());
        ASSERT_NE(k->fields[0], nullptr) << "reads nothing from its file";
        for (const char* f : k->fields)
            if (f) {
                EXPECT_TRUE(fields.insert({k->file, f}).second) << k->file << " field " << f << " claimed twice";
            }
        if (k->bonusTurn >= 0) {
            ++bonus;
            EXPECT_TRUE(turns.insert(k->bonusTurn).second) << "turn " << k->bonusTurn << " twice";
        }
        EXPECT_TRUE(k->load && k->count && k->pack && k->unpack && k->pictures);
    }
    EXPECT_EQ(LevelKinds().size(), 8u);
    ASSERT_EQ(bonus, 7);
    EXPECT_EQ(*turns.rbegin(), bonus - 1) << "turns leave a gap";

    const std::vector<const LevelKind*> order = BonusKinds();
    ASSERT_EQ(order.size(), 7u);
    for (size_t i = 0; i < order.size(); ++i) EXPECT_EQ(order[i]->bonusTurn, static_cast<int>(i));
    EXPECT_EQ(FindLevelKind("sort"), LevelKindOfComponent("BonusLevelManager1"));
    EXPECT_EQ(FindLevelKind("dance"), nullptr);
    EXPECT_EQ(LevelKindOfComponent("MainManager"), nullptr);
}

// Each kind's guidance line comes from the table of texts through its text id.
TEST(LevelKinds, EveryGuideTextHasItsLine) {
    const content::Texts t = content::LoadTexts(std::string(FP_SOURCE_DIR) + "/content/lang");
    for (const LevelKind* k : LevelKinds()) {
        EXPECT_EQ(k->guideText, "guide." + std::string(k->name));
        for (const auto& [code, table] : t.table) EXPECT_TRUE(table.count(k->guideText)) << code << " " << k->guideText;
    }
}

// Copies of content are deep; a list never written equals an empty one, and a list of one type
// never stands in for another.
TEST(KindLists, CopyDeepAndCompareByContent) {
    content::Content a;
    a.List<content::LinesLevel>().push_back({{"dog", "cat", "cow"}, {"bone", "fish", "grass"}, {}});
    content::Content b = a;
    EXPECT_TRUE(b == a);
    b.List<content::LinesLevel>()[0].f[0] = "pig";
    EXPECT_EQ(a.List<content::LinesLevel>()[0].f[0], "dog") << "the copy shares the original's list";
    EXPECT_FALSE(b == a);

    content::Content empty, touched;
    touched.List<content::RowFamily>();  // written, still empty
    EXPECT_TRUE(empty == touched);
    EXPECT_TRUE(touched == empty);
    EXPECT_TRUE(std::as_const(empty).List<content::RowLevel>().empty());

    touched.List<content::RowFamily>().push_back({"clock", true, {"one", "two", "three", "four"}});
    EXPECT_FALSE(empty == touched);
    EXPECT_FALSE(touched == empty);
    EXPECT_TRUE(std::as_const(touched).List<content::RowLevel>().empty());

    content::Content assigned;
    assigned = touched;
    touched.List<content::RowFamily>().clear();
    ASSERT_EQ(assigned.List<content::RowFamily>().size(), 1u) << "assignment shares the list";
}

}  // namespace
