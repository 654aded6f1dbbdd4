#include <set>

#include "levels/drag/DragFixture.h"

using namespace engine;

namespace {

// The shadow and the half level share the pieces and slots; they differ in what the slots show.
struct MatchKind {
    const char* level;
    char16_t type;
    bool silhouettes;  // slots start as dark silhouettes of whole pictures, else as left halves
};

void PrintTo(const MatchKind& k, std::ostream* os) { *os << k.level; }

class MatchLevelTest : public DragFixture, public ::testing::WithParamInterface<MatchKind> {
protected:
    // The slot that piece k belongs on: the one showing (part of) the same picture.
    GameObject* SlotFor(int k) {
        for (int j = 1; j <= 3; ++j)
            if (Base(SpriteOf(Slot(j))) == Base(SpriteOf(Piece(k)))) return Slot(j);
        ADD_FAILURE() << "no slot for piece " << k;
        return Slot(1);
    }
    static bool Lit(GameObject* slot) {
        return Img(slot)->color == Color::White() && SpriteOf(slot)->part == Sprite::Part::Whole;
    }
};

}  // namespace

TEST_P(MatchLevelTest, SetUpDealsTheThreePicturesSoNoSlotHoldsItsOwnNumber) {
    const MatchKind kind = GetParam();
    Play(kind.level);
    std::set<std::string> pieces, slots;
    for (int n = 1; n <= 3; ++n) {
        ASSERT_TRUE(Slot(n)->ActiveInHierarchy());
        ASSERT_TRUE(Container(n)->ActiveInHierarchy());
        EXPECT_EQ(Alpha(Piece(n)), 1.f);
        EXPECT_NE(Base(SpriteOf(Slot(n))), Base(SpriteOf(Piece(n)))) << "slot " << n << " shows piece " << n;
        EXPECT_EQ(Slot(n)->GetComponent<ItemSlot>()->type, kind.type);
        EXPECT_FALSE(Lit(Slot(n)));
        if (kind.silhouettes) {
            EXPECT_EQ(Img(Slot(n))->color, Color(0, 0, 0, 0.5f));
            EXPECT_EQ(SpriteOf(Slot(n))->part, Sprite::Part::Whole);
            EXPECT_EQ(SpriteOf(SlotFor(n)), SpriteOf(Piece(n))) << "a silhouette is the picture itself, darkened";
        } else {
            EXPECT_EQ(Img(Slot(n))->color, Color::White());
            EXPECT_EQ(SpriteOf(Slot(n))->part, Sprite::Part::Left);
            EXPECT_EQ(SpriteOf(Piece(n))->part, Sprite::Part::Right);
        }
        pieces.insert(Base(SpriteOf(Piece(n))));
        slots.insert(Base(SpriteOf(Slot(n))));
    }
    EXPECT_EQ(pieces.size(), 3u);
    EXPECT_EQ(pieces, slots);
}

TEST_P(MatchLevelTest, EachRightDropLightsItsSlotAndTakesThePieceAndTheThirdWinsOnceAfterOneSecond) {
    Play(GetParam().level);
    for (int k = 1; k <= 3; ++k) {
        GameObject* slot = SlotFor(k);
        const std::string picture = Base(SpriteOf(Piece(k)));
        const int taps = Haptics();
        DragTo(Piece(k), slot);
        EXPECT_TRUE(Lit(slot)) << "piece " << k;
        EXPECT_EQ(SpriteOf(slot)->name, picture) << "the whole picture stands in the slot";
        EXPECT_FALSE(Container(k)->ActiveSelf()) << "the matched piece leaves";
        EXPECT_EQ(Alpha(Piece(k)), 0.f) << "hidden during the drop, it gets no end of drag";
        EXPECT_EQ(DragCopies(Container(k)->Parent()), 0) << "hiding the piece removed its drag copy";
        EXPECT_EQ(Haptics(), taps + 2) << "one tap at the start of the drag, one at the drop";
        EXPECT_EQ(Wins(), k == 3 ? 1 : 0);
    }
    EXPECT_FLOAT_EQ(main->tdelayWin, 1.f);
    StepSeconds(0.9f);
    EXPECT_FALSE(main->greenWin->ActiveSelf());
    StepSeconds(0.2f);
    EXPECT_TRUE(main->greenWin->ActiveSelf());
    EXPECT_EQ(Wins(), 1);
}

