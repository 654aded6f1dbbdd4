/*
 * Checks what a player sees while a piece is held and after it is let go: the copy that follows
 * the finger, the mark left by a refused drop, and a second kind of drag that places a piece by
 * distance. Canvas pieces go through press, move and release on a board set up by Play, and the
 * board is then searched for copies and marks. The world-space kind has a small scene built by
 * hand, whose targets stay inactive until a piece is placed. Screen size has to be set a frame
 * before Play, since positions and offsets depend on the canvas scale.
 */
#include "engine/Camera.h"
#include "levels/drag/DragFixture.h"
#include "levels/drag/ShadowDrag.h"

using namespace engine;

namespace {

class DragPiecesTest : public DragFixture {
protected:
    // A slot that piece k does not belong on.
    GameObject* WrongSlotFor(int k) {
        // Takes the lowest-numbered slot with another picture. The three slots show three
        // different pictures, so at most one is skipped and the answer is slot 1 or slot 2.
        for (int j = 1; j <= 3; ++j)
            if (Base(SpriteOf(Slot(j))) != Base(SpriteOf(Piece(k)))) return Slot(j);
        return nullptr;
    }
    // Two levels above a piece (piece, container, board). Drag copies and refusal marks are both
    // looked for here.
    GameObject* Board() const { return main->dragDrop1->Parent(); }
};

// The three sizes used below all have the shape 9:16 (540/960 = 1080/1920 = 1440/2560), so the
// canvas scale changes from case to case but the layout does not.
struct ScreenCase {
    int width, height;
};

// GoogleTest finds this by its name and argument type and uses it to print the parameter in
// failure messages.
void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.width << "x" << c.height; }

class DragCopyTest : public DragPiecesTest, public ::testing::WithParamInterface<ScreenCase> {};

}  // namespace

// The copy stays under the finger whatever the canvas scale, since movement in pixels is
// divided by it.
TEST_P(DragCopyTest, CopyFollowsTheFingerAboveEverythingWhileThePieceWaitsInvisible) {
    world.screenWidth = GetParam().width;
    world.screenHeight = GetParam().height;
    // One frame at the new size lets the canvas take its scale before the level is laid out and
    // before scaleFactor is read below.
    Step();
    Play("Shadow1");
    // Switched on by hand, so that the later check sees it go off because of the drag and not
    // because it was never shown.
    main->canvasFinger->SetActive(true);
    GameObject* piece = Piece(2);
    const Vector2 start = ScreenOf(piece);
    const Vector2 size = piece->Rect()->ScreenSize();
    const int taps = Haptics();
    // Offsets are multiplied by the scale so that the drag covers the same 30 by 220 canvas units
    // on each screen. The finger then ends over no slot in all three cases.
    const float k = canvas->scaleFactor;
    const Vector2 end = start + Vector2(30, 220) * k;

    Press(start);
    MoveTo(start + Vector2(30, 0) * k);
    // The copy is later expected exactly at this point, so the distance covered before the drag
    // began must not be lost.
    MoveTo(end);
    ASSERT_EQ(DragCopies(Board()), 1) << "the copy is a child of the piece's grandparent";
    // The copy keeps the name of the piece, so a search by name can match more than one object;
    // the last match is taken as the copy.
    GameObject* copy = DragPiecesTest::Named(Board(), "Piece").back();
    auto* top = copy->GetComponent<Canvas>();
    EXPECT_EQ(top->sortingOrder, 2);
    EXPECT_EQ(copy->GetComponent<DragDrop>(), nullptr) << "the copy cannot be dragged";
    // The copy lies right under the finger. If it blocked raycasts it would catch the drop meant
    // for the slot below it.
    EXPECT_FALSE(copy->GetComponent<CanvasGroup>()->blocksRaycasts);
    EXPECT_EQ(SpriteOf(copy), SpriteOf(piece));
    EXPECT_AT(ScreenOf(copy), end);
    EXPECT_AT(copy->Rect()->ScreenSize(), size);
    EXPECT_EQ(Alpha(piece), 0.f);
    EXPECT_FALSE(main->canvasFinger->ActiveSelf()) << "the tutorial pointer goes at the start of a drag";
    EXPECT_EQ(Haptics(), taps + 1);
    // Drawn last: the copy's graphics come after every other graphic.
    const auto draw = world.events().DrawList();
    // Calling back() on an empty list is undefined, so this has to stop the test first.
    ASSERT_FALSE(draw.empty());
    EXPECT_EQ(draw.back().graphic->gameObject(), copy);

    Release(end);  // over no slot
    EXPECT_EQ(DragCopies(Board()), 0);
    EXPECT_EQ(Alpha(piece), 1.f);
    EXPECT_AT(ScreenOf(piece), start);
    EXPECT_EQ(Haptics(), taps + 1) << "no drop, no tap";
}

