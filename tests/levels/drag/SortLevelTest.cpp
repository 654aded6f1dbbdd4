/*
 * Plays the sorting level "Sort1" through simulated drags and checks where pieces end up, along
 * with haptic taps, refusal marks, the win and the fail. The helpers find the board's parts by
 * child position, and the first letter of a piece's name selects its right place. A test starts
 * with Play, takes the current piece from Presented, drops it with Sort or DragTo, then asks
 * Presented again for the piece that follows. The tests that need a full place or a failed check
 * rename the places before Play.
 */
#include <algorithm>
#include <cmath>

#include "levels/drag/DragFixture.h"

using namespace engine;

namespace {

class SortLevelTest : public DragFixture {
protected:
    GameObject* Field() const { return main->bonusField1; }
    // Places are numbered from 1 but children from 0: Place(1) is child 0 and Place(2) child 1, so
    // child 2 is left for the item slot. Reordering the board's children breaks all these helpers.
    GameObject* Place(int i) const { return Field()->GetChild(i - 1); }
    GameObject* ItemSlotObj() const { return Field()->GetChild(2); }
    // The piece the item slot presents, or nullptr.
    GameObject* Presented() const {
        // Children waiting to be destroyed are still listed, so they are skipped here and in Live;
        // otherwise a piece on its way out could pass for the current one.
        for (GameObject* c : ItemSlotObj()->Children())
            if (!c->IsDestroyPending()) return c;
        return nullptr;
    }
    // Only 'f' is tested; any other letter counts as the second kind.
    GameObject* PlaceOfKind(char kind) const { return kind == 'f' ? Place(1) : Place(2); }
    GameObject* OtherPlace(char kind) const { return kind == 'f' ? Place(2) : Place(1); }
    // The last cell of a place's grid: free until the place is full.
    Vector2 FreeSpot(GameObject* place) const {
        const Vector2 size = place->Rect()->ScreenSize();
        // A quarter of the size off the centre is the middle of one quadrant: for a 400 by 400
        // place the offset is (100, -100).
        return ScreenOf(place) + Vector2(size.x / 4, -size.y / 4);
    }
    void Sort(GameObject* piece) { DragTo(piece, FreeSpot(PlaceOfKind(piece->name[0]))); }
    static int Live(GameObject* o) {
        int n = 0;
        for (GameObject* c : o->Children()) n += !c->IsDestroyPending();
        return n;
    }
    // Places that take both kinds: nothing is refused, and the final check can fail.
    void PlacesTakeBothKinds() {
        Place(1)->name = "Left";
        Place(2)->name = "Right";
    }
};

}  // namespace

