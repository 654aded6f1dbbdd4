// The tap levels played through the real game scene: reached by the level choice from stored
// counters, played with taps at the pictures' screen positions, and won or failed through the
// outcome flow.
#include <string>
#include <vector>

#include "input/FingerGo.h"
#include "input/Pointing.h"
#include "kinds/LevelKind.h"
#include "levels/tap/ConstructorLevelManager.h"
#include "levels/tap/DrawScript.h"
#include "levels/tap/MemoLevelManager.h"
#include "progression/StarCount.h"
#include "scene/GameScene.h"
#include "support/GameFixture.h"
#include "support/HandProbe.h"
#include "levels/tap/ConstructorKind.h"

using namespace engine;

namespace {
class TapGameTest : public GameFixture {
protected:
    // Starts the program with stored counters that make start-up choose bonus child `bonus`
    // (full level number bonus + simple, which must end in 4).
    void BootAtBonus(int bonus, int simple) {
        // Both counters go into the store before Boot, which reads them at start-up. With 3 and 1
        // the sum is 4 and the game is on LEVEL 5, one above the sum.
        store->Set("SAVEBONUSLEVEL", bonus);
        store->Set("SAVELEVEL", simple);
        Boot();
        // The counter wraps around the list of bonus levels. A failed ASSERT leaves only this
        // helper, not the test, so the tests still need their own check of the level's component.
        ASSERT_EQ(mm->curLevelObj, mm->bonusLevels->GetChild(bonus % mm->bonusLevels->ChildCount()));
    }
    template <class T>
    T* Current() const {
        return mm->curLevelObj ? mm->curLevelObj->GetComponent<T>() : nullptr;
    }
    GameObject* Finger() const { return mm->finger; }
    int Stars() const { return StarCount::_instance->stars; }
    static void ExpectNear(Vector3 a, Vector3 b) {
        EXPECT_NEAR(a.x, b.x, 1e-3);
        EXPECT_NEAR(a.y, b.y, 1e-3);
    }
};
}  // namespace

TEST_F(TapGameTest, MemoryLevelAtCounter3WithItsTutorialPairsAndWin) {
    BootAtBonus(3, 1);
    EXPECT_EQ(LabelText(), "LEVEL 5");
    MemoLevelManager* memo = Current<MemoLevelManager>();
    ASSERT_TRUE(memo);
    GameObject* field = mm->fields->Find("Memo3_3");
    ASSERT_TRUE(field->ActiveSelf());
    // perm holds a picture number at each card's child index. If it began 2, 0, 1, 0, cardsOf(0)
    // would give children 1 and 3, in that order. The order matters, since the tutorial goes to
    // the lower index first.
    const auto cardsOf = [&](int p) {
        std::vector<GameObject*> cards;
        for (size_t i = 0; i < memo->perm.size(); ++i)
            if (memo->perm[i] == p) cards.push_back(field->GetChild(static_cast<int>(i)));
        return cards;
    };

    // The tutorial leads from the first to the second card of picture 0.
    ASSERT_TRUE(Shown(Finger()));
    ExpectNear(Finger()->Position(), pointing::RestPoint(cardsOf(0)[0]));
    TapObject(cardsOf(0)[0]);
    StepSeconds(0.5f);
    ExpectNear(Finger()->Position(), pointing::RestPoint(cardsOf(0)[1]));
    TapObject(cardsOf(0)[1]);
    EXPECT_FALSE(Shown(Finger()));
    StepSeconds(0.7f);
    StepSeconds(0.5f);
    EXPECT_FALSE(Shown(cardsOf(0)[0]) || Shown(cardsOf(0)[1])) << "the pair vanished";

    // A wrong pair turns back.
    TapObject(cardsOf(1)[0]);
    // Pictures 1 and 2 do not match, so the first card's picture is switched off again and lost
    // stays at 2, the pairs still to find out of three.
    TapObject(cardsOf(2)[0]);
    StepSeconds(0.7f);
    EXPECT_FALSE(cardsOf(1)[0]->GetComponent<SpriteRenderer>()->IsEnabled());
    EXPECT_EQ(memo->lost, 2);

    for (int p : {1, 2}) {
        TapObject(cardsOf(p)[0]);
        TapObject(cardsOf(p)[1]);
        StepSeconds(0.7f);
    }
    // Stars and counter have changed before the win screen shows. The loop has already let 0.7
    // seconds pass since the last tap, so the screen is expected between 0.7 and 0.8 seconds after
    // it.
    EXPECT_EQ(Stars(), 30);
    EXPECT_EQ(Stored("SAVEBONUSLEVEL"), 4);
    EXPECT_FALSE(Shown("greenWin"));
    StepSeconds(0.1f);
    EXPECT_TRUE(Shown("greenWin"));
    ASSERT_TRUE(StepUntil([&] { return Shown("nextButton"); }));
    Click("nextButton");
    ASSERT_TRUE(StepUntil([&] { return LastSdkEvent() == "LevelStarted 6"; }));
    EXPECT_FALSE(field->ActiveSelf()) << "the memory field goes with its level";
}

