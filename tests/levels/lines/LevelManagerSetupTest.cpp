// Set-up of the line-joining level: the layout chosen by the list sizes, the deal through
// cyclic permutations, and restarting on the same layout.
#include <set>

#include "levels/lines/LinesFixture.h"

namespace {

struct LayoutCase {
    int a, b, c;
    const char* layout;  // nullptr: no layout fits
};

void PrintTo(const LayoutCase& c, std::ostream* os) { *os << "Set" << c.a << c.b << c.c; }

class LayoutChoice : public LinesFixture, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(LayoutChoice, ListSizesPickTheLayout) {
    const LayoutCase& tc = GetParam();
    Build({Sized(tc.a, tc.b, tc.c)});
    LevelManager* lm = Lm();
    ASSERT_NE(lm, nullptr);
    std::vector<std::string> shown;
    for (GameObject* layout : mm->fields->Children())
        if (layout->ActiveSelf()) shown.push_back(layout->name);
    if (!tc.layout) {
        EXPECT_EQ(lm->currentField, nullptr);
        EXPECT_TRUE(shown.empty());
        return;
    }
    ASSERT_NE(lm->currentField, nullptr);
    EXPECT_EQ(lm->currentField->name, tc.layout);
    EXPECT_EQ(shown, std::vector<std::string>{tc.layout});
    // Every list is dealt once over its column, and no highlight is on.
    std::map<char, std::set<int>> dealt;
    for (GameObject* p : lm->currentField->Children()) {
        EXPECT_TRUE(p->ActiveSelf());
        EXPECT_FALSE(p->GetChild(0)->ActiveSelf()) << p->name;
        const int k = Shown(p);
        EXPECT_GE(k, 0) << p->name << " shows a sprite of another list";
        dealt[p->name[0]].insert(k);
    }
    EXPECT_EQ(dealt['f'].size(), static_cast<size_t>(tc.a));
    EXPECT_EQ(dealt['s'].size(), static_cast<size_t>(tc.b));
    EXPECT_EQ(dealt['t'].size(), static_cast<size_t>(tc.c));
}

INSTANTIATE_TEST_SUITE_P(Sizes, LayoutChoice,
                         ::testing::Values(LayoutCase{3, 3, 0, "Set3_3"}, LayoutCase{4, 4, 0, "Set4_4"},
                                           LayoutCase{5, 5, 0, "Set5_5"}, LayoutCase{3, 3, 3, "Set3_3_3"},
                                           LayoutCase{4, 4, 4, "Set4_4_4"}, LayoutCase{5, 5, 5, "Set5_5_5"},
                                           LayoutCase{5, 5, 3, nullptr}, LayoutCase{4, 3, 0, nullptr}));

// One cyclic shuffle of 0 .. n-1 is a single cycle through all n entries; a list of one entry is
// unchanged; 0, 1, 2 becomes either rotation, about equally often.
TEST(LinesShuffle, IsOneCycle) {
    engine::Random random(7);
    for (int n = 1; n <= 6; ++n) {
        for (int round = 0; round < 300; ++round) {
            std::vector<int32_t> a;
            for (int i = 0; i < n; ++i) a.push_back(i);
            LevelManager::Shuffle(a, random);
            int at = 0, length = 0;
            do {
                at = a[static_cast<size_t>(at)];
                ++length;
            } while (at != 0 && length <= n);
            ASSERT_EQ(length, n) << "n = " << n;
        }
    }
    std::map<std::vector<int32_t>, int> seen;
    for (int round = 0; round < 2000; ++round) {
        std::vector<int32_t> a{0, 1, 2};
        LevelManager::Shuffle(a, random);
        ++seen[a];
    }
    ASSERT_EQ(seen.size(), 2u);
    const int rot1 = seen[std::vector<int32_t>{1, 2, 0}], rot2 = seen[std::vector<int32_t>{2, 0, 1}];
    EXPECT_EQ(rot1 + rot2, 2000);
    EXPECT_NEAR(rot1, 1000, 120);
}

// The layouts as the scene builds them: pictures the ray cast can hit, columns in order left to
// right and more than 1.2 apart, the highlight as the first child, scale 1, everything on screen.
TEST_F(LinesFixture, LayoutsAreBuiltAsTheLevelExpects) {
    Build({Level(3, 2)});
    ASSERT_EQ(mm->fields->ChildCount(), 6);
    for (GameObject* layout : mm->fields->Children()) {
        std::map<char, float> columnX;
        for (GameObject* p : layout->Children()) {
            EXPECT_EQ(p->tag, "Smile");
            EXPECT_NE(p->GetComponent<engine::BoxCollider>(), nullptr);
            EXPECT_NE(p->GetComponent<engine::SpriteRenderer>(), nullptr);
            ASSERT_GE(p->ChildCount(), 1);
            EXPECT_NE(p->GetChild(0)->GetComponent<engine::SpriteRenderer>(), nullptr);
            EXPECT_EQ(p->LocalScale(), engine::Vector3(1, 1, 1));
            const engine::Vector3 w = p->Position();
            EXPECT_LT(std::abs(w.x) + 0.64f, 2.81f) << layout->name << "/" << p->name;
            EXPECT_LT(std::abs(w.y) + 0.64f, 5.f) << layout->name << "/" << p->name;
            columnX[p->name[0]] = w.x;
        }
        EXPECT_GT(columnX['s'] - columnX['f'], 1.2f) << layout->name;
        if (columnX.count('t')) {
            EXPECT_GT(columnX['t'] - columnX['s'], 1.2f) << layout->name;
        }
    }
}

// With 3 rows f i never pairs with s i; with 4 and 5 rows not every pair lies in one row.
TEST_F(LinesFixture, DealsKeepTheirShapeOverManyRestarts) {
    Build({Level(3, 3), Level(4, 3), Level(5, 3)});
    for (int rows : {3, 4, 5}) {
        SCOPED_TRACE(rows);
        mm->curLevelObj->SetActive(false);
        mm->curLevelObj = mm->levels->GetChild(rows - 3);
        mm->curLevelObj->SetActive(true);
        LevelManager* lm = Lm();
        for (int round = 0; round < 200; ++round) {
            int sameRow = 0;
            for (int i = 0; i < rows; ++i)
                if (PartnerOf(Pic("f" + std::to_string(i)), 's')->name == "s" + std::to_string(i)) ++sameRow;
            if (rows == 3) {
                EXPECT_EQ(sameRow, 0);
            }
            EXPECT_LT(sameRow, rows);
            for (const auto* perm : {&lm->perm1, &lm->perm2, &lm->perm3})
                EXPECT_EQ(std::set<int32_t>(perm->begin(), perm->end()).size(), static_cast<size_t>(rows));
            lm->Restart();
        }
    }
}

// A restart after a fail removes every line, tutorial line and highlight, deals again on the
// same layout and lets the player play.
TEST_F(LinesFixture, RestartAfterAFailRedealsOnTheSameLayout) {
    Build({Level(3, 2)}, 0);  // first level: the tutorial line is up too
    LevelManager* lm = Lm();
    GameObject* layout = lm->currentField;
    ASSERT_TRUE(lm->tutorLine1);
    // Every f picture to the partner of the next row's f picture: all three wrong.
    for (int i = 0; i < 3; ++i)
        Join(Pic("f" + std::to_string(i)), PartnerOf(Pic("f" + std::to_string((i + 1) % 3)), 's'));
    ASSERT_TRUE(lm->ended);
    ASSERT_EQ(lm->lines.size(), 3u);
    const std::vector<engine::ObjRef> old = lm->lines;

    mm->Restart();
    Step(2);  // the publishing SDK runs the continuation on a later frame
    EXPECT_FALSE(lm->ended);
    EXPECT_EQ(lm->currentField, layout);
    EXPECT_TRUE(layout->ActiveSelf());
    for (const engine::ObjRef& r : old) EXPECT_FALSE(r) << "a line of the failed try is still there";
    EXPECT_TRUE(lm->lines.empty());
    EXPECT_TRUE(Highlighted().empty());
    std::set<int> dealt;
    for (int i = 0; i < 3; ++i) dealt.insert(Shown(Pic("f" + std::to_string(i))));
    EXPECT_EQ(dealt.size(), 3u);
    // The tutorial is drawn again for the new deal, and the level plays on.
    ASSERT_TRUE(lm->tutorLine1);
    EXPECT_EQ(Shown(lm->tutorP1), 0);
    Join(Pic("f0"), PartnerOf(Pic("f0"), 's'));
    EXPECT_EQ(lm->lines.size(), 1u);
}

// Disabling and enabling the same level object deals afresh and runs its tutorial again.
TEST_F(LinesFixture, ReenablingDealsAfreshAndKeepsTheTutorial) {
    Build({Level(3, 2)}, 0);
    LevelManager* lm = Lm();
    Join(Pic("f1"), PartnerOf(Pic("f1"), 's'));
    ASSERT_EQ(lm->lines.size(), 1u);
    mm->curLevelObj->SetActive(false);
    EXPECT_FALSE(lm->currentField->ActiveSelf());
    EXPECT_TRUE(lm->lines.empty());
    mm->levelNumer = 5;
    Step();
    mm->curLevelObj->SetActive(true);
    EXPECT_TRUE(lm->currentField->ActiveSelf());
    EXPECT_EQ(lm->perm1.size(), 3u);
    EXPECT_TRUE(lm->tutorOn);
    EXPECT_TRUE(lm->tutorLine1);
    EXPECT_EQ(LiveStrips(), 1);
}

}  // namespace
