// The daily puzzle beside the main sequence: opened from its control, paid once a day, a streak
// over days, and the main sequence left exactly as it was.
#include "ProgressionFixture.h"
#include "progression/DailyPuzzle.h"
#include "progression/DailyRule.h"
#include "progression/StoredKeys.h"

namespace {

// Test kinds: the two of the table of kinds, in its order, then the line stand-in.
const std::vector<std::string> kBonusKinds = {"ShadowLevelManager", "MemoLevelManager"};
constexpr int kKinds = 3;

class DailyPuzzleTest : public ProgressionFixture {
protected:
    GameSceneOptions Options(int32_t day) {
        GameSceneOptions o = TestLevelOptions(12, kBonusKinds);
        o.today = day;
        return o;
    }
    void BootOn(int32_t day) { Boot(Options(day)); }
    void RestartOn(int32_t day) { RestartProgram(Options(day)); }
    // The first day from `from` on whose kind is entry `kind` of the table.
    static constexpr int kShadow = 0, kLine = 2;
    static int32_t DayOfKind(int kind, int32_t from = *daily::ParseDate("2027-01-01")) {
        for (int32_t d = from;; ++d)
            if (daily::KindSlot(d, kKinds) == kind) return d;
    }
    DailyPuzzle* Daily() const { return DailyPuzzle::_instance; }
    engine::GameObject* Control() const { return Find("dailyButton"); }
    bool Shown(const std::string& path) const {
        engine::GameObject* o = Find(path);
        return o && o->ActiveInHierarchy();
    }
    int SdkCalls() const { return static_cast<int>(services().publishing.calls.size()); }
    void OpenDaily() {
        Click(Control());
        Step();
    }
    // Wins the level on screen and presses next; the main level is back one frame later.
    void WinAndGoOn() {
        WinCurrent();
        GoOn();
        Step();
    }
    std::string Streak() const { return TextOf(Find("dailyButton/Streak/Count")); }
};

TEST_F(DailyPuzzleTest, TheDailyPuzzleLeavesTheMainSequenceAsItWas) {
    BootOn(DayOfKind(kShadow));  // a shadow day: a bonus kind, with a tutorial at bonusLevelNumer 2
    WinAndGoOn();
    ASSERT_EQ(mm->levelNumer, 2);
    const auto storedBefore = store->values;
    engine::GameObject* main = Cur();
    const std::vector<int> mainEnabled = Line(1)->rec.enabledWith;
    const int sdkBefore = SdkCalls();
    const int stars = Stored("STARS");

    OpenDaily();
    ASSERT_TRUE(Daily()->Playing());
    engine::GameObject* puzzle = Cur();
    ASSERT_NE(puzzle, main);
    EXPECT_EQ(LevelKindOf(puzzle), "ShadowLevelManager");
    EXPECT_FALSE(main->ActiveSelf());
    EXPECT_EQ(LabelText(), "DAILY");
    // Woken with a counter no tutorial waits for.
    auto* bonus = puzzle->GetComponent<TestBonusLevel>();
    ASSERT_EQ(bonus->rec.enabledWith.size(), 1u);
    EXPECT_EQ(bonus->rec.enabledWith[0], stored::kMaxLevelCounter);

    WinCurrent();
    // The win stores the day and pays, and nothing of the main sequence.
    EXPECT_EQ(Stored("SAVELEVEL"), storedBefore.at("SAVELEVEL"));
    EXPECT_EQ(Stored("SAVEBONUSLEVEL"), storedBefore.at("SAVEBONUSLEVEL"));
    EXPECT_EQ(Stored("STARS"), stars + 30);
    EXPECT_EQ(Stored("dailyWon"), Daily()->Today());
    ASSERT_EQ(WaitForNextControl(), mm->nextButton);
    EXPECT_TRUE(Shown("dailyStreak"));
    EXPECT_EQ(TextOf(Find("dailyStreak/Text")), "Daily puzzle won!");
    GoOn();
    Step();

    // Back on the main level, woken as it was when chosen.
    EXPECT_FALSE(Daily()->Playing());
    EXPECT_EQ(Cur(), main);
    EXPECT_TRUE(main->ActiveSelf());
    EXPECT_FALSE(puzzle->ActiveSelf());
    EXPECT_EQ(mm->levelNumer, 2);
    EXPECT_EQ(mm->bonusLevelNumer, 0);
    EXPECT_EQ(LabelText(), "LEVEL 2");
    std::vector<int> again = mainEnabled;
    again.push_back(1);
    EXPECT_EQ(Line(1)->rec.enabledWith, again);
    EXPECT_FALSE(Shown("dailyStreak"));
    EXPECT_TRUE(Shown("dailyButton/Done"));
    // The publishing SDK heard nothing of the daily puzzle.
    EXPECT_EQ(SdkCalls(), sdkBefore);
    for (const char* key : {"SAVELEVEL", "SAVEBONUSLEVEL", "SAVEVALENTINE", "haveRate", "TUTOR3"})
        EXPECT_EQ(HasStored(key), storedBefore.count(key) != 0) << key;

    // The main sequence goes on where it was: level 2 won, then the rating prompt.
    WinAndGoOn();
    EXPECT_EQ(Stored("SAVELEVEL"), 2);
    EXPECT_TRUE(mm->ratingPanel->ActiveSelf());
}

TEST_F(DailyPuzzleTest, ADayIsPaidOnceEvenAfterARestart) {
    const int32_t day = DayOfKind(kLine);
    BootOn(day);
    OpenDaily();
    WinAndGoOn();
    const int stars = Stored("STARS");
    EXPECT_EQ(stars, 30);  // as a bonus level pays, though it is a line level
    engine::GameObject* main = Cur();
    // Tapped again: a note, no level.
    Click(Control());
    Step();
    EXPECT_EQ(Cur(), main);
    EXPECT_TRUE(Shown("dailyNote"));
    StepSeconds(3);
    EXPECT_FALSE(Shown("dailyNote"));

    RestartOn(day);
    EXPECT_TRUE(Shown("dailyButton/Done"));
    Click(Control());
    Step();
    EXPECT_FALSE(Daily()->Playing());
    EXPECT_EQ(Stored("STARS"), stars);
}

TEST_F(DailyPuzzleTest, AStreakOverThreeDaysThenAGap) {
    const int32_t d = DayOfKind(kLine);
    BootOn(d);
    EXPECT_FALSE(Shown("dailyButton/Streak"));
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE("day " + std::to_string(i));
        if (i > 0) RestartOn(d + i);
        EXPECT_FALSE(Shown("dailyButton/Done"));
        OpenDaily();
        ASSERT_TRUE(Daily()->Playing());
        WinCurrent();
        ASSERT_NE(WaitForNextControl(), nullptr);
        EXPECT_EQ(TextOf(Find("dailyStreak/Text")), i == 0 ? "Daily puzzle won!" : std::to_string(i + 1) + " days in a row");
        GoOn();
        Step();
        EXPECT_EQ(Streak(), std::to_string(i + 1));
        EXPECT_TRUE(Shown("dailyButton/Streak"));
    }
    EXPECT_EQ(Stored("STARS"), 90);
    // The next day the streak still shows; a day later it is gone.
    RestartOn(d + 3);
    EXPECT_TRUE(Shown("dailyButton/Streak"));
    EXPECT_EQ(Streak(), "3");
    RestartOn(d + 4);
    EXPECT_FALSE(Shown("dailyButton/Streak"));
    OpenDaily();
    WinCurrent();
    ASSERT_NE(WaitForNextControl(), nullptr);
    EXPECT_EQ(TextOf(Find("dailyStreak/Text")), "Daily puzzle won!");
    GoOn();
    Step();
    EXPECT_EQ(Streak(), "1");
}

