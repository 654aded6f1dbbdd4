// The table of level kinds: what the loops over it rely on, and the kind lists that hold each
// kind's content without knowing its types.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>

#include "content/Content.h"
#include "content/Texts.h"
#include "kinds/LevelKind.h"
#include "levels/drag/RowKind.h"
#include "levels/lines/LinesKind.h"

#ifndef FP_CONTENT_DIR
#define FP_CONTENT_DIR FP_SOURCE_DIR "/content"
#endif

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
        EXPECT_TRUE(k->load && k->count && k->pack && k->unpack && k->pictures) << "content";
        EXPECT_TRUE(k->build && k->solve && k->dump && k->sheet && k->keyTargets) << "scene, autoplay, dump, review sheet or keys";
        EXPECT_GT(k->sheetPerPage, 0);
        EXPECT_GT(k->sheetBand, 0);
    }
    ASSERT_GE(bonus, 7) << "the shipped bonus kinds";
    EXPECT_EQ(*turns.rbegin(), bonus - 1) << "turns leave a gap";

    const std::vector<const LevelKind*> order = BonusKinds();
    ASSERT_EQ(order.size(), static_cast<size_t>(bonus));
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

// Records what a kind draws on its review sheet.
class SheetRecord : public ReviewSheet {
public:
    std::set<std::string> pictures;
    int top = 1 << 30, bottom = -(1 << 30);

    void Picture(int, int y, const std::string& name, int size) override { Add(name, y, y + size); }
    void Silhouette(int, int y, const std::string& name) override { Add(name, y, y + kPicture); }
    void Half(int, int y, const std::string& name, const std::array<float, 4>&, float) override {
        Add(name, y, y + kPicture);
    }
    void Text(int, int y, const std::string&) override { Span(y, y + 22); }
    void FillRect(int, int y, int, int h, Rgba) override { Span(y, y + h); }
    void Frame(int, int y, int, int h, int, Rgba) override { Span(y, y + h); }
    void Line(float, float y0, float, float y1, float, Rgba) override {
        Span(static_cast<int>(std::min(y0, y1)), static_cast<int>(std::max(y0, y1)));
    }
    void Polygon(const std::vector<std::pair<float, float>>& points, Rgba) override {
        for (const auto& p : points) Span(static_cast<int>(p.second), static_cast<int>(p.second));
    }

private:
    void Add(const std::string& name, int y0, int y1) {
        pictures.insert(name);
        Span(y0, y1);
    }
    void Span(int y0, int y1) {
        top = std::min(top, y0);
        bottom = std::max(bottom, y1);
    }
};

// A kind's review sheet shows every picture its levels use (what the atlas bakes for it), and
// each level keeps to its own band of the page.
TEST(LevelKinds, TheReviewSheetShowsEveryPictureInItsBand) {
    const content::Content c = content::LoadContent(FP_CONTENT_DIR);
    for (const LevelKind* k : LevelKinds()) {
        SCOPED_TRACE(k->name);
        SheetRecord all;
        for (size_t i = 0; i < k->count(c); ++i) {
            SheetRecord one;
            const int y = 1000;
            k->sheet(one, c, i, y);
            EXPECT_GE(one.top, y) << "level " << i + 1;
            EXPECT_LE(one.bottom, y + k->sheetBand) << "level " << i + 1;
            all.pictures.insert(one.pictures.begin(), one.pictures.end());
        }
        std::vector<std::string> used;
        k->pictures(c, used);
        EXPECT_EQ(all.pictures, std::set<std::string>(used.begin(), used.end()));
    }
}

}  // namespace
