/*
 * The memory level is played by tapping cards: two taps turn cards up, a check follows 0.7 s
 * later, and the pair then vanishes and lowers lost or turns face down again. The deal is random,
 * so the tests find cards through perm, which holds the picture number for each child of the
 * field. perm is empty while the level is disabled, so ShowMemo has to come before any card
 * lookup.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "levels/tap/MemoLevelManager.h"
#include "levels/tap/TapFixture.h"

using namespace engine;

namespace {
class MemoLevelTest : public TapFixture {
protected:
    void SetUp() override {
        Build();
        level = Level("Memo1");
        memo = level->GetComponent<MemoLevelManager>();
        field = Field("Memo3_3");
    }
    void ShowMemo(int counter = 0) { Show(level, counter); }

    // The two cards dealt picture p, in child order.
    std::vector<GameObject*> CardsOf(int p) const {
        // An index into perm is also a child index of the field. A perm of {1,0,2,0,1,2} would
        // give children 1 and 3 for picture 0.
        std::vector<GameObject*> cards;
        for (size_t i = 0; i < memo->perm.size(); ++i)
            if (memo->perm[i] == p) cards.push_back(field->GetChild(static_cast<int>(i)));
        return cards;
    }
    // A card of picture p and a card of another picture.
    std::pair<GameObject*, GameObject*> WrongPair() const { return {CardsOf(0)[0], CardsOf(1)[0]}; }
    void FindPair(int p) {
        TapObj(CardsOf(p)[0]);
        TapObj(CardsOf(p)[1]);
        // The wait takes the level past the check. Without it the taps of a following FindPair
        // would fall in the checking time and be ignored.
        StepSeconds(0.7f);
    }

    GameObject* level = nullptr;
    GameObject* field = nullptr;
    MemoLevelManager* memo = nullptr;
};
}  // namespace

TEST_F(MemoLevelTest, EnablingDealsThreePairsFaceDown) {
    // The second showing proves that a new deal replaces the old one: cards added to a leftover
    // deal would make perm longer than 6.
    for (int showing = 0; showing < 2; ++showing) {
        ShowMemo();
        ASSERT_EQ(memo->perm.size(), 6u) << "showing " << showing;
        EXPECT_EQ(memo->lost, 3);
        EXPECT_TRUE(field->ActiveSelf());
        for (int p = 0; p < 3; ++p) {
            const auto cards = CardsOf(p);
            ASSERT_EQ(cards.size(), 2u);
            for (GameObject* c : cards) {
                EXPECT_TRUE(c->ActiveSelf());
                // Face down means that the card's own renderer is off and its child 0 is shown;
                // the picture is already assigned at this point, just not visible.
                EXPECT_FALSE(RendererOn(c));
                EXPECT_TRUE(c->GetChild(0)->ActiveSelf());
                EXPECT_EQ(c->GetComponent<SpriteRenderer>()->sprite, memo->emojies[static_cast<size_t>(p)]);
            }
        }
        level->SetActive(false);
        EXPECT_FALSE(field->ActiveSelf());
        EXPECT_TRUE(memo->perm.empty());
    }
}

TEST_F(MemoLevelTest, PairIsFoundAfter0_7SecondsAndVanishes) {
    ShowMemo();
    const auto cards = CardsOf(1);
    TapObj(cards[0]);
    TapObj(cards[1]);
    EXPECT_TRUE(RendererOn(cards[0]) && RendererOn(cards[1]));
    EXPECT_TRUE(memo->checking);
    EXPECT_EQ(Haptics(), 2);
    StepSeconds(0.6f);
    EXPECT_EQ(memo->lost, 3) << "checked too early";
    StepSeconds(0.1f);
    // The time of the check is kept because the vanishing starts here, and its length is measured
    // from this moment further down.
    const float checkedAt = world.time();
    EXPECT_EQ(memo->lost, 2);
    EXPECT_FALSE(memo->checking);
    EXPECT_FALSE(memo->curSmile1 || memo->curSmile2);
    EXPECT_EQ(Haptics(), 4) << "one impulse per tap and per vanishing card";
    EXPECT_TRUE(Logged("XXXXXXXXXXX"));
    EXPECT_TRUE(Logged(cards[0]->name + " " + cards[1]->name));
    float peak = 0;
    // The loop ends when the card goes inactive; the cap of 30 frames turns a card that never
    // vanishes into a failed check, not an endless test.
    for (int i = 0; i < 30 && cards[0]->ActiveSelf(); ++i) {
        Step();
        peak = std::max(peak, cards[0]->LocalScale().x);
    }
    EXPECT_NEAR(peak, 2.f, 1e-3);
    EXPECT_NEAR(world.time() - checkedAt, 0.45f, 0.04f) << "swells for 0.3 s and shrinks for 0.15 s";
    for (GameObject* c : cards) {
        EXPECT_FALSE(c->ActiveSelf());
        // A vanished card is inactive but has its resting scale of 1.7 back, so a later deal does
        // not start with a shrunken card.
        EXPECT_NEAR(c->LocalScale().x, 1.7f, 1e-3);
    }
    EXPECT_FALSE(Won());
}

TEST_F(MemoLevelTest, WrongPairTurnsBackAfter0_7Seconds) {
    ShowMemo();
    auto [a, b] = WrongPair();
    TapObj(a);
    TapObj(b);
    StepSeconds(0.6f);
    EXPECT_TRUE(RendererOn(a) && RendererOn(b));
    StepSeconds(0.1f);
    EXPECT_FALSE(RendererOn(a));
    EXPECT_FALSE(RendererOn(b));
    EXPECT_TRUE(a->ActiveSelf() && b->ActiveSelf());
    EXPECT_EQ(memo->lost, 3);
    EXPECT_FALSE(memo->checking);
    // The next tap starts a new try.
    TapObj(a);
    // The card lands in the first slot, which shows that the failed check emptied both picks;
    // otherwise this tap would count toward the old pair.
    EXPECT_EQ(memo->curSmile1.Get(), a);
}

TEST_F(MemoLevelTest, TapsAreIgnoredOnFaceUpCardsAndWhileChecking) {
    ShowMemo();
    auto [a, b] = WrongPair();
    GameObject* third = CardsOf(2)[0];
    TapObj(a);
    TapObj(a);  // the same face-up card
    EXPECT_FALSE(memo->curSmile2);
    EXPECT_FALSE(memo->checking);
    TapObj(b);
    TapObj(third);  // during the 0.7 s before the check
    EXPECT_FALSE(RendererOn(third));
    EXPECT_EQ(memo->curSmile2.Get(), b);
    TapWorld({0, 4.5f, 0});  // nothing there
    // Of the five taps in this test just two count, the first on a and the one on b; ignored taps
    // give no impulse.
    EXPECT_EQ(Haptics(), 2);
}

TEST_F(MemoLevelTest, WinComes0_1SecondAfterTheThirdPairOnce) {
    ShowMemo();
    FindPair(0);
    FindPair(2);
    TapObj(CardsOf(1)[0]);
    TapObj(CardsOf(1)[1]);
    // Turning up the last pair pays nothing yet. The stars come with the check 0.7 s later, and
    // the win panel another 0.1 s after that.
    EXPECT_EQ(Stars(), 0);
    StepSeconds(0.7f);
    EXPECT_EQ(memo->lost, 0);
    EXPECT_FLOAT_EQ(main->tdelayWin, 0.1f);
    EXPECT_EQ(Stars(), 30);
    EXPECT_FALSE(Won());
    StepSeconds(0.1f);
    EXPECT_TRUE(Won());
    StepSeconds(2);
    EXPECT_EQ(Stars(), 30) << "the win is asked for once";
}

TEST_F(MemoLevelTest, TutorialRunsOnlyAtCounterValue3) {
    for (int counter : {0, 2, 3, 4}) {
        ShowMemo(counter);
        EXPECT_EQ(memo->tutor, counter == 3) << counter;
        EXPECT_EQ(Finger()->ActiveSelf(), counter == 3) << counter;
        level->SetActive(false);
        EXPECT_FALSE(memo->tutor);
        // The pointer is hidden by hand so that one left over from counter 3 cannot be mistaken
        // for a tutorial at counter 4.
        Finger()->SetActive(false);
    }
}

TEST_F(MemoLevelTest, TutorialPointerLeadsFromTheFirstToTheSecondCardOfPicture0) {
    ShowMemo(3);
    const auto cards = CardsOf(0);
    EXPECT_EQ(world.log.Count("ASDFQW"), 2);
    EXPECT_EQ(memo->tutorP1.Get(), cards[0]);
    EXPECT_EQ(memo->tutorP2.Get(), cards[1]);
    ExpectNear(Finger()->Position(), pointing::RestPoint(cards[0]));

    TapWorld({0, 4.5f, 0});  // a tap elsewhere leaves the pointer
    StepSeconds(0.5f);
    ExpectNear(Finger()->Position(), pointing::RestPoint(cards[0]));

    TapObj(cards[0]);
    // The emptied tutorP1 records that the first step is done; from here the pointer heads for the
    // second card.
    EXPECT_FALSE(memo->tutorP1);
    StepSeconds(0.5f);
    ExpectNear(Finger()->Position(), pointing::RestPoint(cards[1]));
    const float s1 = Finger()->LocalScale().x;
    StepSeconds(0.25f);
    EXPECT_NE(Finger()->LocalScale().x, s1) << "the pointer keeps pulsing while it glides";

    // The second card ends the tutorial at the tap itself, without waiting for the check of the
    // pair.
    TapObj(cards[1]);
    EXPECT_FALSE(memo->tutor);
    EXPECT_FALSE(Finger()->ActiveSelf());
}

TEST_F(MemoLevelTest, TutorialTakenInTheOtherOrderStaysOnUntilTheWin) {
    ShowMemo(3);
    const auto cards = CardsOf(0);
    const Vector3 rest = pointing::RestPoint(cards[0]);  // before the found pair swells
    // The pair is taken in reverse, so the pointer never gets its second step: it stays at the
    // first card's resting point even after that card is found, and tutor stays true.
    TapObj(cards[1]);
    TapObj(cards[0]);
    StepSeconds(0.7f);
    EXPECT_EQ(memo->lost, 2) << "the pair is found";
    EXPECT_TRUE(memo->tutor);
    ASSERT_TRUE(Finger()->ActiveSelf());
    ExpectNear(Finger()->Position(), rest);
    FindPair(1);
    FindPair(2);
    EXPECT_FALSE(Finger()->ActiveSelf()) << "the win hides the pointer";
}

TEST(MemoShuffle, EveryEntryLeavesItsPlace) {
    World w;
    w.MakeCurrent();
    std::set<std::vector<int32_t>> threes;
    // The shuffle is random, so it is repeated many times to give a bad order the chance to show
    // up.
    for (int run = 0; run < 200; ++run) {
        for (int n : {0, 1, 2, 3, 6}) {
            std::vector<int32_t> a(static_cast<size_t>(n));
            for (int i = 0; i < n; ++i) a[static_cast<size_t>(i)] = i;
            MemoLevelManager::Shuffle(a);
            // Sorting a copy and comparing it with 0 to n-1 shows that no entry was lost or
            // doubled. Sizes 0 and 1 get this check alone, since a single entry has nowhere else
            // to go.
            std::vector<int32_t> sorted = a;
            std::sort(sorted.begin(), sorted.end());
            for (int i = 0; i < n; ++i) {
                EXPECT_EQ(sorted[static_cast<size_t>(i)], i);
                if (n >= 2) {
                    EXPECT_NE(a[static_cast<size_t>(i)], i) << "n " << n;
                }
            }
            if (n == 3) threes.insert(a);
        }
    }
    // Three entries have just two orders in which none keeps its place; {0,2,1}, for one, leaves 0
    // where it was. Equality with the set demands that both turn up over the 200 runs, so a
    // shuffle that always turns the same way would fail.
    EXPECT_EQ(threes, (std::set<std::vector<int32_t>>{{1, 2, 0}, {2, 0, 1}}));
}
