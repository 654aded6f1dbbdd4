// The player's first run through the real scene: the first line-joining level with its tutorial,
// the win screen, and on to level 2.
#include "levels/lines/LevelManager.h"
#include "progression/StarCount.h"
#include "progression/Status.h"
#include "support/GameFixture.h"

namespace {

using engine::GameObject;

class TypicalRoadTest : public GameFixture {
protected:
    LevelManager* Level() const { return mm->curLevelObj->GetComponent<LevelManager>(); }
    // The picture of column `col` that shows sprite index `k`.
    GameObject* PictureOf(char col, int k) const {
        const LevelManager* lm = Level();
        const std::vector<int32_t>& perm = col == 'f' ? lm->perm1 : col == 's' ? lm->perm2 : lm->perm3;
        for (size_t j = 0; j < perm.size(); ++j)
            if (perm[j] == k) return lm->currentField->Find(std::string(1, col) + std::to_string(j));
        return nullptr;
    }
    // Joins every correct set by dragging, in order of sprite index; returns the game time of
    // the frame in which the last line was drawn.
    double SolveByDragging() {
        const LevelManager* lm = Level();
        const int rows = static_cast<int>(lm->perm1.size());
        double last = 0;
        for (int k = 0; k < rows; ++k) {
            DragObjects(PictureOf('f', k), PictureOf('s', k));
            last = world().timeExact() - kDt;
            Step();
            if (!lm->perm3.empty()) {
                DragObjects(PictureOf('s', k), PictureOf('t', k));
                last = world().timeExact() - kDt;
                Step();
            }
        }
        return last;
    }
};

TEST_F(TypicalRoadTest, FirstRunFromLevelOneToLevelTwo) {
    Boot();
    // Nothing stored: child 0 of levels, seen with levelNumer 0, so its tutorial runs.
    ASSERT_EQ(mm->curLevelObj, mm->levels->GetChild(0));
    LevelManager* lm = Level();
    ASSERT_NE(lm, nullptr);
    EXPECT_EQ(LabelText(), "LEVEL 1");
    const auto events = SdkEvents();
    EXPECT_NE(std::find(events.begin(), events.end(), "LevelStarted 1"), events.end());
    EXPECT_TRUE(lm->tutorOn);
    ASSERT_TRUE(lm->tutorLine1);
    EXPECT_EQ(lm->tutorP1, PictureOf('f', 0));
    EXPECT_EQ(lm->tutorP2, PictureOf('s', 0));
    EXPECT_TRUE(Shown(mm->finger));
    EXPECT_FALSE(Shown(mm->hintButton));  // no hint while the tutorial runs

    const double won = SolveByDragging();
    ASSERT_TRUE(lm->ended);
    // At once: the counters and 10 stars.
    EXPECT_EQ(Stored("SAVELEVEL"), 1);
    EXPECT_EQ(Stored("STARS"), 10);
    EXPECT_EQ(StarCount::_instance->stars, 10);
    ASSERT_TRUE(StepUntil([&] { return Shown(mm->nextButton); }, 3.f));
    EXPECT_EQ(TextOf(Find("Stars")), "10") << "the counter has counted up to the stars";
    EXPECT_NEAR(world().timeExact() - won, 1.7, 2.5 * kDt);
    EXPECT_TRUE(Shown(mm->greenWin));
    EXPECT_EQ(TextOf(mm->status->Find("StatusTitle")), "Baby");
    StepSeconds(0.5f);
    EXPECT_EQ(TextOf(mm->status->Find("StatusBar/StatusPercent")), "10%");

    GameObject* layout = lm->currentField;
    Click(mm->nextButton);
    EXPECT_EQ(LastSdkEvent(), "LevelCompleted 1");
    Step();
    EXPECT_FALSE(mm->levels->GetChild(0)->ActiveSelf());
    EXPECT_TRUE(lm->lines.empty());
    EXPECT_EQ(mm->curLevelObj, mm->levels->GetChild(1));
    EXPECT_TRUE(mm->curLevelObj->ActiveSelf());
    EXPECT_EQ(LabelText(), "LEVEL 2");
    EXPECT_EQ(LastSdkEvent(), "LevelStarted 2");
    EXPECT_FALSE(Level()->tutorOn);  // the first-level tutorial is only for the first level
    EXPECT_TRUE(Shown(Level()->currentField));
    if (Level()->currentField != layout) {
        EXPECT_FALSE(Shown(layout));
    }
}

TEST_F(TypicalRoadTest, AWrongFieldFailsAndRestartsOnTheSameLayout) {
    store->values = {{"SAVELEVEL", 1}};  // past the first-level tutorial
    Boot();
    LevelManager* lm = Level();
    ASSERT_NE(lm, nullptr);
    ASSERT_TRUE(lm->emojies3.empty());
    // Join every f picture to the s picture of the next sprite index: all wrong.
    const int rows = static_cast<int>(lm->perm1.size());
    for (int k = 0; k < rows; ++k) {
        DragObjects(PictureOf('f', k), PictureOf('s', (k + 1) % rows));
        Step();
    }
    ASSERT_TRUE(lm->ended);
    ASSERT_TRUE(StepUntil([&] { return Shown(mm->restartButton); }, 3.f));
    EXPECT_TRUE(Shown(mm->redFail));
    EXPECT_EQ(Stored("SAVELEVEL"), 1);  // nothing stored on a fail
    GameObject* layout = lm->currentField;
    Click(mm->restartButton);
    EXPECT_EQ(LastSdkEvent(), "LevelFailed 2");
    Step();
    EXPECT_FALSE(lm->ended);
    EXPECT_EQ(lm->currentField, layout);
    EXPECT_TRUE(Shown(layout));
    EXPECT_FALSE(Shown(mm->redFail));
    EXPECT_EQ(LabelText(), "LEVEL 2");
    // And the new deal can be won.
    SolveByDragging();
    EXPECT_TRUE(lm->ended);
    EXPECT_TRUE(StepUntil([&] { return Shown(mm->nextButton); }, 3.f));
}

}  // namespace
