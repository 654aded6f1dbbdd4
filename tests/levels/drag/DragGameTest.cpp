// The drag-and-drop levels played through the real game scene: reached by the level choice
// from stored counters, played by dragging at the pieces' screen positions, and won through
// the outcome flow.
#include <functional>
#include <string>

#include "input/CanvasFingerGo.h"
#include "levels/drag/BonusLevelManager1.h"
#include "levels/drag/BonusLevelManager2.h"
#include "levels/drag/HalfLevelManager.h"
#include "levels/drag/ItemSlot.h"
#include "levels/drag/ShadowLevelManager.h"
#include "progression/StarCount.h"
#include "support/GameFixture.h"

using namespace engine;

namespace {

class DragGameTest : public GameFixture {
protected:
    // Starts the program with stored counters that make start-up choose bonus child `bonus`
    // (full level number bonus + simple, which must end in 4).
    void BootAtBonus(int bonus, int simple) {
        store->Set("SAVEBONUSLEVEL", bonus);
        store->Set("SAVELEVEL", simple);
        Boot();
        ASSERT_EQ(mm->curLevelObj, mm->bonusLevels->GetChild(bonus % mm->bonusLevels->ChildCount()));
    }
    static const Sprite* SpriteOf(const GameObject* o) { return o->GetComponent<Image>()->sprite; }
    static std::string Base(const Sprite* s) {
        std::string n = s ? s->name : "";
        if (n.size() > 2 && n[n.size() - 2] == '#') n.resize(n.size() - 2);
        return n;
    }
    GameObject* Slot(int j) const { return j == 1 ? mm->shadow1 : j == 2 ? mm->shadow2 : mm->shadow3; }
    GameObject* Container(int k) const { return k == 1 ? mm->dragDrop1 : k == 2 ? mm->dragDrop2 : mm->dragDrop3; }

    // A slot that shows its whole picture in colour.
    static bool Complete(const GameObject* slot) {
        return slot->GetComponent<Image>()->color == Color::White() && SpriteOf(slot)->part == Sprite::Part::Whole;
    }
    // Plays the level on show to its end the way a player who knows the answers would.
    void PlayMatch() {
        for (int k = 1; k <= 3; ++k) {
            GameObject* piece = Container(k)->GetChild(1);
            for (int j = 1; j <= 3; ++j)
                if (Shown(Slot(j)) && !Complete(Slot(j)) && Base(SpriteOf(Slot(j))) == Base(SpriteOf(piece)))
                    DragObjects(piece, Slot(j));
        }
    }
    void PlaySort() {
        GameObject* field = mm->bonusField1;
        for (int n = 0; n < 8; ++n) {
            GameObject* piece = nullptr;
            for (GameObject* c : field->GetChild(2)->Children())
                if (!c->IsDestroyPending()) piece = c;
            if (!piece) return;
            GameObject* place = field->GetChild(piece->name[0] == 'f' ? 0 : 1);
            // The last cell of the place stays free until the place is full.
            const Vector2 size = place->Rect()->ScreenSize();
            Drag(ScreenOf(piece), ScreenOf(place) + Vector2(size.x / 4, -size.y / 4));
        }
    }
    void PlayRow(BonusLevelManager2& level) {
        const std::vector<const Sprite*>* rows[3] = {&level.emojies1, &level.emojies2, &level.emojies3};
        for (const auto* row : rows) {
            for (GameObject* a : mm->bonusPlaces)
                if (Shown(a) && SpriteOf(a) == (*row)[3]) DragObjects(a, mm->ItemSlot2);
            StepSeconds(1.3f);
        }
    }
    void PlayCurrent() {
        GameObject* level = mm->curLevelObj;
        if (level->GetComponent<ShadowLevelManager>() || level->GetComponent<HalfLevelManager>()) PlayMatch();
        else if (level->GetComponent<BonusLevelManager1>()) PlaySort();
        else if (auto* row = level->GetComponent<BonusLevelManager2>()) PlayRow(*row);
    }
};

struct KindAt {
    const char* kind;
    int bonus;   // bonusLevels child, and the counter its tutorial needs
    int simple;  // simple levels played before it
};

void PrintTo(const KindAt& k, std::ostream* os) { *os << k.kind; }

class DragKindGameTest : public DragGameTest, public ::testing::WithParamInterface<KindAt> {};

}  // namespace

TEST_P(DragKindGameTest, FirstPlayShowsTheTutorialAndAWinGoesOnToTheNextLevel) {
    const KindAt k = GetParam();
    BootAtBonus(k.bonus, k.simple);
    EXPECT_EQ(LevelKindOf(mm->curLevelObj), k.kind);
    EXPECT_TRUE(Shown(mm->canvasFinger)) << "the kind's tutorial at bonusLevelNumer " << k.bonus;
    EXPECT_EQ(CanvasFingerGo::_instance->f, 1);

    PlayCurrent();
    EXPECT_EQ(Stored("SAVEBONUSLEVEL"), k.bonus + 1) << "won";
    EXPECT_EQ(StarCount::_instance->stars, 30);
    ASSERT_TRUE(StepUntil([&] { return Shown(mm->nextButton); }));
    GameObject* won = mm->curLevelObj;
    Click(mm->nextButton);
    ASSERT_TRUE(StepUntil([&] { return mm->curLevelObj != won; }));
    EXPECT_FALSE(won->ActiveSelf());
    EXPECT_EQ(LevelKindOf(mm->curLevelObj), "LevelManager");
    for (GameObject* board : {mm->shadow1, mm->shadow2, mm->shadow3, mm->bonusField1, mm->ItemSlot2})
        EXPECT_FALSE(Shown(board)) << board->name << " left on screen";
    for (GameObject* a : mm->bonusPlaces) EXPECT_FALSE(Shown(a));
}

INSTANTIATE_TEST_SUITE_P(Kinds, DragKindGameTest,
                         ::testing::Values(KindAt{"BonusLevelManager2", 0, 4}, KindAt{"BonusLevelManager1", 1, 3},
                                           KindAt{"ShadowLevelManager", 2, 12}, KindAt{"HalfLevelManager", 5, 9}),
                         [](const auto& info) { return std::string(info.param.kind); });
