// The line-joining level in the real game scene with the real content: every level object finds
// its layout, a three-column level with its tutorial fails with red and green lines, and a hint
// bought through the hint control follows a restart.
#include <string>

#include "levels/lines/LevelManager.h"
#include "support/GameFixture.h"
#include "levels/lines/LinesKind.h"

using engine::GameObject;

class LinesGameTest : public GameFixture {
protected:
    LevelManager* Level() const { return mm->curLevelObj->GetComponent<LevelManager>(); }
    // The picture of a column that shows sprite index k, from the permutations.
    GameObject* PictureOf(char col, int k) const {
        const LevelManager* lm = Level();
        const std::vector<int32_t>& perm = col == 'f' ? lm->perm1 : col == 's' ? lm->perm2 : lm->perm3;
        for (size_t j = 0; j < perm.size(); ++j)
            if (perm[j] == k) return lm->currentField->Find(std::string(1, col) + std::to_string(j));
        return nullptr;
    }
    void Join(const GameObject* a, const GameObject* b) {
        DragObjects(a, b, 6);
        Step();
    }
    // The index of the first content level with (or without) a third column, past the first.
    static int FirstLevel(bool threeColumns) {
        const auto& lines = Content().List<content::LinesLevel>();
        for (size_t i = 1; i < lines.size(); ++i)
            if (lines[i].t.empty() != threeColumns) return static_cast<int>(i);
        return -1;
    }
};

TEST_F(LinesGameTest, EveryLevelObjectFindsItsLayout) {
    Boot();
    const auto& lines = Content().List<content::LinesLevel>();
    ASSERT_EQ(mm->levels->ChildCount(), static_cast<int>(lines.size()));
    for (int i = 0; i < mm->levels->ChildCount(); ++i) {
        GameObject* o = mm->levels->GetChild(i);
        const bool wasActive = o->ActiveSelf();
        o->SetActive(true);
        const LevelManager* lm = o->GetComponent<LevelManager>();
        ASSERT_NE(lm, nullptr) << o->name;
        ASSERT_NE(lm->currentField, nullptr) << o->name;
        const size_t rows = lines[static_cast<size_t>(i)].f.size();
        std::string expected = "Set" + std::to_string(rows) + "_" + std::to_string(rows);
        if (!lines[static_cast<size_t>(i)].t.empty()) expected += "_" + std::to_string(rows);
        EXPECT_EQ(lm->currentField->name, expected) << o->name;
        if (!wasActive) o->SetActive(false);
    }
}

// "TUTOR3" absent: the first three-column level shows both tutorial lines; right f-s lines and
// two swapped s-t lines fail it, and the outcome flow turns exactly the swapped lines red.
TEST_F(LinesGameTest, ThreeColumnLevelFailsWithRedAndGreenLines) {
    const int index = FirstLevel(true);
    ASSERT_GE(index, 0) << "the content has no three-column level";
    store->values = {{"SAVELEVEL", index}};
    Boot();
    LevelManager* lm = Level();
    ASSERT_FALSE(lm->emojies3.empty());
    EXPECT_TRUE(lm->tutor3On);
    EXPECT_TRUE(lm->tutorLine1);
    EXPECT_TRUE(lm->tutorLine2);
    EXPECT_TRUE(Shown(mm->finger));
    const int rows = static_cast<int>(lm->perm1.size());
    for (int k = 0; k < rows; ++k) Join(PictureOf('f', k), PictureOf('s', k));
    for (int k = 0; k < rows; ++k) Join(PictureOf('s', k), PictureOf('t', k < 2 ? 1 - k : k));
    ASSERT_TRUE(lm->ended);
    ASSERT_EQ(lm->lines.size(), static_cast<size_t>(2 * rows));
    Step();
    int red = 0;
    for (size_t i = 0; i < lm->lines.size(); ++i) {
        const auto* lr = lm->lines[i]->GetComponent<engine::LineRenderer>();
        const bool st = lm->points1[i]->name[0] == 't' || lm->points2[i]->name[0] == 't';
        const GameObject* s = lm->points1[i]->name[0] == 's' ? lm->points1[i] : lm->points2[i];
        const bool swapped = st && (s == PictureOf('s', 0) || s == PictureOf('s', 1));
        EXPECT_EQ(lr->startColor, swapped ? LevelManager::kFailRed : LevelManager::kDrawGreen)
            << lm->points1[i]->name << "-" << lm->points2[i]->name;
        red += swapped ? 1 : 0;
    }
    EXPECT_EQ(red, 2);
    EXPECT_FALSE(world().settings().Has("TUTOR3"));
    EXPECT_TRUE(StepUntil([&] { return Shown(mm->restartButton); }, 3.f));
}

// The hint control, a paid video, a fail and a restart: the hint moves to the pair of sprite 0
// of the new deal, and joining that pair closes it.
TEST_F(LinesGameTest, HintBoughtWithAVideoFollowsTheRestart) {
    const int index = FirstLevel(false);
    ASSERT_GE(index, 0);
    InstallScriptedAds();
    store->values = {{"SAVELEVEL", index}};
    Boot();
    SetVideoAvailable(true);
    Step();
    LevelManager* lm = Level();
    ASSERT_TRUE(Shown(mm->hintButton));
    Click(mm->hintButton);
    ASSERT_FALSE(ads->shows.empty());
    ads->Pay();
    Step();
    ASSERT_TRUE(lm->hintIn);
    EXPECT_EQ(lm->hintO1, PictureOf('f', 0));
    EXPECT_EQ(lm->hintO2, PictureOf('s', 0));
    EXPECT_FALSE(Shown(mm->hintButton));

    const int rows = static_cast<int>(lm->perm1.size());
    for (int k = 0; k < rows; ++k) Join(PictureOf('f', k), PictureOf('s', (k + 1) % rows));
    ASSERT_TRUE(lm->ended);
    ASSERT_TRUE(StepUntil([&] { return Shown(mm->restartButton); }, 3.f));
    Click(mm->restartButton);
    ASSERT_TRUE(StepUntil([&] { return !lm->ended; }, 1.f));
    EXPECT_TRUE(lm->hintIn);
    EXPECT_EQ(lm->hintO1, PictureOf('f', 0));
    EXPECT_EQ(lm->hintO2, PictureOf('s', 0));
    ASSERT_TRUE(lm->hintLine);
    const auto* lr = lm->hintLine->GetComponent<engine::LineRenderer>();
    EXPECT_FLOAT_EQ(lr->positions.at(0).x, PictureOf('f', 0)->Position().x + 0.6f);
    EXPECT_FLOAT_EQ(lr->positions.at(0).y, PictureOf('f', 0)->Position().y);
    EXPECT_FLOAT_EQ(lr->positions.at(1).y, PictureOf('s', 0)->Position().y);
    EXPECT_TRUE(Shown(mm->finger));
    EXPECT_FALSE(Shown(mm->hintButton));

    Join(PictureOf('f', 0), PictureOf('s', 0));
    EXPECT_FALSE(lm->hintIn);
    EXPECT_FALSE(Shown(mm->finger));
    EXPECT_TRUE(Shown(mm->hintButton));
}
