// Start-up and the choice of the level that follows a win, through the real scene.
#include "ProgressionFixture.h"

namespace {

// Serves only as the tolerance for times measured in whole frames.
constexpr float kFrame = 1.f / 60.f;

class LevelChoiceTest : public ProgressionFixture {
protected:
    enum class Offer { Decline, Accept };
    // Plays levels until `last` is reached, as a player who wins every level, closes every
    // rating prompt and answers the bonus offer as told. Returns what was seen: "S" or "B" per
    // level, "R" for a rating prompt, "O" for a bonus offer.
    std::string PlayTo(int last, Offer offer = Offer::Decline) {
        std::string seen;
        // The level numbered `last` is noted but not won, so a test can still look at it, or win
        // it, after the call.
        while (mm->GetFullNumer() <= last) {
            const int level = mm->GetFullNumer();
            if (!seen.empty()) seen += ' ';
            seen += CurIsSimple() ? "S" : "B";
            if (level == last) break;
            WinCurrent();
            GoOn();
            // The rating prompt is dealt with before the offer is looked for, so a win followed by
            // both would be noted as "R O".
            if (Shown(mm->ratingPanel)) {
                seen += " R";
                Click("ratingPanel/Card/Close");
            }
            if (Shown(mm->bonusLevelPanel)) {
                seen += " O";
                if (offer == Offer::Decline) {
                    // The decline button appears only some time after the panel, so it has to be
                    // waited for before the click.
                    StepUntil([&] { return Shown("bonusLevelPanel/NoThanks"); });
                    Click("bonusLevelPanel/NoThanks");
                } else {
                    Click("bonusLevelPanel/Card/Accept");
                    // Pay comes before Close, as for a video watched to its end; the step then
                    // lets the game act on the answer.
                    ads->Pay();
                    ads->Close();
                    Step();
                }
            }
            // A win must advance the number by exactly one. Without this stop, a level that never
            // advances would keep the loop running forever.
            if (mm->GetFullNumer() != level + 1) {
                ADD_FAILURE() << "no level after level " << level;
                break;
            }
        }
        return seen;
    }
};

TEST_F(LevelChoiceTest, FirstFifteenLevelsWithoutVideos) {
    BootTest();
    EXPECT_EQ(PlayTo(15), "S S R S S B S S S S B S S S S B");
    const auto events = SdkEvents();
    // Exactly one start per level rules out both a skipped level and one started twice.
    for (int n = 1; n <= 15; ++n)
        EXPECT_EQ(std::count(events.begin(), events.end(), "LevelStarted " + std::to_string(n)), 1) << n;
}

TEST_F(LevelChoiceTest, BonusOfferAtNineDeclinedGivesASimpleLevel) {
    InstallScriptedAds();
    BootTest();
    SetVideoAvailable(true);
    // With a video available, the offer after level 9 takes the place of the bonus level.
    // Declining makes level 10 a simple one, and the next bonus level is 15.
    EXPECT_EQ(PlayTo(15), "S S R S S B S S S S O S S S S S B");
    EXPECT_TRUE(ads->shows.empty());
}

TEST_F(LevelChoiceTest, BonusOfferAtNineTakenGivesTheBonusLevelThroughTheVideo) {
    InstallScriptedAds();
    // The next level is the sum of both counters plus one: 7 + 1 + 1 = 9.
    store->values["SAVELEVEL"] = 7;
    store->values["SAVEBONUSLEVEL"] = 1;  // level 9 next
    BootTest();
    SetVideoAvailable(true);
    EXPECT_EQ(PlayTo(10, Offer::Accept), "S O B");
    EXPECT_EQ(ads->shows, std::vector<std::string>{"RV_SPECIAL_LEVEL"});
    // Set for a bonus level earned through a video; a bonus level that comes without one leaves it
    // false, as the test for level 19 shows.
    EXPECT_TRUE(mm->isBonusNow);
    EXPECT_EQ(LabelText(), "LEVEL 10");
    EXPECT_EQ(LastSdkEvent(), "LevelStarted 10");
}

TEST_F(LevelChoiceTest, TheOfferCannotBeDeclinedForTwoSeconds) {
    InstallScriptedAds();
    store->values["SAVELEVEL"] = 7;
    store->values["SAVEBONUSLEVEL"] = 1;
    BootTest();
    SetVideoAvailable(true);
    WinCurrent();
    GoOn();
    ASSERT_TRUE(Shown(mm->bonusLevelPanel));
    EXPECT_FALSE(Shown("bonusLevelPanel/NoThanks"));
    EXPECT_TRUE(Shown("bonusLevelPanel/Card/Accept"));
    // The button can only be seen at a frame boundary, hence the margin of one and a half frames
    // around two seconds.
    EXPECT_NEAR(SecondsUntil([&] { return Shown("bonusLevelPanel/NoThanks"); }), 2.f, 1.5f * kFrame);
    EXPECT_FALSE(mm->curLevelObj->ActiveSelf());  // no level while the offer is open
}

TEST_F(LevelChoiceTest, AfterLevelNineteenWithoutAVideoTheBonusLevelFollows) {
    store->values["SAVELEVEL"] = 17;
    store->values["SAVEBONUSLEVEL"] = 1;  // level 19 next
    BootTest();
    ASSERT_EQ(LabelText(), "LEVEL 19");
    // No video is made available here, so level 20 comes as a bonus level with no offer before it.
    EXPECT_EQ(PlayTo(20), "S B");
    EXPECT_FALSE(mm->isBonusNow);
}

TEST_F(LevelChoiceTest, RatingAfterLevelTwoEvenWhenRated) {
    // Already rated, and still the prompt after level 2 comes; the one after level 27 does respect
    // this flag.
    store->values["haveRate"] = 1;
    BootTest();
    EXPECT_EQ(PlayTo(3), "S S R S");
}

TEST_F(LevelChoiceTest, RatingAfterLevelTwentySevenOnlyUntilRated) {
    for (bool rated : {false, true}) {
        SCOPED_TRACE(rated ? "rated" : "not rated");
        // The whole store is replaced, so neither the counters saved by the first pass's win nor
        // its other values reach the second pass. 24 + 2 + 1 = 27.
        store->values = {{"SAVELEVEL", 24}, {"SAVEBONUSLEVEL", 2}};  // level 27 next
        if (rated) store->values["haveRate"] = 1;
        RestartProgram(TestLevelOptions());
        ASSERT_EQ(LabelText(), "LEVEL 27");
        EXPECT_EQ(PlayTo(28), rated ? "S S" : "S R S");
    }
}

// Start-up from stored counters: (stored, startLevel) -> (container, child, label).
struct StartCase {
    const char* name;
    std::map<std::string, int> stored;
    // 0 leaves the choice to the stored counters; another value overrides them, as in the case
    // with 30 stored and level 3 started.
    int startLevel;
    const char* container;
    int child;
    const char* label;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

class StartUp : public ProgressionFixture, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartUp, ChoosesTheLevelFromTheStoredCounters) {
    const StartCase& c = GetParam();
    store->values = c.stored;
    BootTest(12, {"ShadowLevelManager", "MemoLevelManager"}, c.startLevel);
    ASSERT_NE(Cur(), nullptr);
    EXPECT_EQ(Cur()->Parent()->name, c.container);
    EXPECT_EQ(Cur()->SiblingIndex(), c.child);
    EXPECT_EQ(LabelText(), c.label);
    EXPECT_FALSE(Shown(mm->bonusLevelPanel));
    EXPECT_FALSE(Shown(mm->ratingPanel));
}

// There are twelve simple objects and two bonus ones. "Wraps" has 12 simple levels won, so child
// 12 % 12 = 0 is played as level 12 + 1 + 1 = 14. "NoOfferAtStart" lands on level 10, a bonus
// place, yet starts a simple level with no panel open. In "Seasonal" the third counter adds to the
// number, 2 + 1 + 1 = 4, but does not move the child, which stays 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartUp,
    ::testing::Values(StartCase{"Fresh", {}, 0, "levels", 0, "LEVEL 1"},
                      StartCase{"BonusAtFive", {{"SAVELEVEL", 3}, {"SAVEBONUSLEVEL", 1}}, 0, "bonusLevels", 1, "LEVEL 5"},
                      StartCase{"NoOfferAtStart", {{"SAVELEVEL", 8}, {"SAVEBONUSLEVEL", 1}}, 0, "levels", 8, "LEVEL 10"},
                      StartCase{"Wraps", {{"SAVELEVEL", 12}, {"SAVEBONUSLEVEL", 1}}, 0, "levels", 0, "LEVEL 14"},
                      StartCase{"StartLevel", {{"SAVELEVEL", 30}}, 3, "levels", 2, "LEVEL 3"},
                      StartCase{"Seasonal", {{"SAVELEVEL", 2}, {"SAVEVALENTINE", 1}}, 0, "levels", 2, "LEVEL 4"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelChoiceTest, CountersStoredOnWinsOnlyAndKeptAcrossARestartOfTheProgram) {
    BootTest();
    WinCurrent();
    GoOn();
    WinCurrent();
    GoOn();
    // The second win brings the rating prompt, and level 3 starts only once it is closed.
    Click("ratingPanel/Card/Close");
    ASSERT_EQ(LabelText(), "LEVEL 3");
    EXPECT_EQ(Stored("SAVELEVEL"), 2);
    EXPECT_EQ(Stored("STARS"), 20);
    EXPECT_EQ(Stored("perCurStatus"), 20);
    // Level 3 fails and is restarted; nothing more is stored.
    const auto afterWins = store->values;
    FailCurrent();
    ASSERT_TRUE(StepUntil([&] { return Shown(mm->restartButton); }));
    Click(mm->restartButton);
    Step();
    // The whole map is compared, so a fail or restart that wrote any key at all would show.
    EXPECT_EQ(store->values, afterWins);

    // The next run starts level 3 again, with the stars and status of the last win.
    RestartProgram(TestLevelOptions());
    EXPECT_EQ(LabelText(), "LEVEL 3");
    EXPECT_EQ(Cur(), mm->levels->GetChild(2));
    // One entry only: the object was enabled once since the restart, with the two simple levels
    // won before it.
    EXPECT_EQ(Line(2)->rec.enabledWith, std::vector<int>{2});
    EXPECT_EQ(TextOf(Find("Stars")), "20");
    WinCurrent();
    EXPECT_EQ(Stored("SAVELEVEL"), 3);
    EXPECT_EQ(Stored("STARS"), 30);
}

// A won bonus level is stored as such: the next run goes on after it, not into it again.
TEST_F(LevelChoiceTest, AWonBonusLevelIsNotPlayedAgainAfterARestartOfTheProgram) {
    store->values = {{"SAVELEVEL", 3}, {"SAVEBONUSLEVEL", 1}};
    BootTest();
    ASSERT_EQ(LabelText(), "LEVEL 5");
    ASSERT_EQ(Cur()->Parent(), mm->bonusLevels);
    WinCurrent();
    EXPECT_EQ(Stored("SAVEBONUSLEVEL"), 2);
    EXPECT_EQ(Stored("SAVELEVEL"), 3);

    RestartProgram(TestLevelOptions());
    EXPECT_EQ(LabelText(), "LEVEL 6");
    EXPECT_EQ(Cur()->Parent(), mm->levels);
    EXPECT_EQ(Cur(), mm->levels->GetChild(3));
}

TEST_F(LevelChoiceTest, EveryKindSeesItsOwnCounterBeforeTheIncrease) {
    BootTest(3, {"ShadowLevelManager"});
    // Level 16 is included because it is the thirteenth simple level: 16 less the bonus levels 5,
    // 10 and 15. It gives object 0 its last entry, 12.
    PlayTo(16);
    // 13 simple levels over 3 objects: object 0 plays levels 1, 4, 7, 10 and 13 of its kind.
    EXPECT_EQ(Line(0)->rec.enabledWith, (std::vector<int>{0, 3, 6, 9, 12}));
    // Levels 5, 10 and 15 on the one bonus object.
    EXPECT_EQ(Bonus(0)->rec.enabledWith, (std::vector<int>{0, 1, 2}));
}

}  // namespace
