// The drag-and-drop levels played through the real game scene: reached by the level choice
// from stored counters, played by dragging at the pieces' screen positions, and won through
// the outcome flow.
#include <functional>
#include <string>

#include "input/CanvasFingerGo.h"
#include "levels/drag/BonusLevelManager1.h"
#include "levels/drag/BonusLevelManager2.h"
#include "levels/drag/DragDrop.h"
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

namespace {

struct Resize {
    const char* name;
    int width, height;
};

void PrintTo(const Resize& r, std::ostream* os) { *os << r.name; }

class DragResizeTest : public DragGameTest, public ::testing::WithParamInterface<Resize> {};

}  // namespace

// The window changes shape while a piece is held: the copy stays under the finger at the same
// spot of the picture, and letting go over the slot as now drawn is a drop on that slot.
TEST_P(DragResizeTest, TheHeldCopyStaysUnderTheFingerAndDropsWhereTheSlotIsDrawn) {
    const Resize r = GetParam();
    BootAtBonus(2, 12);  // the shadow level
    StepSeconds(0.5f);
    GameObject* piece = nullptr;
    GameObject* slot = nullptr;
    for (int k = 1; k <= 3 && !slot; ++k)
        for (int j = 1; j <= 3 && !slot; ++j)
            if (Shown(Slot(j)) && Base(SpriteOf(Slot(j))) == Base(SpriteOf(Container(k)->GetChild(1)))) {
                piece = Container(k)->GetChild(1);
                slot = Slot(j);
            }
    ASSERT_TRUE(piece && slot);

    // Grab the piece off its centre and carry it a little way.
    const Vector2 size = piece->Rect()->ScreenSize();
    const Vector2 start = ScreenOf(piece) + Vector2{size.x * 0.3f, -size.y * 0.2f};
    Press(start);
    for (int i = 1; i <= 5; ++i) MoveTo(start + Vector2{0, 20.f * static_cast<float>(i)});
    auto* drag = piece->GetComponent<DragDrop>();
    ASSERT_TRUE(drag && drag->clone.Get());
    // Where the finger holds the copy, as a share of the copy's drawn size.
    auto hold = [&] {
        const GameObject* copy = drag->clone.Get();
        const Vector2 s = copy->Rect()->ScreenSize(), d = input.Pointer() - copy->Position().xy();
        return Vector2{d.x / s.x, d.y / s.y};
    };
    const Vector2 before = hold();

    // The finger stays at the same share of the screen while the screen changes.
    const Vector2 share{input.Pointer().x / static_cast<float>(world().screenWidth),
                        input.Pointer().y / static_cast<float>(world().screenHeight)};
    world().screenWidth = r.width;
    world().screenHeight = r.height;
    MoveTo({share.x * static_cast<float>(r.width), share.y * static_cast<float>(r.height)});
    const Vector2 after = hold();
    EXPECT_NEAR(after.x, before.x, 0.02f);
    EXPECT_NEAR(after.y, before.y, 0.02f);
    // It keeps following the finger after the change.
    const Vector2 copyAt = drag->clone.Get()->Position().xy();
    MoveTo(input.Pointer() + Vector2{-15, 10});
    EXPECT_NEAR(drag->clone.Get()->Position().x - copyAt.x, -15, 0.5f);
    EXPECT_NEAR(drag->clone.Get()->Position().y - copyAt.y, 10, 0.5f);

    // Carried to the slot where it is drawn now, the piece completes it.
    const Vector2 target = ScreenOf(slot);
    const Vector2 from = input.Pointer();
    for (int i = 1; i <= 8; ++i) MoveTo(from + (target - from) * (static_cast<float>(i) / 8));
    Release(target);
    EXPECT_TRUE(Complete(slot)) << "dropped at " << target.x << " " << target.y;
}

INSTANTIATE_TEST_SUITE_P(Shapes, DragResizeTest,
                         ::testing::Values(Resize{"Narrow", 600, 2000}, Resize{"Wide", 1920, 1080},
                                           Resize{"Small", 360, 640}, Resize{"Tall", 1080, 2400}),
                         [](const auto& info) { return std::string(info.param.name); });