TEST_F(TapGameTest, ConstructorLevelAtCounter6FailsRestartsWithItsTutorialAndWins) {
    // The flag is static and outlives a test, so it is set here. With it false, the tutorial has
    // to come from counter 6.
    ConstructorLevelManager::isFirst = false;
    BootAtBonus(6, 8);
    ConstructorLevelManager* con = Current<ConstructorLevelManager>();
    ASSERT_TRUE(con);
    GameObject* field = mm->fields->Find("Constuctor");
    GameObject* a1 = field->Find(con->answer1);
    GameObject* a2 = field->Find(con->answer2);
    GameObject* wrong = nullptr;
    for (GameObject* p : field->Children())
        if (p->name != "Main" && p != a1 && p != a2) wrong = p;

    ASSERT_TRUE(Shown(Finger()));
    ExpectNear(Finger()->Position(), pointing::RestPoint(a1));
    TapObject(a1);
    StepSeconds(0.5f);
    ExpectNear(Finger()->Position(), pointing::RestPoint(a2));
    // One wrong piece ends the try even after a right one. Child 0 of a piece is its Selected
    // mark, which a1 keeps, and child 1 its Wrong mark.
    TapObject(wrong);
    EXPECT_FALSE(Shown(Finger()));
    EXPECT_TRUE(wrong->GetChild(1)->ActiveSelf());
    EXPECT_TRUE(a1->GetChild(0)->ActiveSelf());
    ASSERT_TRUE(StepUntil([&] { return Shown("restartButton"); }));
    EXPECT_EQ(Stored("SAVEBONUSLEVEL"), 6) << "a fail stores nothing";

    Click("restartButton");
    ASSERT_TRUE(StepUntil([&] { return !Shown("restartButton"); }));
    EXPECT_EQ(LastSdkEvent(), "LevelFailed 15");
    EXPECT_FALSE(wrong->GetChild(1)->ActiveSelf());
    EXPECT_FALSE(a1->GetChild(0)->ActiveSelf());
    ASSERT_TRUE(Shown(Finger())) << "the restart shows the tutorial again";
    ExpectNear(Finger()->Position(), pointing::RestPoint(a1));

    StepSeconds(0.5f);
    // The tutorial points at a1 first, yet the answers count in either order.
    TapObject(a2);
    TapObject(a1);
    EXPECT_EQ(Stars(), 30);
    EXPECT_EQ(Stored("SAVEBONUSLEVEL"), 7);
    // The win screen is bracketed: still hidden after 0.95 seconds, shown by 1.05.
    StepSeconds(0.95f);
    EXPECT_FALSE(Shown("greenWin"));
    StepSeconds(0.1f);
    EXPECT_TRUE(Shown("greenWin"));
}

TEST_F(TapGameTest, ConstructorTutorialOnTheFirstOfARunOrAtCounter6Only) {
    struct Case {
        bool firstOfRun;
        int bonus, simple;
        bool tutorial;
    };
    // The constructor is the seventh bonus kind: counter 6, and 6 plus one round of the kinds;
    // the simple counter makes the full number one that ends in 4, so a bonus level comes next.
    const int second = 6 + static_cast<int>(BonusKinds().size());
    // The second remainder keeps the result within 0 to 9, because % of a negative number is never
    // positive in C++. With seven kinds, second would be 13: 4 - 13 = -9, plus 10 is 1, and 13 + 1
    // = 14 ends in 4.
    const int before = ((4 - second) % 10 + 10) % 10;
    // At the later counter the flag alone decides; at counter 6 the tutorial shows even with the
    // flag false.
    for (const Case& c : std::vector<Case>{{true, second, before, true}, {false, second, before, false}, {false, 6, 8, true}}) {
        ConstructorLevelManager::isFirst = c.firstOfRun;  // as at program start, or later in a run
        store->Set("SAVEBONUSLEVEL", c.bonus);
        store->Set("SAVELEVEL", c.simple);
        RestartProgram();
        ConstructorLevelManager* con = Current<ConstructorLevelManager>();
        ASSERT_TRUE(con) << c.bonus;
        EXPECT_EQ(con->tutor, c.tutorial) << c.firstOfRun << " " << c.bonus;
        EXPECT_EQ(Shown(Finger()), c.tutorial) << c.firstOfRun << " " << c.bonus;
    }
}