TEST_F(SortLevelTest, PiecesComeOneAtATimeAndEachRightPlaceKeepsItUntilTheCheckWins) {
    Play("Sort1");
    ASSERT_TRUE(Field()->ActiveInHierarchy());
    EXPECT_EQ(Place(1)->ChildCount(), 1);
    EXPECT_EQ(Place(1)->GetChild(0)->name, "f1");
    EXPECT_EQ(Place(2)->GetChild(0)->name, "s1");
    ASSERT_NE(Presented(), nullptr);
    EXPECT_NE(Presented()->name, "f1") << "the cyclic shuffle never leaves the first entry first";

    std::vector<std::string> seen;
    // The win is expected straight after the sixth drop (n == 5), and no earlier.
    for (int n = 0; n < 6; ++n) {
        GameObject* piece = Presented();
        ASSERT_NE(piece, nullptr) << "piece " << n;
        EXPECT_EQ(Live(ItemSlotObj()), 1) << "one piece at a time";
        seen.push_back(piece->name);
        Sort(piece);
        EXPECT_EQ(piece->Parent(), PlaceOfKind(piece->name[0]));
        EXPECT_TRUE(piece->GetComponent<DragDrop>()->stoped);
        EXPECT_EQ(Alpha(piece), 1.f);
        EXPECT_EQ(Wins(), n == 5 ? 1 : 0);
    }
    // The deal is shuffled, so the names are sorted first; the comparison then also catches a
    // repeated or missing piece.
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<std::string>{"f1", "f2", "f3", "s1", "s2", "s3"}));
    EXPECT_EQ(Presented(), nullptr) << "nothing more to present";
    StepSeconds(2);
    EXPECT_EQ(Wins(), 1) << "the check runs once";

    // The place lays its four pictures out in a tidy grid inside itself.
    for (int p = 1; p <= 2; ++p) {
        const RectTransform* place = Place(p)->Rect();
        // One sample plus three sorted pieces.
        ASSERT_EQ(Place(p)->ChildCount(), 4);
        for (int a = 0; a < 4; ++a) {
            const RectTransform* r = Place(p)->GetChild(a)->Rect();
            const Vector2 c = r->ScreenCenter(), s = r->ScreenSize();
            EXPECT_TRUE(place->ScreenContains(c - s / 2) && place->ScreenContains(c + s / 2)) << "inside the place";
            for (int b = a + 1; b < 4; ++b) {
                const Vector2 d = c - Place(p)->GetChild(b)->Rect()->ScreenCenter();
                // Two pictures are apart if their centres differ by at least a full size on one
                // axis. With size 100, an offset of (100, 0) passes and (60, 60) fails. Only the
                // first picture's size is used, which presumes equal sizes.
                EXPECT_TRUE(std::abs(d.x) >= s.x || std::abs(d.y) >= s.y) << "pictures " << a << " and " << b << " overlap";
            }
        }
    }
}

TEST_F(SortLevelTest, TheWrongPlaceRefusesAtOnceAndPlacedPiecesAreStopped) {
    Play("Sort1");
    GameObject* piece = Presented();
    const char kind = piece->name[0];
    // Off the centre on purpose, so the mark must sit at the drop point and not merely at the
    // place's centre.
    const Vector2 at = ScreenOf(OtherPlace(kind)) + Vector2(-40, 70);
    DragTo(piece, at);
    auto marks = Marks(Field());
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_AT(marks[0]->Position().xy(), at);
    EXPECT_EQ(piece->Parent(), ItemSlotObj()) << "refused, it comes back to the item slot";
    EXPECT_AT(ScreenOf(piece), ScreenOf(ItemSlotObj()));
    EXPECT_EQ(Alpha(piece), 1.f);
    EXPECT_EQ(Live(OtherPlace(kind)), 1);

    DragTo(piece, FreeSpot(PlaceOfKind(kind)));
    ASSERT_EQ(piece->Parent(), PlaceOfKind(kind));
    const Vector2 placedAt = ScreenOf(piece);

    // A stopped piece starts no drag: no tap, no copy, and the tutorial pointer stays.
    main->canvasFinger->SetActive(true);
    const int taps = Haptics();
    Press(placedAt);
    for (int i = 1; i <= 6; ++i) MoveTo(placedAt + Vector2(0, -60.f * i));
    // Checked while the pointer is still held, since a drag copy would be looked for too late
    // after the release.
    EXPECT_EQ(DragCopies(Field()), 0);
    EXPECT_TRUE(main->canvasFinger->ActiveSelf());
    Release(placedAt + Vector2(0, -360));
    EXPECT_EQ(Haptics(), taps);
    EXPECT_EQ(piece->Parent(), PlaceOfKind(kind));
    EXPECT_AT(ScreenOf(piece), placedAt);
    EXPECT_EQ(Alpha(piece), 1.f);

    // Letting go over a placed piece reaches that piece, not the place: no tap for the drop.
    GameObject* next = Presented();
    const int before = Haptics();
    const size_t marksBefore = Marks(Field()).size();
    DragTo(next, placedAt);
    EXPECT_EQ(Haptics(), before + 1) << "only the start of the drag";
    EXPECT_EQ(next->Parent(), ItemSlotObj());
    // Not an equality, because the mark of the earlier refusal may have gone by now.
    EXPECT_LE(Marks(Field()).size(), marksBefore) << "nothing refused";
}

