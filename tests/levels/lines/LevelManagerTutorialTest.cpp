// The two tutorials of the line-joining level: which starts when, the first-level tutorial
// walking through the pairs in sprite order, the three-column tutorial and its stored count.
#include <string>

#include "levels/lines/LinesFixture.h"

namespace {

struct StartCase {
    const char* name;
    int columns;
    int savedLevel;
    int tutor3;  // -1: key absent
    bool tutorOn, tutor3On;
};

void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

class TutorialStart : public LinesFixture, public ::testing::WithParamInterface<StartCase> {};

TEST_P(TutorialStart, WhichTutorialsStart) {
    const StartCase& tc = GetParam();
    if (tc.tutor3 >= 0) world.settings().Set("TUTOR3", tc.tutor3);
    Build({Level(3, tc.columns)}, tc.savedLevel);
    const LevelManager* lm = Lm();
    EXPECT_EQ(lm->tutorOn, tc.tutorOn);
    EXPECT_EQ(lm->tutor3On, tc.tutor3On);
    EXPECT_EQ(static_cast<bool>(lm->tutorLine1), tc.tutorOn || tc.tutor3On);
    EXPECT_EQ(static_cast<bool>(lm->tutorLine2), tc.tutor3On);
    EXPECT_EQ(finger->ActiveSelf(), tc.tutorOn || tc.tutor3On);
    if (lm->tutorLine1) ExpectTiledStripBetween(lm->tutorLine1, Showing('f', 0), Showing('s', 0));
    if (lm->tutorLine2) ExpectTiledStripBetween(lm->tutorLine2, Showing('s', 0), Showing('t', 0));
}

INSTANTIATE_TEST_SUITE_P(
    Levels, TutorialStart,
    ::testing::Values(StartCase{"FirstLevelTwoColumns", 2, 0, -1, true, false},
                      StartCase{"LaterLevelTwoColumns", 2, 3, -1, false, false},
                      StartCase{"TwoColumnsNeverRunTheThreeColumnTutorial", 2, 3, 0, false, false},
                      StartCase{"FirstLevelThreeColumnsRunsBoth", 3, 0, -1, true, true},
                      StartCase{"ThreeColumnsOnceWon", 3, 4, 1, false, true},
                      StartCase{"ThreeColumnsTwiceWon", 3, 4, 2, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The first simple level shows the pair of sprite 0; a wrong join leaves the tutorial where it
// is; the right join takes line and pointer away and one frame later the next pair is shown.
TEST_F(LinesFixture, FirstLevelTutorialWalksThroughThePairs) {
    Build({Level(3, 2)}, 0);
    VideoScript::_instance->isRevardedAvailable = true;
    LevelManager* lm = Lm();
    ExpectTiledStripBetween(lm->tutorLine1, Showing('f', 0), Showing('s', 0));
    EXPECT_TRUE(finger->ActiveSelf());
    ExpectPointerOn(Showing('f', 0), Showing('s', 0));
    Step();
    EXPECT_FALSE(hintButton->ActiveSelf()) << "no hint during the first-level tutorial";

    const engine::ObjRef first = lm->tutorLine1;
    Join(Showing('f', 1), Showing('s', 2));
    EXPECT_EQ(lm->tutorLine1, first) << "a wrong join moved the tutorial";
    EXPECT_TRUE(first);

    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        ExpectTiledStripBetween(lm->tutorLine1, Showing('f', k), Showing('s', k));
        EXPECT_TRUE(finger->ActiveSelf());
        ExpectPointerOn(Showing('f', k), Showing('s', k));
        Press(At(Showing('f', k)));
        MoveTo(At(Showing('s', k)));  // the join
        EXPECT_FALSE(lm->tutorLine1);
        EXPECT_FALSE(finger->ActiveSelf());
        if (k == 2) break;
        Release(At(Showing('s', k)));  // one frame later
    }
    EXPECT_TRUE(lm->ended);
    EXPECT_FALSE(lm->tutorOn);
    EXPECT_TRUE(mm->IsInvoking("WinEffects"));
    Step(3);
    EXPECT_FALSE(lm->tutorLine1);
}

// Both tutorial lines at the start with the pointer on f-middle; joining middle-t first takes
// the second line and the pointer away, and the pointer comes back on f-middle; with both joins
// made nothing is shown; breaking a tutorial join brings its line back.
TEST_F(LinesFixture, ThreeColumnTutorialFollowsTheJoins) {
    Build({Level(4, 3)});
    LevelManager* lm = Lm();
    GameObject* f = Showing('f', 0);
    GameObject* s = Showing('s', 0);
    GameObject* t = Showing('t', 0);
    ASSERT_TRUE(lm->tutor3On);
    ExpectTiledStripBetween(lm->tutorLine1, f, s);
    ExpectTiledStripBetween(lm->tutorLine2, s, t);
    EXPECT_EQ(FingerGo::_instance->f, 1);
    ExpectPointerOn(f, s);

    Press(At(s));
    MoveTo(At(t));
    EXPECT_FALSE(lm->tutorLine2);
    EXPECT_FALSE(finger->ActiveSelf());
    Release(At(t));
    EXPECT_TRUE(finger->ActiveSelf());
    EXPECT_EQ(FingerGo::_instance->f, 1);
    ExpectPointerOn(f, s);
    EXPECT_TRUE(lm->tutorLine1);

    Join(f, s);
    EXPECT_FALSE(lm->tutorLine1);
    EXPECT_FALSE(lm->tutorLine2);
    Step(3);
    EXPECT_FALSE(finger->ActiveSelf());
    EXPECT_FALSE(lm->tutorLine1);
    EXPECT_FALSE(lm->tutorLine2);

    // A new line from the middle picture of another row to f's partner breaks the first join.
    Join(Showing('f', 1), s);
    Step();
    ExpectTiledStripBetween(lm->tutorLine1, f, s);
    EXPECT_TRUE(finger->ActiveSelf());
    EXPECT_FALSE(lm->tutorLine2);
}

// "TUTOR3" = 1 and a three-column level won with the tutorial: the key becomes 2 and another
// three-column level object shows no tutorial, but the one that ran it runs it again.
TEST_F(LinesFixture, ThreeColumnTutorialEndsAfterTwoWinsButStaysOnItsLevelObject) {
    world.settings().Set("TUTOR3", 1);
    Build({Level(3, 3), Level(3, 3)}, 2);  // child 0 with levelNumer 2
    GameObject* first = mm->curLevelObj;
    LevelManager* lm = Lm();
    ASSERT_TRUE(lm->tutor3On);
    for (int k = 0; k < 3; ++k) Join(Showing('f', k), Showing('s', k));
    for (int k = 0; k < 3; ++k) Join(Showing('s', k), Showing('t', k));
    ASSERT_TRUE(lm->ended);
    EXPECT_EQ(world.settings().Get("TUTOR3"), 2);

    first->SetActive(false);
    mm->curLevelObj = mm->levels->GetChild(1);
    mm->curLevelObj->SetActive(true);
    EXPECT_FALSE(Lm()->tutor3On);
    EXPECT_FALSE(Lm()->tutorLine1);
    EXPECT_FALSE(Lm()->tutorLine2);

    mm->curLevelObj->SetActive(false);
    Step();
    mm->curLevelObj = first;
    first->SetActive(true);
    EXPECT_TRUE(Lm()->tutor3On);
    EXPECT_TRUE(Lm()->tutorLine1);
    EXPECT_TRUE(Lm()->tutorLine2);
}

// A level failed with a tutorial running shows its red lines without the tutorial's dashed line
// and pointer, for as long as the fail screen stays; the restart shows the tutorial again as on
// a fresh start, on the new deal.
struct FailCase {
    const char* name;
    int columns;
    int savedLevel;
    bool tutorOn, tutor3On;
};

void PrintTo(const FailCase& c, std::ostream* os) { *os << c.name; }

class TutorialAfterFail : public LinesFixture, public ::testing::WithParamInterface<FailCase> {};

TEST_P(TutorialAfterFail, GoesWithTheFailAndComesBackWithTheRestart) {
    const FailCase& tc = GetParam();
    Build({Level(3, tc.columns)}, tc.savedLevel);
    LevelManager* lm = Lm();
    ASSERT_EQ(lm->tutorOn, tc.tutorOn);
    ASSERT_EQ(lm->tutor3On, tc.tutor3On);
    // Every join off by one row, so no tutorial pair is ever joined.
    for (int k = 0; k < 3; ++k) Join(Showing('f', k), Showing('s', (k + 1) % 3));
    if (tc.columns == 3)
        for (int k = 0; k < 3; ++k) Join(Showing('s', k), Showing('t', (k + 1) % 3));
    ASSERT_TRUE(lm->ended);
    ASSERT_TRUE(mm->IsInvoking("FailEffect"));
    for (int frame = 0; frame < 80; ++frame) {
        Step();
        ASSERT_FALSE(lm->tutorLine1) << "frame " << frame;
        ASSERT_FALSE(lm->tutorLine2) << "frame " << frame;
        ASSERT_FALSE(finger->ActiveSelf()) << "frame " << frame;
    }
    EXPECT_EQ(LiveStrips(), tc.columns == 3 ? 6 : 3) << "only the judged lines stay";

    mm->Restart();
    ASSERT_TRUE(StepUntilRestarted(lm));
    Step();
    EXPECT_EQ(lm->tutorOn, tc.tutorOn);
    EXPECT_EQ(lm->tutor3On, tc.tutor3On);
    EXPECT_TRUE(finger->ActiveSelf());
    ExpectTiledStripBetween(lm->tutorLine1, Showing('f', 0), Showing('s', 0));
    ExpectPointerOn(Showing('f', 0), Showing('s', 0));
    EXPECT_EQ(static_cast<bool>(lm->tutorLine2), tc.tutor3On);
    if (tc.tutor3On) ExpectTiledStripBetween(lm->tutorLine2, Showing('s', 0), Showing('t', 0));
}

INSTANTIATE_TEST_SUITE_P(Levels, TutorialAfterFail,
                         ::testing::Values(FailCase{"FirstLevel", 2, 0, true, false},
                                           FailCase{"ThreeColumns", 3, 4, false, true},
                                           FailCase{"FirstLevelThreeColumns", 3, 0, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
