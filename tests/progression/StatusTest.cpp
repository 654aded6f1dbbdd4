// The IQ status ladder on the scene's status panel.
#include "ProgressionFixture.h"
#include "content/Texts.h"
#include "engine/Render.h"
#include "progression/Status.h"

namespace {

// Drives the Status component on the scene's status panel and checks it from two sides: the
// counters kept in the store (numStatus is an index into the titles, perCurStatus the fill from 0
// to 100) and what the panel shows. The two are compared separately because the store changes
// first and the texts, picture and effect follow over later frames.
class StatusTest : public ProgressionFixture {
protected:
    Status* St() const { return mm->status->GetComponent<Status>(); }
    std::string Title() const { return TextOf(mm->status->Find("StatusTitle")); }
    std::string Percent() const { return TextOf(mm->status->Find("StatusBar/StatusPercent")); }
    engine::GameObject* Picture() const { return mm->status->Find("StatusImage"); }
    // Counts promotions by how often the particle effect in the third child of fier was played, so
    // this lookup depends on the order of those children.
    int Promotions() const { return mm->fier->GetChild(2)->GetComponent<engine::ParticleSystem>()->playCount; }
    const engine::Sprite* ShownPicture() const { return St()->_curImageStatus->sprite; }
};

// Titles and pictures are parallel lists read with the same index, so their sizes must match. The
// raise cases below rely on these positions too: 24 is Cheater and 29 the last title.
TEST_F(StatusTest, TheSceneHasThirtyTitlesWithAPictureEach) {
    BootTest();
    ASSERT_EQ(St()->_textStatus.size(), 30u);
    ASSERT_EQ(St()->_emojiStatus.size(), 30u);
    EXPECT_EQ(content::Say(St()->_textStatus.front()), "Baby");
    EXPECT_EQ(content::Say(St()->_textStatus[24]), "Cheater");
    EXPECT_EQ(content::Say(St()->_textStatus.back()), "Smiling");
    for (const auto* s : St()->_emojiStatus) EXPECT_NE(s, nullptr);
}

TEST_F(StatusTest, TenWinsMakeANewbie) {
    BootTest();
    for (int win = 1; win <= 10; ++win) {
        SCOPED_TRACE("win " + std::to_string(win));
        WinCurrent();
        ASSERT_NE(WaitForNextControl(), nullptr);
        StepSeconds(0.5f);
        // The tenth win fills the bar and starts a promotion, so its outcome is checked after the
        // loop, not in the middle of the change.
        if (win < 10) {
            EXPECT_EQ(Title(), "Baby");
            // Each win adds 10 at this title, so win 3 shows "30%".
            EXPECT_EQ(Percent(), std::to_string(10 * win) + "%");
            EXPECT_EQ(Stored("perCurStatus"), 10 * win);
            EXPECT_EQ(Promotions(), 0);
        }
        GoOn();
        if (Shown(mm->ratingPanel)) Click("ratingPanel/Card/Close");
    }
    EXPECT_EQ(Stored("numStatus"), 1);
    EXPECT_EQ(Stored("perCurStatus"), 0);
    EXPECT_EQ(Promotions(), 1);
    // The panel was hidden by the next level; it shows the new title the next time.
    mm->status->SetActive(true);
    St()->ShowStatus();
    Step();
    EXPECT_EQ(Title(), "Newbie");
    EXPECT_EQ(Percent(), "0%");
    EXPECT_EQ(ShownPicture(), St()->_emojiStatus[1]);
}

TEST_F(StatusTest, PromotionGrowsThePictureThenShowsTheNewTitle) {
    // At 95 a single win is enough to fill the bar.
    store->values = {{"numStatus", 3}, {"perCurStatus", 95}};
    BootTest();
    mm->status->SetActive(true);
    St()->AddStatus(10, false);
    EXPECT_EQ(Title(), "Student");  // at once: the stored title and percentage
    EXPECT_EQ(Percent(), "95%");
    ASSERT_TRUE(StepUntil([&] { return Promotions() == 1; }, 1.1f));
    // Taken in the frame the effect plays, so the 0.4 s below runs from the promotion and not from
    // the raise, whose fill takes time of its own.
    const double t0 = world().timeExact();
    EXPECT_EQ(Stored("numStatus"), 4);
    EXPECT_EQ(Stored("perCurStatus"), 0);
    EXPECT_EQ(Title(), "Student");  // the title changes once the picture has grown
    ASSERT_TRUE(StepUntil([&] { return Title() == "Detective"; }, 1.f));
    EXPECT_NEAR(world().timeExact() - t0, 0.4, 2.5 / 60);
    // The title changes while the picture is at its largest, 1.5 times its size; within the next
    // 0.3 s it is back to 1.
    EXPECT_NEAR(Picture()->LocalScale().x, 1.5f, 0.02f);
    EXPECT_EQ(ShownPicture(), St()->_emojiStatus[4]);
    StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(Picture()->LocalScale().x, 1.f);
    EXPECT_EQ(Percent(), "0%");
    StepSeconds(2.f);
    EXPECT_EQ(Promotions(), 1);  // one full fill, one promotion
}

// One raise from a stored status: (title, percent, raise, by video) -> stored after the raise,
// whether it reached 100, and the title and percent once the panel has settled.
struct RaiseCase {
    const char* name;
    int title, percent, add;
    // True adds the given amount; false adds the step of the current title and ignores the amount.
    bool revard;
    // Read before any frame has run, so a full bar is still 100 here and not yet 0.
    int stored;
    bool reached100;
    int finalTitle, finalPercent;
};

void PrintTo(const RaiseCase& c, std::ostream* os) { *os << c.name; }

class StatusRaise : public StatusTest, public ::testing::WithParamInterface<RaiseCase> {};

TEST_P(StatusRaise, FollowsTheLadder) {
    const RaiseCase& c = GetParam();
    store->values = {{"numStatus", c.title}, {"perCurStatus", c.percent}};
    BootTest();
    mm->status->SetActive(true);
    St()->AddStatus(c.add, c.revard);
    // The call itself stores the raise, cut at 100: 80 plus 30 gives 100, and the 10 left over is
    // not carried into the next title.
    EXPECT_EQ(Stored("perCurStatus"), c.stored);
    EXPECT_EQ(Status::morethan100, c.reached100);
    StepSeconds(2.f);
    EXPECT_EQ(Stored("numStatus"), c.finalTitle);
    EXPECT_EQ(Stored("perCurStatus"), c.finalPercent);
    EXPECT_EQ(Title(), content::Say(St()->_textStatus[c.finalTitle]));
    EXPECT_EQ(Percent(), std::to_string(c.finalPercent) + "%");
    // The effect also plays at the last title, where the index stays 29 and only the percentage
    // returns to 0.
    EXPECT_EQ(Promotions(), c.reached100 ? 1 : 0);
}

// The win cases pin the step per title: 10 at title 0, 5 at titles 2 and 23, 1 at title 24.
// NewbieToThinker lands on exactly 100, which already counts as reached.
INSTANTIATE_TEST_SUITE_P(
    Cases, StatusRaise,
    ::testing::Values(RaiseCase{"BabyWin", 0, 0, 10, false, 10, false, 0, 10},
                      RaiseCase{"WinIgnoresTheAmount", 0, 0, 50, false, 10, false, 0, 10},
                      RaiseCase{"NewbieToThinker", 1, 90, 10, false, 100, true, 2, 0},
                      RaiseCase{"ThinkerWin", 2, 0, 10, false, 5, false, 2, 5},
                      RaiseCase{"CowboyWin", 23, 10, 10, false, 15, false, 23, 15},
                      RaiseCase{"CheaterWin", 24, 0, 10, false, 1, false, 24, 1},
                      RaiseCase{"CutAtHundred", 5, 97, 10, false, 100, true, 6, 0},
                      RaiseCase{"IqFiftyAtForty", 24, 40, 50, true, 90, false, 24, 90},
                      RaiseCase{"IqThirtyOverflow", 10, 80, 30, true, 100, true, 11, 0},
                      RaiseCase{"TopTitleStays", 29, 99, 10, false, 100, true, 29, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A store left at 100 must not get stuck: showing the panel is enough, without a new raise, and
// the promotion follows one frame later.
TEST_F(StatusTest, AStoredFullFillPromotesWhenShown) {
    store->values = {{"numStatus", 7}, {"perCurStatus", 100}};
    BootTest();
    mm->status->SetActive(true);
    St()->ShowStatus();
    EXPECT_EQ(Stored("perCurStatus"), 100);  // showing stores nothing
    Step();
    EXPECT_EQ(Promotions(), 1);
    EXPECT_EQ(Stored("numStatus"), 8);
    EXPECT_EQ(Stored("perCurStatus"), 0);
}

TEST_F(StatusTest, ThePercentageCountsUpWithTheFill) {
    BootTest();
    mm->status->SetActive(true);
    St()->AddStatus(30, true);
    std::vector<int> shown;
    for (int i = 0; i < 70; ++i) {
        Step();
        // stoi stops at the percent sign, so "12%" reads as 12.
        shown.push_back(std::stoi(Percent()));
    }
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    // Partway through, the number must lie strictly between 0 and 30; a text that jumped straight
    // to its final value would still pass the sorted check.
    EXPECT_GT(shown[20], 0);
    EXPECT_LT(shown[20], 30);
    EXPECT_EQ(shown.back(), 30);
}

}  // namespace

// A run that ends between a win and its win screen has stored the counters; the raise they owe
// is paid at the next start, once.
TEST_F(StatusTest, AWinsRaiseOwedWhenTheRunEndsEarlyIsPaidAtTheNextStartOnce) {
    // Both restarts use the same options, so the stored counters meet the same levels again.
    const GameSceneOptions levels = TestLevelOptions(12, {"ShadowLevelManager", "MemoLevelManager"});
    Boot(levels);
    WinCurrent();
    // One frame is enough to store the level counter but too short for the win screen to appear,
    // which is the gap this test needs.
    Step();
    EXPECT_EQ(Stored("SAVELEVEL"), 1);
    EXPECT_EQ(Stored("perCurStatus"), 0) << "the raise comes with the win screen";
    RestartProgram(levels);
    EXPECT_EQ(Stored("perCurStatus"), 10);
    // The pending key is gone once the raise is paid, so a later start finds nothing owed.
    EXPECT_FALSE(HasStored(Status::kPendingRaiseKey));

    WinCurrent();
    ASSERT_NE(WaitForNextControl(), nullptr);
    EXPECT_EQ(Stored("perCurStatus"), 20);
    RestartProgram(levels);
    EXPECT_EQ(Stored("perCurStatus"), 20) << "a raise paid by the win screen is not paid again";
}