TEST_F(SortLevelTest, AFullPlaceIgnoresDropsButStillTaps) {
    PlacesTakeBothKinds();
    Play("Sort1");
    // Three drops of whatever kind join the sample and fill the place to four.
    for (int n = 0; n < 3; ++n) DragTo(Presented(), FreeSpot(Place(1)));
    ASSERT_EQ(Place(1)->ChildCount(), 4);
    GameObject* piece = Presented();
    const int taps = Haptics();
    DragTo(piece, ScreenOf(Place(1)) + Vector2(0, 205));  // the place's own margin
    EXPECT_EQ(Place(1)->ChildCount(), 4);
    EXPECT_EQ(piece->Parent(), ItemSlotObj());
    EXPECT_EQ(Marks(Field()).size(), 0u) << "ignored, not refused";
    // One tap for the start of the drag and one for the drop.
    EXPECT_EQ(Haptics(), taps + 2);
    EXPECT_FALSE(piece->GetComponent<DragDrop>()->stoped);
}

TEST_F(SortLevelTest, AWrongPieceFailsTheCheckAndTheRestartDealsAfreshWithTheTutorialBack) {
    PlacesTakeBothKinds();
    Play("Sort1", 1);  // the first play of the level at index 1 shows the tutorial
    EXPECT_TRUE(main->canvasFinger->ActiveSelf());
    // The first piece goes to the other kind's place; the rest fill the places to their counts.
    GameObject* first = Presented();
    DragTo(first, OtherPlace(first->name[0]));
    EXPECT_FALSE(main->canvasFinger->ActiveSelf()) << "the pointer does not come back for later pieces";
    // If the first piece is an f, the places hold 1 and 2; three more fill the first and two the
    // second. If it is an s, they hold 2 and 1, and the split is two and three. Either way both
    // reach four with a wrong piece among them.
    for (int n = 0; n < 5 && Presented(); ++n) DragTo(Presented(), FreeSpot(Place(1)->ChildCount() < 4 ? Place(1) : Place(2)));
    ASSERT_EQ(Place(1)->ChildCount(), 4);
    ASSERT_EQ(Place(2)->ChildCount(), 4);
    StepSeconds(1.1f);
    EXPECT_EQ(Wins(), 0);
    ASSERT_TRUE(FailShown());

    main->Restart();  // the restart control
    StepSeconds(0.1f);
    EXPECT_FALSE(FailShown());
    ASSERT_EQ(Place(1)->ChildCount(), 1);
    ASSERT_EQ(Place(2)->ChildCount(), 1);
    EXPECT_EQ(Place(1)->GetChild(0)->name, "f1");
    EXPECT_EQ(Place(2)->GetChild(0)->name, "s1");
    ASSERT_NE(Presented(), nullptr);
    EXPECT_FALSE(Presented()->GetComponent<DragDrop>()->stoped);
    EXPECT_TRUE(main->canvasFinger->ActiveSelf()) << "the tutorial survives the restart";

    // All six come again and, sorted right, win.
    int presented = 0;
    // The limit is one above the six expected, so a surplus piece shows up as a count of 7 instead
    // of an endless loop.
    for (; presented < 7 && Presented(); ++presented) Sort(Presented());
    EXPECT_EQ(presented, 6);
    EXPECT_EQ(Wins(), 1);
}

TEST_F(SortLevelTest, LeavingTheLevelRemovesItsPiecesAndHidesTheBoard) {
    GameObject* level = Play("Sort1");
    Sort(Presented());
    level->SetActive(false);
    // One frame must pass before the counts below are read, as removal is deferred.
    Step();
    EXPECT_FALSE(Field()->ActiveSelf());
    // Zero means the samples go too; the next Play has to bring them back.
    EXPECT_EQ(Place(1)->ChildCount() + Place(2)->ChildCount() + ItemSlotObj()->ChildCount(), 0);
    Play("Sort1");
    EXPECT_EQ(Place(1)->ChildCount() + Place(2)->ChildCount(), 2) << "only the samples";
    EXPECT_EQ(Live(ItemSlotObj()), 1);
}
