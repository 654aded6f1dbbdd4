#include <algorithm>
#include <array>
#include <set>
#include <stdexcept>

#include "engine/FrameRecord.h"
#include "levels/drag/DragFixture.h"
#include "kinds/KeyTarget.h"
#include "levels/drag/DragKeys.h"
#include "levels/drag/SpriteFit.h"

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
        // Works before and after the match: a half and the whole picture have the same base name,
        // and a matched piece keeps its sprite while hidden. That is why SlotFor(2) can still be
        // asked for once piece 2 is gone.
        for (int j = 1; j <= 3; ++j)
            if (Base(SpriteOf(Slot(j))) == Base(SpriteOf(Piece(k)))) return Slot(j);
        // ADD_FAILURE is used because the ASSERT macros cannot leave a function that returns a
        // value. A real slot is returned so that the caller does not go on with null.
        ADD_FAILURE() << "no slot for piece " << k;
        return Slot(1);
    }
    static bool Lit(GameObject* slot) {
        // Both conditions are needed. A half slot is white from the start but shows a left part,
        // and a silhouette shows the whole picture but is dark.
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
            // Compares the sprite objects and not just their names: both must be the very same
            // picture, with the darkness coming from the image colour.
            EXPECT_EQ(SpriteOf(SlotFor(n)), SpriteOf(Piece(n))) << "a silhouette is the picture itself, darkened";
        } else {
            EXPECT_EQ(Img(Slot(n))->color, Color::White());
            EXPECT_EQ(SpriteOf(Slot(n))->part, Sprite::Part::Left);
            EXPECT_EQ(SpriteOf(Piece(n))->part, Sprite::Part::Right);
        }
        pieces.insert(Base(SpriteOf(Piece(n))));
        slots.insert(Base(SpriteOf(Slot(n))));
    }
    // A set drops duplicates, so a size of 3 proves that three different pictures were dealt.
    // Equal sets then mean that each piece has a slot.
    EXPECT_EQ(pieces.size(), 3u);
    EXPECT_EQ(pieces, slots);
}