TEST_F(DailyPuzzleTest, AClockSetBackOpensNoDayAlreadyPassed) {
    const int32_t d = DayOfKind(kLine, *daily::ParseDate("2027-05-01"));
    BootOn(d);
    OpenDaily();
    WinAndGoOn();
    RestartOn(d - 3);
    EXPECT_TRUE(Shown("dailyButton/Done"));
    EXPECT_EQ(Streak(), "1");
    Click(Control());
    Step();
    EXPECT_FALSE(Daily()->Playing());
    EXPECT_EQ(Stored("dailyWon"), d);
    EXPECT_EQ(Stored("STARS"), 30);
}

TEST_F(DailyPuzzleTest, AFailedDailyPuzzleIsTriedAgainAndTheControlLeadsBack) {
    BootOn(DayOfKind(kLine));
    engine::GameObject* main = Cur();
    const int sdk = SdkCalls();
    OpenDaily();
    engine::GameObject* puzzle = Cur();
    const std::string puzzleName = puzzle->name;
    FailCurrent();
    ASSERT_TRUE(StepUntil([&] { return mm->restartButton->ActiveInHierarchy(); }));
    // The control waits while the fail screen is up.
    EXPECT_FALSE(Control()->GetComponent<engine::Button>()->interactable);
    StepSeconds(0.2f);
    Click(mm->restartButton);
    StepSeconds(0.2f);
    EXPECT_EQ(Cur(), puzzle);
    EXPECT_EQ(puzzle->GetComponent<TestLineLevel>()->rec.restarts, 1);
    EXPECT_TRUE(Daily()->Playing());
    EXPECT_FALSE(HasStored("dailyWon"));
    // The control, a back arrow while the puzzle is played, leads back with nothing stored.
    EXPECT_TRUE(Control()->GetComponent<engine::Button>()->interactable);
    Click(Control());
    Step();
    EXPECT_FALSE(Daily()->Playing());
    EXPECT_EQ(Cur(), main);
    EXPECT_EQ(LabelText(), "LEVEL 1");
    EXPECT_EQ(SdkCalls(), sdk);
    EXPECT_FALSE(HasStored("dailyWon"));
    EXPECT_FALSE(HasStored("STARS"));

    // Opened once, today's puzzle stays the same level though the main sequence moves on.
    WinAndGoOn();
    ASSERT_EQ(mm->levelNumer, 2);
    RestartOn(Daily()->Today());
    OpenDaily();
    ASSERT_TRUE(Daily()->Playing());
    EXPECT_EQ(Cur()->name, puzzleName);
}

