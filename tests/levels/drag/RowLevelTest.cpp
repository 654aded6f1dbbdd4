/*
 * Plays the level in which an answer picture is dragged onto a row of three pictures to complete
 * it. A right answer is copied into the row as an extra child, the row then blends into the next
 * one, and the copy fades and goes; the third right answer wins. The tests follow this on the
 * clock, measured from each drop, because the copy and the blend run on separate timers. The order
 * of the row's children matters throughout: three pictures first, then the answers in the order
 * they were given.
 */
#include <set>

#include "levels/drag/DragFixture.h"

using namespace engine;

namespace {

class RowLevelTest : public DragFixture {
protected:
    GameObject* Row() const { return main->ItemSlot2; }
    GameObject* Answer(int j) const { return main->bonusPlaces[static_cast<size_t>(j)]; }
    // The answer picture that shows this picture.
    GameObject* AnswerShowing(const std::string& picture) const {
        // Answers are found by the picture they show, because set-up deals the pictures to other
        // positions than their own.
        for (GameObject* a : main->bonusPlaces)
            if (SpriteOf(a)->name == picture) return a;
        ADD_FAILURE() << "no answer shows " << picture;
        return main->bonusPlaces[0];
    }
    std::vector<std::string> RowPictures() const {
        std::vector<std::string> out;
        for (int k = 0; k < 3; ++k) out.push_back(SpriteOf(Row()->GetChild(k))->name);
        return out;
    }
    // While a blend is under way each row picture holds a temporary child image; this adds them up
    // over the three pictures.
    int TempChildren() const {
        int n = 0;
        for (int k = 0; k < 3; ++k) n += static_cast<int>(Named(Row()->GetChild(k), "TempCloneChild").size());
        return n;
    }
    // Where the answer joins the row, on the screen.
    Vector2 RowEnd() const { return ScreenOf(main->bonusField2->GetChild(4)); }
    // The first three children are the row's own pictures, so a row with four children has one
    // answer in it.
    int Answered() const { return Row()->ChildCount() - 3; }
};

const std::vector<std::string> kRow1{"m1", "m2", "m3"}, kRow2{"c1", "c2", "c3"}, kRow3{"e1", "e2", "e3"};

}  // namespace

TEST_F(RowLevelTest, SetUpShowsTheFirstRowAndTheThreeAnswersInACycle) {
    Play("Row1");
    ASSERT_TRUE(Row()->ActiveInHierarchy());
    EXPECT_EQ(RowPictures(), kRow1);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(Alpha(Row()->GetChild(k)), 1.f);
    EXPECT_EQ(Answered(), 0);
    // Position j must not show the answer to row j, so that the right answers do not simply lie in
    // order. The set at the end shows that all three were still dealt.
    const std::string own[3] = {"m4", "c4", "e4"};
    std::set<std::string> shown;
    for (int j = 0; j < 3; ++j) {
        EXPECT_TRUE(Answer(j)->ActiveSelf());
        EXPECT_EQ(Alpha(Answer(j)), 1.f);
        EXPECT_NE(SpriteOf(Answer(j))->name, own[j]) << "answer picture " << j << " holds its own row's answer";
        shown.insert(SpriteOf(Answer(j))->name);
    }
    EXPECT_EQ(shown, (std::set<std::string>{"m4", "c4", "e4"}));
    EXPECT_EQ(Answer(0)->name, "Smile1");
    EXPECT_EQ(Answer(1)->name, "Smile2");
}

TEST_F(RowLevelTest, ARightAnswerJoinsTheRowThenTheRowBlendsIntoTheNextWhileTheCopyFades) {
    Play("Row1");
    GameObject* answer = AnswerShowing("m4");
    DragTo(answer, Row());
    ASSERT_EQ(Answered(), 1);
    GameObject* copy = Row()->GetChild(3);
    EXPECT_EQ(SpriteOf(copy)->name, "m4");
    EXPECT_EQ(Alpha(copy), 1.f);
    EXPECT_EQ(copy->LocalScale(), Vector3(1, 1, 1));
    EXPECT_AT(ScreenOf(copy), RowEnd()) << "the row's layout puts the answer after the three";
    EXPECT_FALSE(answer->ActiveSelf()) << "the answer leaves the choice";
    // Read after the drag has finished, so the times in the table count from the drop and not from
    // the press.
    const float t0 = world.time();

    // Seconds after the drop, what the row and the copy show.
    struct Checkpoint {
        float at;
        const std::vector<std::string>* row;
        bool blending;     // row pictures between their old and new sprite
        bool copyFading;   // copy alpha below 1
        bool copyPresent;  // and the row's "?" hidden under it
    };
    const Checkpoint table[] = {
        {0.05f, &kRow1, false, false, true},
        {0.25f, &kRow1, false, false, true},  // the crossfade waits 0.4 s, the copy's fade 0.3 s
        {0.8f, &kRow1, true, true, true},
        {1.05f, &kRow1, true, true, true},
        {1.15f, &kRow1, true, false, false},  // the copy is gone 1.1 s after the answer
        {1.3f, &kRow2, false, false, false},  // the blend ended at 1.2 s on the next row
    };
    // The "?" belongs to the third picture, and is fetched once because that picture object stays
    // while its sprite changes.
    GameObject* ask = Row()->GetChild(2)->Find("Ask");
    ASSERT_NE(ask, nullptr);
    for (const Checkpoint& c : table) {
        // Steps just the time that remains to this row's moment, so frame rounding in earlier rows
        // is not carried along.
        StepSeconds(c.at - (world.time() - t0));
        SCOPED_TRACE(testing::Message() << "at " << c.at << " s");
        // The pictures keep the old sprites all through the blend and switch at its end, so the
        // first row is still expected at 1.15 s.
        EXPECT_EQ(RowPictures(), *c.row);
        for (int k = 0; k < 3; ++k) {
            const float a = Img(Row()->GetChild(k))->color.a;
            if (c.blending) {
                EXPECT_GT(a, 0.f);
                EXPECT_LT(a, 1.f);
            } else {
                EXPECT_EQ(a, 1.f);
            }
        }
        // The row pointer is compared, not its contents: the first row in the table stands for a
        // blend that has not ended. The temporary images are there from the drop on, even during
        // the 0.4 s wait before blending starts.
        EXPECT_EQ(TempChildren(), c.row == &kRow1 ? 3 : 0) << "one temporary image per picture until the blend ends";
        EXPECT_EQ(Answered() == 1, c.copyPresent);
        EXPECT_EQ(ask->ActiveInHierarchy(), !c.copyPresent) << "the \"?\" shows only where no copy covers it";
        // Child 3 exists only while the copy does, so its alpha can be read only under this
        // condition.
        if (c.copyPresent) {
            EXPECT_EQ(Img(Row()->GetChild(3))->color.a < 1.f, c.copyFading);
        }
    }
    EXPECT_EQ(Wins(), 0);
}