TEST_P(MatchLevelTest, EachRightDropLightsItsSlotAndTakesThePieceAndTheThirdWinsOnceAfterOneSecond) {
    Play(GetParam().level);
    for (int k = 1; k <= 3; ++k) {
        GameObject* slot = SlotFor(k);
        // Taken before the drag, so the check after the drop does not depend on what the drop does
        // to the piece.
        const std::string picture = Base(SpriteOf(Piece(k)));
        const int taps = Haptics();
        DragTo(Piece(k), slot);
        EXPECT_TRUE(Lit(slot)) << "piece " << k;
        EXPECT_EQ(SpriteOf(slot)->name, picture) << "the whole picture stands in the slot";
        EXPECT_FALSE(Container(k)->ActiveSelf()) << "the matched piece leaves";
        EXPECT_EQ(Alpha(Piece(k)), 0.f) << "hidden during the drop, it gets no end of drag";
        EXPECT_EQ(DragCopies(Container(k)->Parent()), 0) << "hiding the piece removed its drag copy";
        EXPECT_EQ(Haptics(), taps + 2) << "one tap at the start of the drag, one at the drop";
        // The win is counted in the same step as the third drop, while the green screen follows a
        // second later.
        EXPECT_EQ(Wins(), k == 3 ? 1 : 0);
    }
    EXPECT_FLOAT_EQ(main->tdelayWin, 1.f);
    // 0.9 s and then 0.2 s more put the two checks on either side of the 1 s delay, at about 0.9
    // and 1.1.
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
    // Marks are added beside the slot, under its parent, so the slot's own children stay as they
    // were.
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
    // The name is copied out as a string, so it can be compared after the next drop even if the
    // slot's sprite is replaced.
    const std::string lit = SpriteOf(SlotFor(2))->name;
    DragTo(Piece(3), SlotFor(2));
    // The mark of piece 1 and the new one of piece 3; the right drop between them adds none. The
    // count of 2 needs the first mark to be alive still, so no waiting may be added between these
    // drags.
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
    // One match leaves the boards in the state that the next set-up has to undo. If no slot
    // matched, nothing would be dragged and the assertion after the loop would stop the test.
    for (int j = 1; j <= 3; ++j)
        if (Base(SpriteOf(Slot(j))) == Base(SpriteOf(Piece(1)))) DragTo(Piece(1), Slot(j));
    ASSERT_FALSE(Container(1)->ActiveSelf());
    ASSERT_EQ(Alpha(Piece(1)), 0.f);
    // Leaving has to come before the second Play, since both kinds write to the same slots; the
    // frame after it lets the hiding take effect.
    first->SetActive(false);
    Step();
    for (int j = 1; j <= 3; ++j) EXPECT_FALSE(Slot(j)->ActiveSelf()) << "leaving hides the slots";

    Play(s.second);
    for (int n = 1; n <= 3; ++n) {
        EXPECT_TRUE(Container(n)->ActiveSelf());
        EXPECT_EQ(Alpha(Piece(n)), 1.f);
        EXPECT_EQ(Slot(n)->GetComponent<ItemSlot>()->type, s.secondType);
        EXPECT_EQ(Img(Slot(n))->color, s.secondColor);
        // Slots show a whole picture or a left half; right halves belong to the pieces.
        EXPECT_NE(SpriteOf(Slot(n))->part, Sprite::Part::Right);
    }
    // And the slots answer to the second kind's deal.
    for (int j = 1; j <= 3; ++j)
        if (Base(SpriteOf(Slot(j))) == Base(SpriteOf(Piece(1)))) {
            DragTo(Piece(1), Slot(j));
            EXPECT_EQ(Img(Slot(j))->color, Color::White());
            EXPECT_EQ(SpriteOf(Slot(j))->part, Sprite::Part::Whole);
        }
    // Also fails if the loop found no slot for piece 1, in which case its checks would have been
    // skipped.
    EXPECT_FALSE(Container(1)->ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(Orders, SharedBoardsTest,
                         ::testing::Values(Sequence{"Half1", "Shadow1", u'4', Color(0, 0, 0, 0.5f)},
                                           Sequence{"Shadow1", "Half1", u'5', Color::White()}),
                         [](const auto& info) {
                             // Spelled without spaces, unlike the printed form above, because
                             // spaces are not allowed in test names: "Half1ThenShadow1".
                             return std::string(info.param.first) + "Then" + info.param.second;
                         });

namespace {
class HalfTilesTest : public DragFixture {
protected:
    static GameObject* Tile(GameObject* slot) { return slot->GetComponent<SpriteFit>()->waitingTile; }
    // Piece k's own slot in the half level: the left half of the same picture.
    GameObject* HalfSlotFor(int k) {
        for (int j = 1; j <= 3; ++j)
            if (Base(SpriteOf(Slot(j))) == Base(SpriteOf(Piece(k)))) return Slot(j);
        ADD_FAILURE() << "no slot for piece " << k;
        return Slot(1);
    }
    const content::HalfCut& CutOf(const std::string& picture) const {
        const content::HalfLevel& l = content.List<content::HalfLevel>()[0];
        for (size_t i = 0; i < l.pictures.size(); ++i)
            if (l.pictures[i] == picture) return l.cuts[i];
        throw std::runtime_error("no cut for " + picture);
    }
    static Vector2 ScreenSize(const GameObject* o) { return o->Rect()->Size() * o->LossyScale().x; }
    static float Side(const std::array<float, 4>& b) { return std::max(b[2] - b[0], b[3] - b[1]); }
};
}  // namespace

// The piece card and the half's box that a whole picture fills (DragScene.cpp).
constexpr float kCard = 240, kHalfBox = 200;

TEST_F(HalfTilesTest, EachHalfStandsCentredInItsTileAndBothHalvesOfAPictureAtOneScale) {
    Play("Half1");
    for (int k = 1; k <= 3; ++k) {
        GameObject* slot = HalfSlotFor(k);
        GameObject* piece = Piece(k);
        const std::string picture = Base(SpriteOf(piece));
        const content::HalfCut& cut = CutOf(picture);
        // Centred: the half's drawn box is all the picture draws, and it stands on its tile's centre.
        EXPECT_AT(ScreenOf(slot), ScreenOf(Tile(slot))) << picture;
        EXPECT_AT(ScreenOf(piece), ScreenOf(Container(k)->Find("Back"))) << picture;
        const ArtBox l = DrawnBox(*SpriteOf(slot)), r = DrawnBox(*SpriteOf(piece));
        EXPECT_EQ((std::array<float, 4>{l.x0, l.y0, l.x1, l.y1}), cut.left) << picture;
        EXPECT_EQ((std::array<float, 4>{r.x0, r.y0, r.x1, r.y1}), cut.right) << picture;

        // One scale for both halves: the square's side each is cut from is the same on screen,
        // and the larger half spans what a whole picture spans of its box.
        const Vector2 left = ScreenSize(slot), right = ScreenSize(piece);
        const float leftSide = left.x / (l.x1 - l.x0), rightSide = right.x / (r.x1 - r.x0);
        EXPECT_NEAR(leftSide, rightSide, 0.5f) << picture;
        EXPECT_NEAR(left.y / (l.y1 - l.y0), leftSide, 0.5f) << picture << ": the half keeps its shape";
        const float scale = slot->LossyScale().x;
        EXPECT_NEAR(std::max(Side(cut.left), Side(cut.right)) * leftSide, cut.whole * kHalfBox * scale, 0.5f) << picture;
        EXPECT_LE(std::max({left.x, left.y, right.x, right.y}), kCard * scale) << picture << ": inside its tile";
    }
    // The racing car's low, wide halves fill their width (not 60 px of a 160 px tile).
    GameObject* car = nullptr;
    for (int k = 1; k <= 3; ++k)
        if (Base(SpriteOf(Piece(k))) == "car") car = Piece(k);
    ASSERT_NE(car, nullptr);
    EXPECT_GT(ScreenSize(car).x, 0.7f * kCard * car->LossyScale().x);
}

TEST_F(HalfTilesTest, TheDraggedHalfIsThePieceItselfAndTheDrawingShowsOnlyTheHalfsBox) {
    Play("Half1");
    GameObject* piece = Piece(1);
    const Vector2 atRest = ScreenSize(piece);
    const Vector2 from = ScreenOf(piece);
    Press(from);
    for (int i = 1; i <= 5; ++i) MoveTo(from + Vector2{0, 40.f * static_cast<float>(i)});
    GameObject* copy = piece->GetComponent<DragDrop>()->clone.Get();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(SpriteOf(copy), SpriteOf(piece));
    EXPECT_NEAR(ScreenSize(copy).x, atRest.x, 0.5f);
    EXPECT_NEAR(ScreenSize(copy).y, atRest.y, 0.5f);
    EXPECT_AT(ScreenOf(copy), (from + Vector2{0, 200})) << "the copy stays under the finger";

    // What is drawn is the half's box of the atlas square, in the rectangle of the copy.
    FrameRecord rec;
    RecordFrame(world, rec);
    const ArtBox b = DrawnBox(*SpriteOf(piece));
    bool drawn = false;
    for (const auto& c : rec.Commands()) {
        if (c.op != FrameRecord::Picture || c.text != SpriteOf(piece)->glyph) continue;
        const std::vector<float>& v = c.values;
        if (std::abs(v[11] - b.x0) > 1e-4f || std::abs(v[12] - b.y0) > 1e-4f || std::abs(v[13] - b.x1) > 1e-4f ||
            std::abs(v[14] - b.y1) > 1e-4f)
            continue;
        if (std::abs(v[3] - atRest.x) < 1 && std::abs(v[4] - atRest.y) < 1) drawn = true;
    }
    EXPECT_TRUE(drawn) << "no picture drawn with the half's box at the piece's size";
    Release(from + Vector2{0, 200});
}

TEST_F(HalfTilesTest, EachWaitingSlotShowsTheSameFaintTileBehindItUntilTheRightDrop) {
    Play("Half1");
    const Sprite* hint = SpriteOf(Tile(Slot(1)));
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->source, Sprite::Source::Shape) << "a plain shape, not a picture";
    for (int k = 1; k <= 3; ++k) {
        GameObject* slot = HalfSlotFor(k);
        GameObject* tile = Tile(slot);
        ASSERT_NE(tile, nullptr);
        EXPECT_TRUE(tile->ActiveInHierarchy()) << "slot " << slot->name;
        // The same for every slot: it cannot tell the halves apart, so it gives no answer away.
        EXPECT_EQ(SpriteOf(tile), hint) << "slot " << slot->name;
        const Color c = Img(tile)->color;
        EXPECT_GT(c.a, 0.f);
        EXPECT_LT(c.a, 0.3f) << "faint, well below a silhouette";
        EXPECT_FALSE(Img(tile)->raycastTarget);
        // As large as a piece's card, and drawn before (under) the half.
        EXPECT_NEAR(ScreenSize(tile).x, ScreenSize(Container(1)->Find("Back")).x, 0.5f);
        EXPECT_EQ(tile->Parent(), slot->Parent());
        EXPECT_LT(tile->SiblingIndex(), slot->SiblingIndex());
    }

    // A wrong drop leaves it; a drop on the tile's corner, off the half, is a drop on the slot.
    GameObject* own = HalfSlotFor(1);
    GameObject* other = HalfSlotFor(2);
    DragTo(Piece(1), ScreenOf(other));
    EXPECT_TRUE(Tile(other)->ActiveInHierarchy());
    EXPECT_TRUE(Container(1)->ActiveSelf());
    const Vector2 corner = ScreenOf(own) + ScreenSize(Tile(own)) * 0.45f;
    DragTo(Piece(1), corner);
    EXPECT_FALSE(Container(1)->ActiveSelf()) << "the drop on the tile was taken";
    EXPECT_EQ(SpriteOf(own)->part, Sprite::Part::Whole);
    EXPECT_FALSE(Tile(own)->ActiveInHierarchy()) << "the whole picture needs no tile";
    EXPECT_TRUE(Tile(other)->ActiveInHierarchy());
}

TEST_F(HalfTilesTest, TilesGoWithTheHalfLevelAndShadowSlotsShowNone) {
    GameObject* half = Play("Half1");
    half->SetActive(false);
    Step();
    for (int j = 1; j <= 3; ++j) EXPECT_FALSE(Tile(Slot(j))->ActiveInHierarchy()) << "slot " << j << " hidden";
    Play("Shadow1");
    for (int j = 1; j <= 3; ++j) {
        ASSERT_TRUE(Slot(j)->ActiveInHierarchy());
        EXPECT_FALSE(Tile(Slot(j))->ActiveInHierarchy()) << "slot " << j;
    }
}

TEST_F(HalfTilesTest, TheKeyboardFocusGoesRoundEachHalfsTile) {
    GameObject* level = Play("Half1");
    std::vector<KeyTarget> targets;
    HalfKeyTargets(world, level, targets);
    ASSERT_EQ(targets.size(), 6u) << "three pieces, three slots";
    for (const KeyTarget& t : targets) {
        const GameObject* tile = t.role == KeyTarget::Role::Piece ? t.object->Parent()->Find("Back") : Tile(t.object);
        EXPECT_AT(t.center, ScreenOf(tile)) << t.object->Path();
        EXPECT_NEAR(t.size.x, ScreenSize(tile).x, 0.5f) << t.object->Path();
        EXPECT_NEAR(t.size.y, ScreenSize(tile).y, 0.5f) << t.object->Path();
    }
    // A matched slot shows its whole picture, and its focus is the picture's own.
    GameObject* slot = HalfSlotFor(1);
    DragTo(Piece(1), slot);
    targets.clear();
    HalfKeyTargets(world, level, targets);
    for (const KeyTarget& t : targets)
        if (t.object == slot) EXPECT_NEAR(t.size.x, ScreenSize(slot).x, 0.5f);
}