// Test name suffixes may hold only letters, digits and underscores, which "1080x1920" satisfies.
INSTANTIATE_TEST_SUITE_P(Screens, DragCopyTest,
                         ::testing::Values(ScreenCase{1080, 1920}, ScreenCase{540, 960}, ScreenCase{1440, 2560}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

TEST_F(DragPiecesTest, TheRefusalMarkGrowsThenFadesAndGoesAfterHalfASecond) {
    Play("Shadow1");
    GameObject* slot = WrongSlotFor(1);
    // Off the slot's centre on purpose: a mark placed at the slot instead of at the finger would
    // fail the position check below.
    const Vector2 at = ScreenOf(slot) + Vector2(-70, 45);
    DragTo(Piece(1), at);
    auto marks = Marks(Board());
    ASSERT_EQ(marks.size(), 1u);
    GameObject* mark = marks[0];
    // The raw pointer cannot tell whether the mark still exists. The reference gives null once it
    // is destroyed, which both the loop and the last check rely on.
    const ObjRef ref = mark->Ref();
    Image* img = Img(mark);
    EXPECT_EQ(img->sprite, slot->GetComponent<ItemSlot>()->failedSprite);
    EXPECT_EQ(img->color, ItemSlot::kFailedColor);
    EXPECT_EQ(mark->Rect()->Size(), Vector2(150, 150));
    EXPECT_AT(mark->Position().xy(), at);
    const float t0 = world.time() - kDt;  // made during the release frame

    struct Moment {
        float at;
        float minScale, maxScale;
        float minAlpha, maxAlpha;
    };
    // Scale grows from 0.7 to 0.9 and then holds; alpha stays at 1 until the growth is over and
    // then falls. Rows between the end points give a band instead of one value, so the exact
    // easing curve is not fixed here.
    const Moment table[] = {
        {0.0f, 0.7f, 0.7f, 1, 1},
        {0.2f, 0.75f, 0.88f, 1, 1},
        {0.38f, 0.88f, 0.9f, 1, 1},
        {0.45f, 0.9f, 0.9f, 0.05f, 0.95f},
    };
    for (const Moment& m : table) {
        // Each wait is worked out from t0, so rounding to whole frames does not add up over the
        // rows. In the first row the mark is already one frame old and the argument is 0 - kDt, so
        // the starting scale is still expected.
        StepSeconds(m.at - (world.time() - t0));
        SCOPED_TRACE(testing::Message() << "at " << m.at << " s");
        ASSERT_TRUE(ref.Get());
        EXPECT_GE(mark->LocalScale().x, m.minScale - 1e-4f);
        EXPECT_LE(mark->LocalScale().x, m.maxScale + 1e-4f);
        EXPECT_GE(img->color.a, m.minAlpha - 1e-4f);
        EXPECT_LE(img->color.a, m.maxAlpha + 1e-4f);
    }
    StepSeconds(0.52f - (world.time() - t0));
    EXPECT_FALSE(ref.Get()) << "the mark has destroyed itself";
}

TEST_F(DragPiecesTest, TwoQuickRefusalsShowTwoMarksEachWhereItsCopyWasLetGo) {
    Play("Shadow1");
    const Vector2 a = ScreenOf(WrongSlotFor(1)) + Vector2(50, 50);
    const Vector2 b = ScreenOf(WrongSlotFor(2)) + Vector2(-50, -30);
    DragTo(Piece(1), a);
    DragTo(Piece(2), b);
    auto marks = Marks(Board());
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_AT(marks[0]->Position().xy(), a);
    EXPECT_AT(marks[1]->Position().xy(), b);
    // The first mark has been growing for the whole length of the second drag, so it must be the
    // larger one.
    EXPECT_GT(marks[0]->LocalScale().x, marks[1]->LocalScale().x) << "each runs on its own time";
    // Between the two ends of life: the second mark is about 0.35 s old and remains, while the
    // first is older by the length of the second drag and has passed its half second. After 0.3 s
    // more the second is about 0.65 s old and gone too.
    StepSeconds(0.35f);
    EXPECT_EQ(Marks(Board()).size(), 1u);
    StepSeconds(0.3f);
    EXPECT_EQ(Marks(Board()).size(), 0u);
}

TEST_F(DragPiecesTest, ADropWithoutADraggedObjectChangesNothing) {
    Play("Shadow1");
    const int taps = Haptics();
    PointerEventData e;
    e.position = ScreenOf(Slot(1));
    // The handler is called directly, because a real release with nothing held would not reach it.
    // The event carries a position but no dragged object.
    Slot(1)->GetComponent<ItemSlot>()->OnDrop(e);
    Step();
    EXPECT_EQ(Haptics(), taps);
    EXPECT_EQ(Marks(Board()).size(), 0u);
    EXPECT_EQ(Img(Slot(1))->color, Color(0, 0, 0, 0.5f));
}

namespace {

// A canvas piece placed onto world-space targets of a level object by distance.
class ShadowDragTest : public SceneFixture {
protected:
    ShadowDragTest() {
        level = world.Create("Level");
        // The two targets mirror each other at (2, 3) and (-2, 3), 4 units apart, so a copy near
        // one is far from the other. They start inactive, and becoming active is how a placement
        // shows.
        for (auto [name, x] : {std::pair{"T1", 2.f}, std::pair{"T2", -2.f}}) {
            GameObject* t = world.Create(name, level);
            t->AddComponent<SpriteRenderer>();
            t->SetPosition({x, 3, 0});
            t->SetActive(false);
        }
        GameObject* templates = world.Create("Templates");
        // The parent's scale of 2 and the template's own 0.5 multiply to 1, so a copy that ignored
        // the parent would come out at half size.
        templates->SetLocalScale({2, 2, 1});
        pp = world.Create("pp", templates);
        pp->AddComponent<SpriteRenderer>();
        pp->SetLocalScale({0.5f, 0.5f, 1});
        pp->SetActive(false);

        // Home and piece share one position, so a piece sent back home can be checked against the
        // home's anchored position.
        place = MakeUiImage("Home1", {540, 400}, {160, 160});
        piece = MakeUiImage("Drag1", {540, 400}, {160, 160});
        piece->AddComponent<CanvasGroup>();
        drag = piece->AddComponent<ShadowDrag>();
        drag->canvas = canvas;
        drag->place = place;
        drag->pp = pp;
        drag->curLevel = level;
        Step();
    }
    // The copy hangs 1 world unit above the finger, so the finger has to go 1 lower: for a copy at
    // (2, 3) it is lifted at (2, 2).
    Vector2 ScreenForCloneAt(Vector3 p) { return ScreenOfWorld({p.x, p.y - 1, 0}); }

    GameObject *level, *pp, *place, *piece;
    ShadowDrag* drag;
};

struct PlaceCase {
    const char* name;
    Vector3 cloneAt;  // where the world-space copy is when the finger lifts
    bool placesOn1;
};

void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }

class ShadowDragPlaceTest : public ShadowDragTest, public ::testing::WithParamInterface<PlaceCase> {};

}  // namespace

TEST_F(ShadowDragTest, PressShowsAWorldCopyAboveThePieceThatFollowsIt) {
    Press({540, 400});
    GameObject* copy = drag->wordClone.Get();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Parent(), nullptr);
    // The template itself is inactive, so the copy has to be switched on separately.
    EXPECT_TRUE(copy->ActiveSelf());
    EXPECT_EQ(copy->LocalScale(), Vector3(1, 1, 1)) << "its own scale times the template parent's";
    EXPECT_EQ(copy->GetComponent<SpriteRenderer>()->sortingOrder, 10);
    const Vector3 w = camera->ScreenToWorldPoint({540, 400});
    EXPECT_NEAR(copy->Position().x, w.x, 1e-3);
    EXPECT_NEAR(copy->Position().y, w.y + 1, 1e-3);
    EXPECT_EQ(piece->GetComponent<CanvasGroup>()->alpha, 0.f);
    EXPECT_FALSE(piece->GetComponent<CanvasGroup>()->blocksRaycasts);

    // Pressed and let go without a drag: the end step runs once, from the pointer up.
    Release({540, 400});
    EXPECT_FALSE(drag->wordClone.Get());
    EXPECT_EQ(piece->GetComponent<CanvasGroup>()->alpha, 1.f);
    EXPECT_TRUE(piece->GetComponent<CanvasGroup>()->blocksRaycasts);
    EXPECT_TRUE(piece->ActiveSelf());
}

