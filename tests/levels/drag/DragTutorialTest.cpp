/*
 * Checks when the canvas pointer appears on a drag level, where it glides and when it goes away.
 * One table row per kind supplies the level, its tutorial number and two functions that find
 * objects on the board. These functions run only after Play has activated the level, since set-up
 * decides which picture lies where. The three tests then cover the matching number, its
 * neighbours, and a second activation with another number.
 */
#include <functional>

#include "levels/drag/DragFixture.h"

using namespace engine;

namespace {

// Each drag kind shows the canvas pointer only when enabled with its own bonusLevelNumer, from
// the piece to move to where it belongs.
struct TutorialCase {
    const char* level;
    int bonusLevelNumer;
    // What the pointer's fingertip starts on and goes to, read off the set-up board.
    std::function<std::pair<GameObject*, GameObject*>(MainManager*)> ends;
    // The piece a drag starts from.
    std::function<GameObject*(MainManager*)> piece;
};

// GoogleTest finds this by argument type and prints the level name instead of the raw bytes of the
// struct.
void PrintTo(const TutorialCase& c, std::ostream* os) { *os << c.level; }

GameObject* SlotShowingPartOf(MainManager* mm, GameObject* piece) {
    const auto base = [](GameObject* o) {
        std::string n = o->GetComponent<Image>()->sprite->name;
        // Drops a trailing '#' and the one character after it, so a half compares equal to its
        // whole picture: five characters starting "car#" are cut to "car".
        if (n.size() > 2 && n[n.size() - 2] == '#') n.resize(n.size() - 2);
        return n;
    };
    for (GameObject* s : {mm->shadow1, mm->shadow2, mm->shadow3})
        if (base(s) == base(piece)) return s;
    // The test's ASSERT_NE on the target turns this null into a failure.
    return nullptr;
}

GameObject* FirstPiece(MainManager* mm) { return mm->dragDrop1->GetChild(1); }

const TutorialCase kCases[] = {
    {"Row1", 0,
     [](MainManager* mm) {
         GameObject* from = nullptr;
         for (GameObject* a : mm->bonusPlaces)
             if (a->GetComponent<Image>()->sprite->name == "m4") from = a;
         return std::pair{from, mm->ItemSlot2};
     },
     [](MainManager* mm) { return mm->bonusPlaces[0]; }},
    {"Sort1", 1,
     [](MainManager* mm) {
         GameObject* itemSlot = mm->bonusField1->GetChild(2);
         // The first letter of the piece's name tells its place: 's' belongs on child 1 of the
         // field, anything else on child 0.
         const char kind = itemSlot->GetChild(0)->name[0];
         return std::pair{itemSlot, mm->bonusField1->GetChild(kind == 's' ? 1 : 0)};
     },
     [](MainManager* mm) { return mm->bonusField1->GetChild(2)->GetChild(0); }},
    {"Shadow1", 2,
     [](MainManager* mm) { return std::pair{FirstPiece(mm), SlotShowingPartOf(mm, FirstPiece(mm))}; },
     FirstPiece},
    {"Half1", 5,
     [](MainManager* mm) { return std::pair{FirstPiece(mm), SlotShowingPartOf(mm, FirstPiece(mm))}; },
     FirstPiece},
};

class DragTutorialTest : public DragFixture, public ::testing::WithParamInterface<TutorialCase> {};

}  // namespace

TEST_P(DragTutorialTest, PointerRunsFromThePieceToItsPlaceAndHidesAtTheFirstDrag) {
    const TutorialCase& c = GetParam();
    Play(c.level, c.bonusLevelNumer);
    ASSERT_TRUE(main->canvasFinger->ActiveSelf());
    auto [from, to] = c.ends(main);
    ASSERT_NE(from, nullptr);
    ASSERT_NE(to, nullptr);
    CanvasFingerGo* finger = CanvasFingerGo::_instance;
    EXPECT_EQ(finger->f, 1);
    EXPECT_TRUE(from->Rect()->ScreenContains(finger->point1.xy())) << from->Path();
    // On the place: its picture, or the area around it that takes the drop too.
    const GameObject* area = to->Find("DropArea");
    EXPECT_TRUE(to->Rect()->ScreenContains(finger->point2.xy()) || (area && area->Rect()->ScreenContains(finger->point2.xy())))
        << to->Path();
    EXPECT_AT(main->canvasFinger->Position().xy(), finger->point1.xy()) << "starts at once";
    // Half of the 1.7 s cycle, so the pointer should be at its far end.
    StepSeconds(0.85f);
    EXPECT_AT(main->canvasFinger->Position().xy(), finger->point2.xy()) << "one leg of the glide";

    GameObject* piece = c.piece(main);
    const Vector2 start = ScreenOf(piece);
    Press(start);
    // Moves 15 px at a time to 60 px in all; the pointer must be gone before the release.
    for (int i = 1; i <= 4; ++i) MoveTo(start + Vector2(15.f * i, 0));
    EXPECT_FALSE(main->canvasFinger->ActiveSelf());
    Release(start + Vector2(60, 0));
}

TEST_P(DragTutorialTest, NoPointerAtAnyOtherBonusLevelNumber) {
    const TutorialCase& c = GetParam();
    // For Half1 these are 4, 6 and 15; the last shows that a shared final digit is not enough.
    for (int n : {c.bonusLevelNumer - 1, c.bonusLevelNumer + 1, c.bonusLevelNumer + 10}) {
        GameObject* level = Play(c.level, n);
        EXPECT_FALSE(main->canvasFinger->ActiveSelf()) << "bonusLevelNumer " << n;
        // Switched off so that the next Play is a fresh activation.
        level->SetActive(false);
        Step();
    }
}

TEST_P(DragTutorialTest, TheTutorialFlagEndsWithTheActivation) {
    const TutorialCase& c = GetParam();
    GameObject* level = Play(c.level, c.bonusLevelNumer);
    ASSERT_TRUE(main->canvasFinger->ActiveSelf());
    level->SetActive(false);
    // Hidden by hand, so a pointer seen at the end can only come from the second activation.
    main->canvasFinger->SetActive(false);
    Step();
    Play(c.level, c.bonusLevelNumer + 7);
    EXPECT_FALSE(main->canvasFinger->ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(Kinds, DragTutorialTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.level); });