TEST_F(DailyPuzzleTest, TheControlWaitsWhileALevelIsDecided) {
    BootOn(DayOfKind(kLine));
    WinCurrent();  // the main level's win: its screen comes in a second
    Step();
    EXPECT_FALSE(Control()->GetComponent<engine::Button>()->interactable);
    Daily()->Open();
    EXPECT_FALSE(Daily()->Playing());
    GoOn();
    EXPECT_TRUE(Control()->GetComponent<engine::Button>()->interactable);
}

// The control becomes the way back under the finger that opened the puzzle: the second and third
// press of a quick double or triple tap leave the puzzle open; a later press leads back.
TEST_F(DailyPuzzleTest, AQuickDoubleOrTripleTapOpensThePuzzleOnce) {
    BootOn(DayOfKind(kLine));
    engine::GameObject* main = Cur();
    for (int presses : {2, 3}) {
        SCOPED_TRACE(std::to_string(presses) + " presses");
        for (int i = 0; i < presses; ++i) {
            Click(Control());
            StepSeconds(0.1f);
        }
        EXPECT_TRUE(Daily()->Playing());
        EXPECT_NE(Cur(), main);
        StepSeconds(0.5f);
        // Going back is guarded alike, so a double tap on the arrow does not open it again.
        Click(Control());
        Step();
        Click(Control());
        Step();
        EXPECT_FALSE(Daily()->Playing());
        EXPECT_EQ(Cur(), main);
        StepSeconds(0.6f);
    }
}

}  // namespace
