// Drawing and joining lines: drag and tap joins, what a new join replaces, the rubber band, and
// the field model's invariants under random play.
#include <set>
#include <string>
#include <vector>

#include "levels/lines/LinesFixture.h"

namespace {

struct InputCase {
    const char* name;
    int columns;              // 5 rows each, so a few lines never complete the level
    const char* script;       // see LinesFixture::Play
    std::set<std::string> lines;
    std::set<std::string> highlighted;
    const char* selection;    // "" for none
    bool rubberBand;
    int withLine;
};

void PrintTo(const InputCase& c, std::ostream* os) { *os << c.name; }

class InputRules : public LinesFixture, public ::testing::WithParamInterface<InputCase> {};

TEST_P(InputRules, EndState) {
    const InputCase& tc = GetParam();
    world.settings().Set("TUTOR3", 2);  // no three-column tutorial lines in the way
    Build({Level(5, tc.columns)});
    Play(tc.script);
    const LevelManager* lm = Lm();
    EXPECT_EQ(LinePairs(), tc.lines);
    EXPECT_EQ(Highlighted(), tc.highlighted);
    EXPECT_EQ(lm->currentSmile1 ? lm->currentSmile1->name : "", tc.selection);
    EXPECT_EQ(static_cast<bool>(lm->currentLine), tc.rubberBand);
    EXPECT_EQ(lm->withLine, tc.withLine);
    // Only the committed lines and the rubber band are drawn.
    EXPECT_EQ(LiveStrips(), static_cast<int>(tc.lines.size()) + (tc.rubberBand ? 1 : 0));
    ExpectInvariants();
}

INSTANTIATE_TEST_SUITE_P(
    Lines, InputRules,
    ::testing::Values(
        InputCase{"DragJoinsOnPassingOverAMiddlePicture", 2, "Pf0 Ms1 M* R*", {"f0-s1"}, {"f0", "s1"}, "", false, 1},
        InputCase{"DragFromAMiddlePictureToColumnF", 2, "Ps1 Mf3 Rf3", {"f3-s1"}, {"f3", "s1"}, "", false, 1},
        InputCase{"DragOverItsOwnColumnOrStartDoesNothing", 2, "Pf0 Mf1 Mf0 Mf1 R*", {}, {"f0"}, "f0", false, 0},
        InputCase{"DragFromAPictureWithALineRemovesItAtOnce", 2, "Pf0 Ms1 R* Pf0", {}, {"f0"}, "f0", true, 0},
        InputCase{"ReachingAJoinedMiddlePictureReplacesItsLine", 2, "Pf0 Ms1 R* Pf1 Ms1 R*", {"f1-s1"},
                  {"f1", "s1"}, "", false, 1},
        InputCase{"LettingGoOverEmptySpaceKeepsTheSelection", 2, "Pf0 M* R*", {}, {"f0"}, "f0", false, 0},
        InputCase{"PressOnAJoinablePictureMakesItPending", 2, "Pf0 M* R* Ps2", {}, {"f0", "s2"}, "f0", false, 0},
        InputCase{"ThenLiftingOverItJoinsByTapping", 2, "Pf0 M* R* Ps2 Rs2", {"f0-s2"}, {"f0", "s2"}, "", false, 2},
        InputCase{"TapInTheSameColumnMovesTheSelection", 2, "Tf0 Tf2", {}, {"f2"}, "f2", false, 0},
        InputCase{"TapThenTapJoins", 2, "Tf0 Ts3", {"f0-s3"}, {"f0", "s3"}, "", false, 2},
        InputCase{"SlidingOffThePendingPictureDragsFromIt", 2, "Tf0 Ps3 M*", {}, {"s3"}, "s3", true, 0},
        InputCase{"TapJoinOverAnotherPictureThanThePendingOne", 2, "Tf0 Ps3 Ms4 Rs4", {"f0-s4"}, {"f0", "s3", "s4"},
                  "", false, 2},
        InputCase{"ThreeColumnsDragGoesOnFromTheMiddle", 3, "Pf2 Ms0", {"f2-s0"}, {"f2", "s0"}, "s0", true, 1},
        InputCase{"ThreeColumnsOneDragJoinsThreePictures", 3, "Pf2 Ms0 Mt4 R*", {"f2-s0", "s0-t4"},
                  {"f2", "s0", "t4"}, "", false, 1},
        InputCase{"ThreeColumnsLettingGoInTheMiddleDropsTheSelection", 3, "Pf2 Ms0 M* R*", {"f2-s0"}, {"f2", "s0"}, "",
                  false, 0},
        InputCase{"ThreeColumnsMiddleWithOneLineKeepsIt", 3, "Pf2 Ms0 M* R* Ps0 Mt1 R*", {"f2-s0", "s0-t1"},
                  {"f2", "s0", "t1"}, "", false, 1},
        InputCase{"ThreeColumnsMiddleWithBothLinesLosesBoth", 3, "Pf2 Ms0 Mt4 R* Ps0", {}, {"s0"}, "s0", true, 0},
        InputCase{"ThreeColumnsMiddleReplacesOnlyTheSideItJoins", 3, "Pf2 Ms0 Mt4 R* Pf1 Ms0 R*",
                  {"f1-s0", "s0-t4"}, {"f1", "s0", "t4"}, "", false, 1},
        InputCase{"ThreeColumnsColumnFToTIsNoJoin", 3, "Ps1 Mt1 R* Pf1 Mt1 R*", {"s1-t1"}, {"f1", "s1", "t1"}, "f1",
                  false, 0},
        InputCase{"TapContinuationKeepsItsBandUntilTheNextMove", 3, "Tf0 Ts0", {"f0-s0"}, {"f0", "s0"}, "s0", true,
                  2},
        InputCase{"AfterATapContinuationATouchOnTheJoinedSideStartsAfresh", 3, "Tf0 Ts0 P* R* Pf1", {"f0-s0"},
                  {"f0", "s0", "f1"}, "f1", true, 0}),
    [](const ::testing::TestParamInfo<InputCase>& info) { return std::string(info.param.name); });

// A drag that starts on a picture with a line takes that line away in the press frame, and the
// far end's highlight goes off with it.
TEST_F(LinesFixture, StartingADragRemovesTheOldLineAtOnce) {
    Build({Level(5, 2)});
    Play("Pf0 Ms1 R*");
    const engine::ObjRef old = Lm()->lines.at(0);
    Press(At("f0"));
    EXPECT_TRUE(Lm()->lines.empty());
    EXPECT_FALSE(Pic("s1")->GetChild(0)->ActiveSelf());
    EXPECT_TRUE(old.Get() == nullptr || old->IsDestroyPending());
    Step();
    EXPECT_FALSE(old);
}

// The rubber band follows the pointer from the selection and is 0.08 wide; committed lines are
// inset 0.6 from both picture centres, drawing green, on "OnTop" at order -2.
TEST_F(LinesFixture, StripsFollowThePointerAndSitBetweenThePictures) {
    Build({Level(5, 2)});
    Play("Pf2 M*");
    auto* band = Strip(Lm()->currentLine);
    ASSERT_NE(band, nullptr);
    const engine::Vector3 f2 = Pic("f2")->Position();
    EXPECT_EQ(band->positions.at(0), engine::Vector3(f2.x, f2.y, 0));
    EXPECT_NEAR(band->positions.at(1).x, kEmpty.x, 1e-3);
    EXPECT_NEAR(band->positions.at(1).y, kEmpty.y, 1e-3);
    EXPECT_FLOAT_EQ(band->widthMultiplier * band->startWidth, 0.08f);
    EXPECT_EQ(band->material, mm->LineMaterial);
    Play("Ms4 R*");
    ASSERT_EQ(Lm()->lines.size(), 1u);
    auto* line = Strip(Lm()->lines[0]);
    const engine::Vector3 s4 = Pic("s4")->Position();
    EXPECT_EQ(line->positions.at(0), engine::Vector3(f2.x + 0.6f, f2.y, 0));
    EXPECT_EQ(line->positions.at(1), engine::Vector3(s4.x - 0.6f, s4.y, 0));
    EXPECT_FLOAT_EQ(line->startWidth, 0.08f);
    EXPECT_FLOAT_EQ(line->endWidth, 0.08f);
    EXPECT_EQ(line->startColor, LevelManager::kDrawGreen);
    EXPECT_EQ(line->endColor, LevelManager::kDrawGreen);
    EXPECT_EQ(line->sortingLayer, "OnTop");
    EXPECT_EQ(line->sortingOrder, -2);
    EXPECT_GT(world.SortingLayerIndex("OnTop"), 0);
    EXPECT_EQ(line->material, mm->LineMaterial);
    // The picture reached pulses up and back to exactly 1, with a light haptic tap.
    EXPECT_GE(world.services().haptics.lightImpacts, 2);
    StepSeconds(0.2f);
    EXPECT_GT(Pic("s4")->LocalScale().x, 1.05f);
    StepSeconds(0.4f);
    EXPECT_EQ(Pic("s4")->LocalScale(), engine::Vector3(1, 1, 1));
}

// Random presses, moves and releases over pictures and empty space: after every frame the
// committed lines, their pictures and the four sets agree, no picture has more lines than its
// column allows, and no strip is left behind. A decided level is restarted and play goes on.
TEST_F(LinesFixture, RandomPlayKeepsTheFieldModel) {
    Build({Level(4, 2), Level(3, 3)});
    for (int columns : {2, 3}) {
        SCOPED_TRACE(columns);
        mm->curLevelObj->SetActive(false);
        mm->curLevelObj = mm->levels->GetChild(columns - 2);
        mm->curLevelObj->SetActive(true);
        engine::Random rnd(99u + static_cast<unsigned>(columns));
        std::vector<std::string> targets{"*"};
        for (GameObject* p : Lm()->currentField->Children()) targets.push_back(p->name);
        int decided = 0;
        bool held = false;
        auto checkFrame = [&](int frame) {
            ExpectInvariants();
            const LevelManager* lm = Lm();
            const int extra = (lm->currentLine ? 1 : 0) + (lm->tutorLine1 ? 1 : 0) + (lm->tutorLine2 ? 1 : 0) +
                              (lm->hintLine ? 1 : 0);
            EXPECT_LE(LiveStrips(), static_cast<int>(lm->lines.size()) + extra);
            return !::testing::Test::HasFailure() || (ADD_FAILURE() << "after frame " << frame, false);
        };
        auto pick = [&] { return targets[static_cast<size_t>(rnd.Range(0, static_cast<int>(targets.size())))]; };
        for (int frame = 0; frame < 6000; ++frame) {
            const std::string t = pick();
            const int action = rnd.Range(0, 10);
            if (!held && action < 3) {
                // A whole gesture from one picture to another; half of them aim at two pictures
                // that still lack a line on that side, so levels get completed too.
                std::string from = t, to = pick();
                if (rnd.Range(0, 2) == 0) {
                    std::vector<std::pair<std::string, std::string>> open;
                    const LevelManager* lm = Lm();
                    for (GameObject* a : lm->currentField->Children())
                        for (GameObject* b : lm->currentField->Children()) {
                            const char ca = a->name[0], cb = b->name[0];
                            if (ca == 's' || cb != 's') continue;
                            const bool aFree = !(ca == 'f' ? lm->markedF : lm->markedT).count(a->name);
                            const bool bFree = !lm->markedS.count(b->name + ca);
                            if (aFree && bFree) open.push_back({a->name, b->name});
                        }
                    if (!open.empty()) {
                        auto pr = open[static_cast<size_t>(rnd.Range(0, static_cast<int>(open.size())))];
                        from = pr.first;
                        to = pr.second;
                    }
                }
                Press(At(from));
                if (!checkFrame(frame)) return;
                MoveTo(At(to));
                if (!checkFrame(frame)) return;
                Release(At(pick()));
            } else if (!held && action < 6) {
                Press(At(t));
                held = true;
            } else if (held && action < 3) {
                Release(At(t));
                held = false;
            } else if (held) {
                MoveTo(At(t));
            } else {
                Step();
            }
            if (!checkFrame(frame)) return;
            if (Lm()->ended) {
                ++decided;
                if (held) Release(At("*"));
                held = false;
                Lm()->Restart();
            }
        }
        if (held) Release(At("*"));
        EXPECT_GT(decided, 0) << "random play never completed a level";
    }
}

}  // namespace