TEST_F(RowLevelTest, AWrongAnswerOnlyShowsTheMark) {
    Play("Row1");
    GameObject* wrong = AnswerShowing("c4");
    const Vector2 home = ScreenOf(wrong);
    // Off the centre but still on the row, so the position check tells a mark at the finger from a
    // mark at the row's centre.
    const Vector2 at = ScreenOf(Row()) + Vector2(-150, 30);
    DragTo(wrong, at);
    auto marks = Marks(main->bonusField2);
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_AT(marks[0]->Position().xy(), at);
    EXPECT_EQ(Answered(), 0);
    EXPECT_TRUE(wrong->ActiveSelf());
    EXPECT_EQ(Alpha(wrong), 1.f);
    EXPECT_AT(ScreenOf(wrong), home);
    // Longer than the 1.2 s a right answer needs to change the row, so a blend started by mistake
    // would be seen here. The mark is also gone by then.
    StepSeconds(1.5f);
    EXPECT_EQ(RowPictures(), kRow1);
    EXPECT_EQ(Marks(main->bonusField2).size(), 0u);
}

TEST_F(RowLevelTest, ThreeRightAnswersWinOnceAndLeaveNoAnswerToChoose) {
    Play("Row1");
    for (const char* answer : {"m4", "c4", "e4"}) {
        DragTo(AnswerShowing(answer), Row());
        // The blend ends 1.2 s after the drop, so each answer meets a row that has settled.
        StepSeconds(1.3f);
    }
    EXPECT_EQ(Wins(), 1);
    EXPECT_FLOAT_EQ(main->tdelayWin, 1.f);
    EXPECT_EQ(RowPictures(), kRow3);
    for (int j = 0; j < 3; ++j) EXPECT_FALSE(Answer(j)->ActiveSelf());
    // After the third answer there is no next row to blend into, so its copy is not removed as the
    // first two were.
    ASSERT_EQ(Answered(), 1) << "the last answer stays in the row";
    EXPECT_EQ(SpriteOf(Row()->GetChild(3))->name, "e4");
}

TEST_F(RowLevelTest, AQuickSecondAnswerBlendsOverTheFirstAndEachCopyGoesOnItsOwnTime) {
    Play("Row1");
    DragTo(AnswerShowing("m4"), Row());
    const float first = world.time();
    // Shorter than the 0.4 s wait before the first blend starts, so the second answer arrives
    // while the first is still pending.
    StepSeconds(0.3f);
    DragTo(AnswerShowing("c4"), Row());
    const float second = world.time();
    ASSERT_EQ(Answered(), 2);
    // Both waits are set from the time of their own drop. At 1.15 s after the first answer its
    // copy is past its 1.1 s, while the second, dropped at least 0.3 s later, still has time left.
    StepSeconds(first + 1.15f - world.time());
    ASSERT_EQ(Answered(), 1) << "the first copy is gone 1.1 s after its answer";
    EXPECT_EQ(SpriteOf(Row()->GetChild(3))->name, "c4");
    StepSeconds(second + 1.15f - world.time());
    EXPECT_EQ(Answered(), 0);
    // Brings the second answer to about 1.35 s, past the 1.2 s at which its blend ends.
    StepSeconds(0.2f);
    EXPECT_EQ(RowPictures(), kRow3) << "the later row decides";
    EXPECT_EQ(TempChildren(), 0);
}

TEST_F(RowLevelTest, LeavingClearsTheRowAndTheNextPlayStartsAtTheFirstRow) {
    GameObject* level = Play("Row1");
    DragTo(AnswerShowing("m4"), Row());
    StepSeconds(1.3f);
    DragTo(AnswerShowing("c4"), Row());
    // Left right after the second answer, while its copy and its blend are both still waiting.
    level->SetActive(false);
    Step();
    EXPECT_FALSE(Row()->ActiveSelf());
    EXPECT_EQ(Answered(), 0);
    // Outlasts both the 1.1 s of the copy and the 1.2 s of the blend, so a timer that survived the
    // leaving would have run out before the next play.
    StepSeconds(1.5f);
    Play("Row1");
    EXPECT_EQ(RowPictures(), kRow1);
    for (int j = 0; j < 3; ++j) EXPECT_TRUE(Answer(j)->ActiveSelf());
    // The answer to the first row is accepted again, which shows that the count of finished rows
    // was reset along with the pictures.
    DragTo(AnswerShowing("m4"), Row());
    EXPECT_EQ(Answered(), 1);
}
