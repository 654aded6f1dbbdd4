/*
 * Plays the two-answer picture puzzle through simulated taps and checks the marks on the pieces,
 * the win or fail outcome, the star total and the tutorial pointer. The fixture builds the scene,
 * then each test shows a level at a chosen bonus counter, taps pieces and steps time until the
 * outcome appears. The two sample levels share one field of pieces, so a level is disabled before
 * the next one is shown. Outcome panels and the pointer also live in that shared scene, which is
 * why loops hide them by hand between passes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "levels/tap/ConstructorLevelManager.h"
#include "levels/tap/TapFixture.h"

using namespace engine;

namespace {
class ConstructorLevelTest : public TapFixture {
protected:
    void SetUp() override {
        // Build has to come first: Level and Field search containers that hang off main, which is
        // null until then.
        Build();
        level = Level("Constructor1");
        con = level->GetComponent<ConstructorLevelManager>();
        field = Field("Constuctor");
    }
    GameObject* Piece(const std::string& name) const { return field->Find(name); }
    // The marks are found by child order: child 0 is the chosen or right mark, child 1 the wrong
    // mark. Reordering a piece's children would make these helpers read the other mark.
    static bool Marked(const GameObject* piece) { return piece->GetChild(0)->ActiveSelf(); }
    static bool Wrong(const GameObject* piece) { return piece->GetChild(1)->ActiveSelf(); }
    static Color MarkColor(const GameObject* piece) { return piece->GetChild(0)->GetComponent<SpriteRenderer>()->color; }
    void Pick(const std::string& name) { TapObj(Piece(name)); }
    // The level fails and the player restarts it through the outcome flow.
    void FailAndRestart() {
        // Neither piece is an answer of Constructor1, so this pair fails. When two picks already
        // stand, both taps are ignored and the helper just waits for the failure that is already
        // pending.
        Pick("Piece1");
        Pick("Piece3");
        // Longer than the 1 second after which the other tests expect the fail panel.
        StepSeconds(1.5f);
        // A fatal assertion in a helper leaves the helper, not the calling test, so on failure the
        // restart below is skipped and the caller carries on.
        ASSERT_TRUE(FailShown());
        main->Restart();
        Step(2);  // the publishing SDK runs the continuation on a later frame
    }

    GameObject* level = nullptr;
    GameObject* field = nullptr;
    ConstructorLevelManager* con = nullptr;
};

}  // namespace

TEST_F(ConstructorLevelTest, EnablingDressesTheFieldWithTheLevelsPictures) {
    Show(level, 0);
    EXPECT_TRUE(field->ActiveSelf());
    EXPECT_EQ(field->Find("Main")->GetComponent<SpriteRenderer>()->sprite, con->mainEmoji);
    // The content gives answers as zero-based indices while pieces are numbered from 1: indices 1
    // and 3 become Piece2 and Piece4.
    EXPECT_EQ(con->answer1, "Piece2");
    EXPECT_EQ(con->answer2, "Piece4");
    EXPECT_EQ(Piece("Piece2")->GetComponent<SpriteRenderer>()->sprite->name, "snowflake");
    EXPECT_EQ(Piece("Piece4")->GetComponent<SpriteRenderer>()->sprite->name, "carrot");
    // The second level dresses the same pieces with its own pictures.
    level->SetActive(false);
    EXPECT_FALSE(field->ActiveSelf());
    Show(Level("Constructor2"), 1);
    // This level lists the carrot at index 0 and the snowflake at index 4, hence Piece1 and
    // Piece5.
    EXPECT_EQ(Piece("Piece1")->GetComponent<SpriteRenderer>()->sprite->name, "carrot");
    EXPECT_EQ(Piece("Piece5")->GetComponent<SpriteRenderer>()->sprite->name, "snowflake");
}

TEST_F(ConstructorLevelTest, TheTwoAnswersWinInEitherOrder) {
    for (const auto& order : std::vector<std::vector<std::string>>{{"Piece2", "Piece4"}, {"Piece4", "Piece2"}}) {
        // Read anew in each pass because stars carry over: the first win goes from 0 to 30, the
        // second from 30 to 60.
        const int stars = Stars();
        Show(level, 0);
        Pick(order[0]);
        Pick(order[1]);
        EXPECT_TRUE(con->checking);
        EXPECT_FLOAT_EQ(main->tdelayWin, 1.f);
        // The stars arrive with the second pick itself, before the win panel, which is checked
        // only after the delay of 1 second.
        EXPECT_EQ(Stars(), stars + 30) << order[0];
        for (const char* p : {"Piece2", "Piece4"}) {
            EXPECT_TRUE(Marked(Piece(p)));
            EXPECT_FALSE(Wrong(Piece(p)));
        }
        StepSeconds(1.f);
        EXPECT_FALSE(FailShown());
        EXPECT_TRUE(Won());
        // Hidden by hand, or Won() in the next pass could be satisfied by this pass's panel.
        main->greenWin->SetActive(false);
        level->SetActive(false);
    }
}

TEST_F(ConstructorLevelTest, AWrongPickFailsAndShowsItsWrongMark) {
    struct Case {
        std::string first, second;
        std::vector<std::string> wrong;  // pieces that end with the wrong mark
    };
    // Covers right then wrong, wrong then right, and both wrong. In the first case Piece2 keeps
    // its mark in the right colour, while Piece1 swaps its mark for the wrong one.
    const std::vector<Case> cases = {
        {"Piece2", "Piece1", {"Piece1"}},
        {"Piece5", "Piece4", {"Piece5"}},
        {"Piece1", "Piece3", {"Piece1", "Piece3"}},
    };
    for (const Case& c : cases) {
        Show(level, 0);
        Pick(c.first);
        Pick(c.second);
        for (const std::string& p : {c.first, c.second}) {
            const bool wrong = std::find(c.wrong.begin(), c.wrong.end(), p) != c.wrong.end();
            EXPECT_EQ(Wrong(Piece(p)), wrong) << c.first << "+" << c.second << ": " << p;
            EXPECT_EQ(Marked(Piece(p)), !wrong) << c.first << "+" << c.second << ": " << p;
            if (!wrong) {
                EXPECT_EQ(MarkColor(Piece(p)), ConstructorLevelManager::kRightColor) << p;
            }
        }
        EXPECT_FALSE(Won());
        StepSeconds(1.f);
        EXPECT_TRUE(FailShown()) << c.first << "+" << c.second;
        // Nothing resets the stars between cases, so zero here also covers the cases before it.
        EXPECT_EQ(Stars(), 0);
        main->redFail->SetActive(false);
        level->SetActive(false);
    }
}

// Before the verdict a pick looks only chosen, right or wrong alike: green would give the
// answer away (and mislead on a wrong pick).
TEST_F(ConstructorLevelTest, AFirstPickLooksChosenNotRight) {
    for (const char* p : {"Piece1", "Piece2"}) {
        SCOPED_TRACE(p);
        Show(level, 0);
        Pick(p);
        ASSERT_TRUE(Marked(Piece(p)));
        EXPECT_EQ(MarkColor(Piece(p)), ConstructorLevelManager::kPickedColor);
        EXPECT_NE(MarkColor(Piece(p)), ConstructorLevelManager::kRightColor);
        // Leaves with one pick still pending. The next Show has to start clean, or Piece2 would
        // count as a second pick and get a verdict colour.
        level->SetActive(false);
    }
}

TEST_F(ConstructorLevelTest, TappingTheFirstPickAgainPutsItBack) {
    Show(level, 0);
    Pick("Piece1");
    EXPECT_TRUE(Marked(Piece("Piece1")));
    EXPECT_EQ(Haptics(), 1);
    Pick("Piece1");
    EXPECT_FALSE(Marked(Piece("Piece1")));
    EXPECT_FALSE(con->curSmile1);
    EXPECT_EQ(Haptics(), 1) << "putting back is silent";
    // The next two taps are a fresh first and second pick.
    Pick("Piece4");
    // If the pick that was put back still counted, Piece4 would be the second pick and checking
    // would already be on.
    EXPECT_FALSE(con->checking);
    Pick("Piece2");
    EXPECT_FLOAT_EQ(main->tdelayWin, 1.f);
}

TEST_F(ConstructorLevelTest, PickSwellsTo1_85AndRestsAt1_7) {
    Show(level, 0);
    GameObject* p = Piece("Piece3");
    Pick("Piece3");
    // The scale rises past its resting value and comes back, so the largest value has to be
    // sampled after every step; a look at the end alone would see 1.7.
    float peak = 0;
    for (int i = 0; i < 30; ++i) {
        Step();
        peak = std::max(peak, p->LocalScale().x);
    }
    EXPECT_NEAR(peak, 1.85f, 1e-3);
    EXPECT_NEAR(p->LocalScale().x, 1.7f, 1e-4);
    EXPECT_TRUE(p->ActiveSelf());
}

TEST_F(ConstructorLevelTest, TapsAfterTheSecondPickAreIgnoredUntilRestart) {
    Show(level, 0);
    Pick("Piece1");
    Pick("Piece3");
    // These are the two right answers, so accepting either late tap would show up as a mark or a
    // win.
    Pick("Piece2");
    Pick("Piece4");
    EXPECT_FALSE(Marked(Piece("Piece2")));
    EXPECT_FALSE(Marked(Piece("Piece4")));
    EXPECT_FALSE(Won());

    FailAndRestart();
    EXPECT_FALSE(FailShown());
    for (GameObject* piece : field->Children()) {
        // Main carries the level's whole picture and is not a piece to pick.
        if (piece->name == "Main") continue;
        EXPECT_FALSE(Marked(piece)) << piece->name;
        EXPECT_FALSE(Wrong(piece)) << piece->name;
    }
    EXPECT_FALSE(con->curSmile1 || con->curSmile2 || con->checking);
    Pick("Piece4");
    Pick("Piece2");
    EXPECT_FLOAT_EQ(main->tdelayWin, 1.f);
    // Exactly one win's worth, so the failed round added nothing.
    EXPECT_EQ(Stars(), 30);
}

TEST_F(ConstructorLevelTest, TutorialOnTheFirstLevelOfARunAndAtCounterValue6) {
    struct Case {
        bool firstOfRun;
        int counter;
        bool tutorial;
    };
    // The counter 9 case shows that the first level of a run gets the tutorial whatever the
    // counter reads; with the flag off, 6 gives it while its neighbour 7 does not.
    for (const Case& c : std::vector<Case>{{true, 0, true}, {true, 9, true}, {false, 6, true}, {false, 2, false},
                                           {false, 7, false}}) {
        // The flag is static and showing a level clears it, so each case sets it again before
        // Show.
        ConstructorLevelManager::isFirst = c.firstOfRun;
        Show(level, c.counter);
        EXPECT_EQ(con->tutor, c.tutorial) << c.firstOfRun << " " << c.counter;
        EXPECT_EQ(Finger()->ActiveSelf(), c.tutorial) << c.firstOfRun << " " << c.counter;
        EXPECT_FALSE(ConstructorLevelManager::isFirst);
        level->SetActive(false);
        EXPECT_FALSE(con->tutor);
        // Keeps a pointer left on by one case from being read as the next case's tutorial.
        Finger()->SetActive(false);
    }
    // A second constructor level in the same run, at another counter value: no tutorial.
    ConstructorLevelManager::isFirst = true;
    // This showing uses up the first-of-run flag, which leaves Constructor2 with counter 3 alone
    // to decide.
    Show(level, 0);
    level->SetActive(false);
    Finger()->SetActive(false);
    Show(Level("Constructor2"), 3);
    EXPECT_FALSE(Level("Constructor2")->GetComponent<ConstructorLevelManager>()->tutor);
}

TEST_F(ConstructorLevelTest, TutorialPointerLeadsToTheOtherAnswerAndEndsAtTheSecondPick) {
    ConstructorLevelManager::isFirst = true;
    Show(level, 0);
    FingerGo* f = FingerGo::_instance;
    ASSERT_TRUE(f);
    EXPECT_EQ(f->scB, (Vector3{0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(f->scS, (Vector3{0.4f, 0.4f, 0.4f}));
    ExpectNear(Finger()->Position(), pointing::RestPoint(Piece("Piece2")));
    StepSeconds(0.5f);
    EXPECT_NEAR(Finger()->LocalScale().x, 0.5f, 0.01f) << "pulses up to the large scale 0.5";

    // A pick elsewhere leaves the pointer; putting it back too.
    Pick("Piece5");
    Pick("Piece5");
    // Allows the same half second that the move to Piece4 gets below, so a pointer that had
    // started to glide away would be caught.
    StepSeconds(0.5f);
    ExpectNear(Finger()->Position(), pointing::RestPoint(Piece("Piece2")));

    Pick("Piece2");
    StepSeconds(0.5f);
    ExpectNear(Finger()->Position(), pointing::RestPoint(Piece("Piece4")));
    Pick("Piece1");  // a wrong second pick ends the tutorial as well
    EXPECT_FALSE(Finger()->ActiveSelf());
    EXPECT_TRUE(con->tutor) << "kept until the level is disabled";

    // Piece2 and Piece1 are already picked, so the helper's own taps do nothing and the failure
    // comes from that pair.
    FailAndRestart();
    EXPECT_TRUE(Finger()->ActiveSelf()) << "a restart shows the tutorial again";
    ExpectNear(Finger()->Position(), pointing::RestPoint(Piece("Piece2")));
}

TEST_F(ConstructorLevelTest, TutorialFollowsWhicheverAnswerIsPickedFirst) {
    ConstructorLevelManager::isFirst = true;
    Show(level, 0);
    Pick("Piece4");  // not the one the pointer shows: it stays
    StepSeconds(0.5f);
    ExpectNear(Finger()->Position(), pointing::RestPoint(Piece("Piece2")));
    // Puts Piece4 back, so Piece2 becomes a first pick and the pointer has to move on to Piece4.
    Pick("Piece4");
    Pick("Piece2");
    StepSeconds(0.5f);
    ExpectNear(Finger()->Position(), pointing::RestPoint(Piece("Piece4")));
}