TEST_P(MatchLevelTest, WrongDropsAndDropsOnALitSlotOnlyShowTheMark) {
    Play(GetParam().level);
    // Piece 1 on a slot that is not its own, let go off the slot's centre.
    GameObject* wrong = SlotFor(2) == SlotFor(1) ? SlotFor(3) : SlotFor(2);
    const Vector2 at = ScreenOf(wrong) + Vector2(60, -50);
    const Vector2 home = ScreenOf(Piece(1));
    DragTo(Piece(1), at);
    auto marks = Marks(wrong->Parent());
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_AT(marks[0]->Position().xy(), at);
    EXPECT_FALSE(Lit(wrong));
    EXPECT_TRUE(Container(1)->ActiveSelf());
    EXPECT_EQ(Alpha(Piece(1)), 1.f);
    EXPECT_AT(ScreenOf(Piece(1)), home);

    // A lit slot has lost its own piece: anything else dropped there is refused.
    DragTo(Piece(2), SlotFor(2));
    ASSERT_TRUE(Lit(SlotFor(2)));
    const std::string lit = SpriteOf(SlotFor(2))->name;
    DragTo(Piece(3), SlotFor(2));
    EXPECT_EQ(Marks(wrong->Parent()).size(), 2u);
    EXPECT_EQ(SpriteOf(SlotFor(2))->name, lit);
    EXPECT_TRUE(Container(3)->ActiveSelf());
    EXPECT_EQ(Wins(), 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, MatchLevelTest,
                         ::testing::Values(MatchKind{"Shadow1", u'4', true}, MatchKind{"Half1", u'5', false}),
                         [](const auto& info) { return std::string(info.param.level); });

// One kind played (one piece matched), left, and the other kind played on the same boards.
struct Sequence {
    const char* first;
    const char* second;
    char16_t secondType;
    Color secondColor;
};

void PrintTo(const Sequence& s, std::ostream* os) { *os << s.first << " then " << s.second; }

class SharedBoardsTest : public DragFixture, public ::testing::WithParamInterface<Sequence> {};

TEST_P(SharedBoardsTest, TheNextKindRewritesTheSlotsAndBringsThePiecesBack) {
    const Sequence s = GetParam();
    GameObject* first = Play(s.first);
    for (int j = 1; j <= 3; ++j)
        if (Base(SpriteOf(Slot(j))) == Base(SpriteOf(Piece(1)))) DragTo(Piece(1), Slot(j));
    ASSERT_FALSE(Container(1)->ActiveSelf());
    ASSERT_EQ(Alpha(Piece(1)), 0.f);
    first->SetActive(false);
    Step();
    for (int j = 1; j <= 3; ++j) EXPECT_FALSE(Slot(j)->ActiveSelf()) << "leaving hides the slots";

    Play(s.second);
    for (int n = 1; n <= 3; ++n) {
        EXPECT_TRUE(Container(n)->ActiveSelf());
        EXPECT_EQ(Alpha(Piece(n)), 1.f);
        EXPECT_EQ(Slot(n)->GetComponent<ItemSlot>()->type, s.secondType);
        EXPECT_EQ(Img(Slot(n))->color, s.secondColor);
        EXPECT_NE(SpriteOf(Slot(n))->part, Sprite::Part::Right);
    }
    // And the slots answer to the second kind's deal.
    for (int j = 1; j <= 3; ++j)
        if (Base(SpriteOf(Slot(j))) == Base(SpriteOf(Piece(1)))) {
            DragTo(Piece(1), Slot(j));
            EXPECT_EQ(Img(Slot(j))->color, Color::White());
            EXPECT_EQ(SpriteOf(Slot(j))->part, Sprite::Part::Whole);
        }
    EXPECT_FALSE(Container(1)->ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(Orders, SharedBoardsTest,
                         ::testing::Values(Sequence{"Half1", "Shadow1", u'4', Color(0, 0, 0, 0.5f)},
                                           Sequence{"Shadow1", "Half1", u'5', Color::White()}),
                         [](const auto& info) {
                             return std::string(info.param.first) + "Then" + info.param.second;
                         });

namespace {
class MissingHalfTest : public DragFixture {
protected:
    static GameObject* MissingHalf(GameObject* slot) { return slot->Find("MissingHalf"); }
    // Piece k's own slot in the half level: the left half of the same picture.
    GameObject* HalfSlotFor(int k) {
        for (int j = 1; j <= 3; ++j)
            if (Base(SpriteOf(Slot(j))) == Base(SpriteOf(Piece(k)))) return Slot(j);
        ADD_FAILURE() << "no slot for piece " << k;
        return Slot(1);
    }
};
}  // namespace

TEST_F(MissingHalfTest, EachWaitingSlotShowsWhereItsHalfGoesButNotWhichUntilTheRightDrop) {
    Play("Half1");
    const Sprite* hint = SpriteOf(MissingHalf(Slot(1)));
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->source, Sprite::Source::Shape) << "a plain shape, not a picture";
    for (int k = 1; k <= 3; ++k) {
        GameObject* slot = HalfSlotFor(k);
        GameObject* missing = MissingHalf(slot);
        ASSERT_NE(missing, nullptr);
        EXPECT_TRUE(missing->ActiveInHierarchy()) << "slot " << slot->name;
        // The same for every slot: it cannot tell the halves apart, so it gives no answer away.
        EXPECT_EQ(SpriteOf(missing), hint) << "slot " << slot->name;
        for (int p = 1; p <= 3; ++p) EXPECT_NE(Base(SpriteOf(missing)), Base(SpriteOf(Piece(p))));
        const Color c = Img(missing)->color;
        EXPECT_GT(c.a, 0.f);
        EXPECT_LT(c.a, 0.3f) << "faint, well below a silhouette";
        EXPECT_FALSE(Img(missing)->raycastTarget);
        // Where the right half of the whole picture will stand: beside the left half, the same size.
        EXPECT_EQ(missing->Rect()->Size(), slot->Rect()->Size());
        const Vector2 mid = (ScreenOf(slot) + ScreenOf(missing)) * 0.5f;
        EXPECT_AT(mid, ScreenOf(slot->Find("DropArea")));
        EXPECT_GT(ScreenOf(missing).x, ScreenOf(slot).x);
    }

    // A wrong drop leaves it; a drop right on the outline is a drop on the slot.
    GameObject* own = HalfSlotFor(1);
    GameObject* other = HalfSlotFor(2);
    DragTo(Piece(1), MissingHalf(other));
    EXPECT_TRUE(MissingHalf(other)->ActiveInHierarchy());
    EXPECT_TRUE(Container(1)->ActiveSelf());
    DragTo(Piece(1), MissingHalf(own));
    EXPECT_FALSE(Container(1)->ActiveSelf()) << "the drop on the outline was taken";
    EXPECT_EQ(SpriteOf(own)->part, Sprite::Part::Whole);
    EXPECT_FALSE(MissingHalf(own)->ActiveInHierarchy()) << "the whole picture needs no outline";
    EXPECT_TRUE(MissingHalf(other)->ActiveInHierarchy());
}

TEST_F(MissingHalfTest, ShadowSlotsAfterAHalfLevelShowNoOutline) {
    GameObject* half = Play("Half1");
    half->SetActive(false);
    Step();
    Play("Shadow1");
    for (int j = 1; j <= 3; ++j) {
        ASSERT_TRUE(Slot(j)->ActiveInHierarchy());
        ASSERT_NE(MissingHalf(Slot(j)), nullptr);
        EXPECT_FALSE(MissingHalf(Slot(j))->ActiveInHierarchy()) << "slot " << j;
    }
}