TEST_F(TapGameTest, DrawingLevelAtCounter4WithItsTutorialAndWin) {
    BootAtBonus(4, 0);
    DrawScript* draw = Current<DrawScript>();
    ASSERT_TRUE(draw);
    std::vector<GameObject*> parts;
    // The parts are the children with a polygon collider, in child order, and the tutorial's
    // targets are checked against these indices.
    for (GameObject* c : mm->curLevelObj->Children())
        if (c->GetComponent<PolygonCollider2D>()) parts.push_back(c);
    ASSERT_GE(parts.size(), 3u);
    ASSERT_TRUE(Shown(Finger()));
    EXPECT_EQ(FingerGo::_instance->f, 2);
    // A tap where the fingertip points reveals the part it points at.
    const auto tapTip = [&] {
        // Worked out anew at each call, because the finger moves on between taps. The tip is a
        // world position, while Tap takes a screen position.
        const Vector2 tip = HandProbe::World(Finger()).tip;
        Tap(world().MainCamera()->WorldToScreenPoint({tip.x, tip.y, 0}));
    };
    // A part counts as revealed once its collider is off.
    const auto shown = [](GameObject* part) { return !part->GetComponent<PolygonCollider2D>()->IsEnabled(); };
    tapTip();
    EXPECT_TRUE(shown(parts[2])) << "the tutorial points at the third part";
    StepSeconds(0.7f);
    tapTip();
    EXPECT_TRUE(shown(parts[0])) << "then at the first part still hidden";
    TapObject(parts[2]);  // revealed already: ignored
    // Two reveals went through, so cnt is the number of parts less 2; the repeated tap has not
    // lowered it.
    EXPECT_EQ(draw->cnt, static_cast<int>(parts.size()) - 2);
    EXPECT_FALSE(Shown(Finger())) << "the tutorial ends after its second reveal";
    for (size_t i = 1; i < parts.size(); ++i)
        if (i != 2) TapObject(parts[i]);
    EXPECT_EQ(Finger()->LocalScale(), (Vector3{0.4f, 0.4f, 1}));
    EXPECT_EQ(draw->cnt, 0);
    EXPECT_EQ(Stars(), 30);
    StepSeconds(1.25f);
    EXPECT_FALSE(Shown("greenWin"));
    StepSeconds(0.1f);
    EXPECT_TRUE(Shown("greenWin"));
}

TEST_F(TapGameTest, EveryConstructorLevelShowsItsAnswerPicturesOnTheAnswerPieces) {
    Boot();
    const auto& levels = Content().List<content::ConstructorLevel>();
    GameObject* field = mm->fields->Find("Constuctor");
    int seen = 0;
    for (GameObject* o : mm->bonusLevels->Children()) {
        auto* con = o->GetComponent<ConstructorLevelManager>();
        if (!con) continue;
        // Names count from 1 and the content list from 0, so Constructor1 belongs to levels[0]. A
        // number of 0 would become a huge size_t and be stopped by the bounds check.
        const size_t i = static_cast<size_t>(std::stoi(o->name.substr(std::string("Constructor").size())) - 1);
        ASSERT_LT(i, levels.size());
        // The constructor levels share one field, and activating a level puts its pictures there,
        // so the checks must run before the next level takes the field.
        o->SetActive(true);
        EXPECT_EQ(field->Find("Main")->GetComponent<SpriteRenderer>()->sprite->name, levels[i].main);
        const auto pictureOf = [&](const std::string& piece) {
            return field->Find(piece)->GetComponent<SpriteRenderer>()->sprite->name;
        };
        // The manager's answer1 is the name of a piece in the field, while the content's answer1
        // is an index into its list of pictures. Both must lead to the same sprite.
        EXPECT_EQ(pictureOf(con->answer1), levels[i].pieces[static_cast<size_t>(levels[i].answer1)]) << o->name;
        EXPECT_EQ(pictureOf(con->answer2), levels[i].pieces[static_cast<size_t>(levels[i].answer2)]) << o->name;
        o->SetActive(false);
        ++seen;
    }
    // Catches a loop that met fewer constructor levels than the content lists, or none, and so
    // checked too little.
    EXPECT_EQ(seen, static_cast<int>(levels.size()));
}