TEST_P(ShadowDragPlaceTest, LettingGoPlacesThePieceOnlyNearTheTargetWithItsDigit) {
    const PlaceCase c = GetParam();
    const Vector2 to = ScreenForCloneAt(c.cloneAt);
    // Pointer up and the end of the drag both run the end step in the release frame.
    Drag({540, 400}, to);
    EXPECT_EQ(level->Find("T1")->ActiveSelf(), c.placesOn1);
    EXPECT_FALSE(level->Find("T2")->ActiveSelf()) << "another digit is never a target";
    EXPECT_EQ(piece->ActiveSelf(), !c.placesOn1);
    // A placement hides the home together with the piece; a miss leaves both on show.
    EXPECT_EQ(place->ActiveSelf(), !c.placesOn1);
    EXPECT_FALSE(drag->wordClone.Get());
    EXPECT_EQ(piece->GetComponent<CanvasGroup>()->alpha, 1.f);
    EXPECT_AT(piece->Rect()->AnchoredPosition(), place->Rect()->AnchoredPosition()) << "back at its home";
}

// JustInside is 0.6 off T1 on both axes, a distance of about 0.85; JustOutside is 0.75 off, about
// 1.06. The accepted distance therefore has to lie between those two.
INSTANTIATE_TEST_SUITE_P(Releases, ShadowDragPlaceTest,
                         ::testing::Values(PlaceCase{"OnTarget", {2, 3, 0}, true},
                                           PlaceCase{"JustInside", {2.6f, 3.6f, 0}, true},
                                           PlaceCase{"JustOutside", {2.75f, 3.75f, 0}, false},
                                           PlaceCase{"OnOtherDigit", {-2, 3, 0}, false}),
                         [](const auto& info) { return std::string(info.param.name); });
