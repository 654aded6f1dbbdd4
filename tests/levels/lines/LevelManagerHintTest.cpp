// Hints of the line-joining level: the hint control's rule, the pair chosen (lowest unjoined
// sprite index, f-s first), its end when that pair is joined, and an open hint across a restart.
#include <string>
#include <vector>

#include "levels/lines/LinesFixture.h"

namespace {

// A join between the pictures of two columns that show the given sprite indexes.
struct J {
    char ca;
    int ka;
    char cb;
    int kb;
};

struct PickCase {
    const char* name;
    int columns;
    std::vector<J> before;
    J hinted;  // the pair expected, by sprite index
};

void PrintTo(const PickCase& c, std::ostream* os) { *os << c.name; }

class HintPick : public LinesFixture, public ::testing::WithParamInterface<PickCase> {};

TEST_P(HintPick, LowestUnjoinedPair) {
    const PickCase& tc = GetParam();
    world.settings().Set("TUTOR3", 2);
    Build({Level(3, tc.columns)});
    VideoScript::_instance->isRevardedAvailable = true;
    for (const J& j : tc.before) Join(Showing(j.ca, j.ka), Showing(j.cb, j.kb));
    LevelManager* lm = Lm();
    ASSERT_FALSE(lm->ended);
    Step();
    ASSERT_TRUE(hintButton->ActiveSelf());
    lm->TakeHint();
    GameObject* a = Showing(tc.hinted.ca, tc.hinted.ka);
    GameObject* b = Showing(tc.hinted.cb, tc.hinted.kb);
    EXPECT_TRUE(lm->hintIn);
    EXPECT_EQ(lm->hintO1, a);
    EXPECT_EQ(lm->hintO2, b);
    ExpectTiledStripBetween(lm->hintLine, a, b);
    EXPECT_TRUE(finger->ActiveSelf());
    ExpectPointerOn(a, b);
    EXPECT_FALSE(hintButton->ActiveSelf());
    Step();
    EXPECT_FALSE(hintButton->ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, HintPick,
    ::testing::Values(PickCase{"NothingJoined", 2, {}, {'f', 0, 's', 0}},
                      PickCase{"FirstJoinedSecondNotEvenWithAWrongLine", 2, {{'f', 0, 's', 0}, {'f', 2, 's', 1}},
                               {'f', 1, 's', 1}},
                      PickCase{"OnlyAWrongLineOnTheHintedPicture", 2, {{'f', 0, 's', 1}}, {'f', 0, 's', 0}},
                      PickCase{"ThreeColumnsWithEveryFsPairJoined", 3,
                               {{'f', 0, 's', 0}, {'f', 1, 's', 1}, {'f', 2, 's', 2}}, {'s', 0, 't', 0}},
                      PickCase{"ThreeColumnsSecondStPair", 3,
                               {{'f', 0, 's', 0}, {'f', 1, 's', 1}, {'f', 2, 's', 2}, {'s', 0, 't', 0}},
                               {'s', 1, 't', 1}}),
    [](const auto& info) { return std::string(info.param.name); });

// A wrong line from the hinted f picture keeps the hint open; joining the hinted pair replaces
// the wrong line and closes the hint: pointer hidden, hint line removed, control back.
TEST_F(LinesFixture, HintClosesOnlyWhenItsPairIsJoined) {
    Build({Level(4, 2)});
    VideoScript::_instance->isRevardedAvailable = true;
    LevelManager* lm = Lm();
    lm->TakeHint();
    GameObject* f = Showing('f', 0);
    GameObject* s = Showing('s', 0);
    Join(f, Showing('s', 1));
    EXPECT_TRUE(lm->hintIn);
    EXPECT_TRUE(lm->hintLine);
    EXPECT_TRUE(finger->ActiveSelf());
    EXPECT_FALSE(hintButton->ActiveSelf());
    // Drawn from the middle picture, the other way round.
    Press(At(s));
    MoveTo(At(f));
    Release(At(f));
    EXPECT_EQ(LinePairs(), (std::set<std::string>{f->name + "-" + s->name}));
    EXPECT_FALSE(lm->hintIn);
    EXPECT_FALSE(lm->hintLine);
    EXPECT_FALSE(finger->ActiveSelf());
    Step();  // the control's rule runs before the hint is closed in a frame
    EXPECT_TRUE(hintButton->ActiveSelf());
}

enum class Situation { Playing, NoVideo, FirstLevelTutorial, ThreeColumnTutorialLines, ThreeColumnTutorialDone, Failed, HintOpen };

struct ButtonCase {
    const char* name;
    Situation situation;
    bool shown;
};

void PrintTo(const ButtonCase& c, std::ostream* os) { *os << c.name; }

class HintButton : public LinesFixture, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(HintButton, ShownOnlyWhileAHintCanHelp) {
    const ButtonCase& tc = GetParam();
    const bool threeColumns =
        tc.situation == Situation::ThreeColumnTutorialLines || tc.situation == Situation::ThreeColumnTutorialDone;
    Build({Level(3, threeColumns ? 3 : 2)}, tc.situation == Situation::FirstLevelTutorial ? 0 : 1);
    VideoScript::_instance->isRevardedAvailable = tc.situation != Situation::NoVideo;
    LevelManager* lm = Lm();
    switch (tc.situation) {
        case Situation::ThreeColumnTutorialDone:
            Join(Showing('f', 0), Showing('s', 0));
            Join(Showing('s', 0), Showing('t', 0));
            ASSERT_TRUE(lm->tutor3On);
            break;
        case Situation::Failed:
            for (int k = 0; k < 3; ++k) Join(Showing('f', k), Showing('s', (k + 1) % 3));
            ASSERT_TRUE(lm->ended);
            break;
        case Situation::HintOpen: lm->TakeHint(); break;
        default: break;
    }
    Step(2);
    EXPECT_EQ(hintButton->ActiveSelf(), tc.shown);
}

INSTANTIATE_TEST_SUITE_P(Rule, HintButton,
                         ::testing::Values(ButtonCase{"Playing", Situation::Playing, true},
                                           ButtonCase{"NoVideo", Situation::NoVideo, false},
                                           ButtonCase{"FirstLevelTutorial", Situation::FirstLevelTutorial, false},
                                           ButtonCase{"ThreeColumnTutorialLines", Situation::ThreeColumnTutorialLines,
                                                      false},
                                           ButtonCase{"ThreeColumnTutorialDone", Situation::ThreeColumnTutorialDone,
                                                      true},
                                           ButtonCase{"Failed", Situation::Failed, false},
                                           ButtonCase{"HintOpen", Situation::HintOpen, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A hint still open when the level fails is aimed again at the new deal on restart: it shows
// the pair of sprite 0 of the new deal (line and pointer), and joining that pair closes it.
TEST_F(LinesFixture, RestartReaimsAnOpenHint) {
    Build({Level(3, 2)});
    VideoScript::_instance->isRevardedAvailable = true;
    LevelManager* lm = Lm();
    // Seeds differ until the new deal moves the pair of sprite 0 away from the hinted places.
    bool moved = false;
    for (int attempt = 0; attempt < 20 && !moved; ++attempt) {
        lm->TakeHint();
        const std::string o1 = lm->hintO1->name, o2 = lm->hintO2->name;
        const engine::ObjRef oldLine = lm->hintLine;
        for (int k = 0; k < 3; ++k) Join(Showing('f', k), Showing('s', (k + 1) % 3));
        ASSERT_TRUE(lm->ended);
        ASSERT_TRUE(lm->hintIn);
        mm->Restart();
        ASSERT_TRUE(StepUntilRestarted(lm));
        GameObject* f = Showing('f', 0);
        GameObject* s = Showing('s', 0);
        EXPECT_TRUE(lm->hintIn);
        EXPECT_EQ(lm->hintO1, f);
        EXPECT_EQ(lm->hintO2, s);
        EXPECT_FALSE(oldLine) << "the hint line of the old deal is still drawn";
        ExpectTiledStripBetween(lm->hintLine, f, s);
        EXPECT_TRUE(finger->ActiveSelf());
        ExpectPointerOn(f, s);
        EXPECT_FALSE(hintButton->ActiveSelf());
        moved = o1 != f->name || o2 != s->name;
        Join(f, s);
        EXPECT_FALSE(lm->hintIn);
        EXPECT_FALSE(finger->ActiveSelf());
        // Finish the level wrongly again for the next attempt, or stop.
        if (!moved) {
            Join(Showing('f', 1), Showing('s', 2));
            Join(Showing('f', 2), Showing('s', 1));
            ASSERT_TRUE(lm->ended);
            mm->Restart();
            ASSERT_TRUE(StepUntilRestarted(lm));
        }
    }
    EXPECT_TRUE(moved) << "no restart moved the hinted pair";
}

}  // namespace
