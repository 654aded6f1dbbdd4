// Every tutorial and hint pointer, in the real game scene: whenever the pointer rests on what it
// shows, its fingertip (found from the hand picture as drawn) is where a press reaches that
// thing, the hand leaves the picture in view, and doing what it shows is answered by the level.
#include <functional>
#include <string>
#include <vector>

#include "engine/Physics.h"
#include "levels/drag/BonusLevelManager2.h"
#include "levels/drag/DragDrop.h"
#include "levels/drag/ItemSlot.h"
#include "levels/lines/LevelManager.h"
#include "levels/tap/ConstructorLevelManager.h"
#include "levels/tap/DrawScript.h"
#include "levels/tap/MemoLevelManager.h"
#include "presentation/SoundNames.h"
#include "support/GameFixture.h"
#include "support/HandProbe.h"
#include "levels/lines/LinesKind.h"

using namespace engine;
using pointing::Box;

namespace {

// The hand may hide this share of a picture at most, and nothing of its middle.
constexpr float kMostHidden = 0.15f;

enum class Kind { LineTutorial, ThreeColumnTutorial, LineHint, Memo, Constructor, Drawing, Row, Group, Shadow, Half };

struct AimCase {
    const char* name;
    Kind kind;
    int bonus = -1, simple = 0;  // stored counters for a bonus level (bonus child, simple levels won)
};

void PrintTo(const AimCase& c, std::ostream* os) { *os << c.name; }

Box Around(Vector2 centre, Vector2 size) { return {centre - size * 0.5f, centre + size * 0.5f}; }

// The middle of a picture: its central 60 % each way.
Box Middle(const Box& b) { return Around(b.Centre(), b.Size() * 0.6f); }

// A scene object's picture as drawn, in world units.
Box SpriteBox(const GameObject* o) {
    const auto* r = o->GetComponent<SpriteRenderer>();
    const Vector2 size = r && r->sprite ? r->sprite->WorldSize() : Vector2{0, 0};
    const Vector3 s = o->LossyScale();
    return Around(o->Position().xy(), {size.x * std::abs(s.x), size.y * std::abs(s.y)});
}
Box RectBox(const GameObject* o) { return Around(o->Rect()->ScreenCenter(), o->Rect()->ScreenSize()); }

class PointerAimTest : public GameFixture, public ::testing::WithParamInterface<AimCase> {
protected:
    Vector2 ScreenOfWorld(Vector2 p) const { return world().MainCamera()->WorldToScreenPoint({p.x, p.y, 0}); }

    // The world pointer rests on `target`: a press at its fingertip hits the target's collider,
    // and the hand hides little of `picture` (none of its middle). Returns the tip on the screen.
    Vector2 WorldRest(const GameObject* target, const Box& picture, const std::string& what) {
        EXPECT_TRUE(Shown(mm->finger)) << what;
        const HandProbe h = HandProbe::World(mm->finger);
        const Vector2 screen = ScreenOfWorld(h.tip);
        const Ray ray = world().MainCamera()->ScreenPointToRay(screen);
        const GameObject* hit = nullptr;
        if (const BoxCollider* box = Physics::Raycast(ray)) hit = box->gameObject();
        else if (const PolygonCollider2D* poly = Physics::Raycast2D(ray.origin.xy(), ray.direction.xy())) hit = poly->gameObject();
        EXPECT_EQ(hit, target) << what << ": the fingertip is not on " << target->Path();
        ExpectInView(picture, h, what);
        return screen;
    }
    // The canvas pointer rests on what `reaches` accepts (the hit under its fingertip).
    Vector2 CanvasRest(const std::function<bool(const GameObject*)>& reaches, const Box& picture, const std::string& what) {
        EXPECT_TRUE(Shown(mm->canvasFinger)) << what;
        const HandProbe h = HandProbe::Canvas(mm->canvasFinger);
        const GameObject* hit = world().events().Hit(h.tip);
        EXPECT_TRUE(hit && reaches(hit)) << what << ": the fingertip is on " << (hit ? hit->Path() : "nothing");
        ExpectInView(picture, h, what);
        return h.tip;
    }
    static void ExpectInView(const Box& picture, const HandProbe& h, const std::string& what) {
        ASSERT_GT(picture.Area(), 0) << what;
        EXPECT_LE(picture.CoveredBy(h.hand), kMostHidden) << what << ": the hand hides the picture";
        EXPECT_EQ(Middle(picture).CoveredBy(h.hand), 0.f) << what << ": the hand hides the middle of the picture";
    }
    static bool Under(const GameObject* o, const GameObject* ancestor) {
        for (; o; o = o->Parent())
            if (o == ancestor) return true;
        return false;
    }
    template <class T>
    T* Level() const {
        return mm->curLevelObj ? mm->curLevelObj->GetComponent<T>() : nullptr;
    }

    // ---- the kinds ----
    // Line levels: the pointer glides from one picture to the other; the same drag joins them.
    void Lines(GameObject* a, GameObject* b) {
        ASSERT_TRUE(a && b);
        const Vector2 from = WorldRest(a, SpriteBox(a), "start on " + a->name);
        StepSeconds(0.85f);
        const Vector2 to = WorldRest(b, SpriteBox(b), "end on " + b->name);
        LevelManager* lm = Level<LevelManager>();
        Drag(from, to, 6);
        Step();
        bool joined = false;
        for (size_t i = 0; i < lm->points1.size(); ++i)
            joined = joined || (lm->points1[i] == a && lm->points2[i] == b) || (lm->points1[i] == b && lm->points2[i] == a);
        EXPECT_TRUE(joined) << "the drag the pointer shows joins " << a->name << " and " << b->name;
    }
    // Memory: pulses on the first card of picture 0, glides to the second; taps there turn them.
    void Memo() {
        MemoLevelManager* memo = Level<MemoLevelManager>();
        ASSERT_TRUE(memo);
        GameObject* cards[2] = {memo->tutorP1.Get(), memo->tutorP2.Get()};
        ASSERT_TRUE(cards[0] && cards[1]);
        const auto mark = [](GameObject* card) { return SpriteBox(card->Find("Back")->Find("Mark")); };
        WorldRest(cards[0], mark(cards[0]), "first card");
        StepSeconds(0.5f);  // the pulse at its largest
        Tap(WorldRest(cards[0], mark(cards[0]), "first card, pulse grown"));
        EXPECT_EQ(memo->curSmile1.Get(), cards[0]) << "the tap where it points turns the card";
        const Box second = mark(cards[1]);
        StepSeconds(0.5f);
        Tap(WorldRest(cards[1], second, "second card"));
        EXPECT_EQ(memo->curSmile2.Get(), cards[1]);
    }
    // Constructor: pulses beside the first answer piece, then the other; both taps pick them.
    void Constructor() {
        ConstructorLevelManager* con = Level<ConstructorLevelManager>();
        ASSERT_TRUE(con);
        GameObject* field = mm->fields->Find("Constuctor");
        GameObject* a1 = field->Find(con->answer1);
        GameObject* a2 = field->Find(con->answer2);
        WorldRest(a1, SpriteBox(a1), "first answer");
        StepSeconds(0.5f);
        Tap(WorldRest(a1, SpriteBox(a1), "first answer, pulse grown"));
        EXPECT_EQ(con->curSmile1.Get(), a1);
        StepSeconds(0.5f);
        Tap(WorldRest(a2, SpriteBox(a2), "second answer"));
        EXPECT_EQ(con->curSmile2.Get(), a2);
    }
    // Drawing: the parts are hidden, so only where the tip rests matters; a tap there reveals.
    void Drawing() {
        GameObject* level = mm->curLevelObj;
        std::vector<GameObject*> parts;
        for (GameObject* c : level->Children())
            if (c->GetComponent<PolygonCollider2D>()) parts.push_back(c);
        ASSERT_GE(parts.size(), 3u);
        const auto revealed = [](GameObject* p) { return !p->GetComponent<PolygonCollider2D>()->IsEnabled(); };
        const auto tapTip = [&](GameObject* part, const std::string& what) {
            const HandProbe h = HandProbe::World(mm->finger);
            const Vector2 screen = ScreenOfWorld(h.tip);
            const Ray ray = world().MainCamera()->ScreenPointToRay(screen);
            const PolygonCollider2D* hit = Physics::Raycast2D(ray.origin.xy(), ray.direction.xy());
            EXPECT_EQ(hit ? hit->gameObject() : nullptr, part) << what;
            Tap(screen);
            EXPECT_TRUE(revealed(part)) << what;
        };
        tapTip(parts[2], "the third part");
        StepSeconds(0.7f);
        tapTip(parts[0], "the first part still hidden");
    }
    // Drag kinds: the pointer glides from the piece to where it goes; that drag is accepted.
    // Drops a slot took, as the player hears them.
    int Accepted() const {
        int n = 0;
        for (const auto& r : world().sound.Played()) n += r.name == sfx::kDrop ? 1 : 0;
        return n;
    }
    void Carry(GameObject* piece, GameObject* slot, const Box& slotPicture) {
        ASSERT_TRUE(piece && slot);
        const Vector2 from = CanvasRest([&](const GameObject* hit) { return Under(hit, piece); }, RectBox(piece), "on the piece");
        StepSeconds(0.85f);
        const Vector2 to = CanvasRest([&](const GameObject* hit) { return hit->GetComponentInParent<ItemSlot>() == slot->GetComponent<ItemSlot>(); },
                                      slotPicture, "on " + slot->name);
        const int before = Accepted();
        Drag(from, to, 10);
        StepSeconds(0.1f);
        EXPECT_EQ(Accepted(), before + 1) << "the drag the pointer shows is accepted";
    }
};

}  // namespace

TEST_P(PointerAimTest, FingertipRestsOnWhatItShowsAndTheHandLeavesThePictureInView) {
    const AimCase& c = GetParam();
    if (c.kind == Kind::LineHint) InstallScriptedAds();
    if (c.bonus >= 0) {
        store->Set("SAVEBONUSLEVEL", c.bonus);
        store->Set("SAVELEVEL", c.simple);
    } else if (c.kind != Kind::LineTutorial) {
        // The first level past the first with (or without) a third column.
        const bool three = c.kind == Kind::ThreeColumnTutorial;
        const auto& lines = Content().List<content::LinesLevel>();
        int index = -1;
        for (size_t i = 1; i < lines.size() && index < 0; ++i)
            if (lines[i].t.empty() != three) index = static_cast<int>(i);
        ASSERT_GE(index, 1);
        store->Set("SAVELEVEL", index);
    }
    Boot();
    if (c.bonus >= 0) {
        ASSERT_EQ(mm->curLevelObj, mm->bonusLevels->GetChild(c.bonus % mm->bonusLevels->ChildCount()));
    }

    switch (c.kind) {
    case Kind::LineTutorial:
    case Kind::ThreeColumnTutorial: {
        LevelManager* lm = Level<LevelManager>();
        ASSERT_TRUE(lm);
        Lines(lm->tutorP1, lm->tutorP2);
        if (c.kind == Kind::ThreeColumnTutorial) {
            Step();  // the pointer moves on to the second join
            Lines(lm->tutorP2, lm->tutorP3);
        }
        break;
    }
    case Kind::LineHint: {
        SetVideoAvailable(true);
        Step();
        Click(mm->hintButton);
        ads->Pay();
        Step();
        LevelManager* lm = Level<LevelManager>();
        ASSERT_TRUE(lm->hintIn);
        Lines(lm->hintO1, lm->hintO2);
        EXPECT_FALSE(lm->hintIn) << "the join closes the hint";
        break;
    }
    case Kind::Memo: Memo(); break;
    case Kind::Constructor: Constructor(); break;
    case Kind::Drawing: Drawing(); break;
    case Kind::Shadow:
    case Kind::Half: {
        // The slot that shows a part of the first piece's picture.
        GameObject* piece = mm->dragDrop1->GetChild(1);
        const auto base = [](const GameObject* o) {
            std::string n = o->GetComponent<Image>()->sprite->name;
            return n.size() > 2 && n[n.size() - 2] == '#' ? n.substr(0, n.size() - 2) : n;
        };
        GameObject* slot = nullptr;
        for (GameObject* s : {mm->shadow1, mm->shadow2, mm->shadow3})
            if (base(s) == base(piece)) slot = s;
        ASSERT_TRUE(slot);
        // Where the picture shows when it is complete: the drop area, both halves.
        GameObject* area = slot->Find("DropArea");
        Carry(piece, slot, RectBox(area ? area : slot));
        break;
    }
    case Kind::Group: {
        GameObject* itemSlot = mm->bonusField1->GetChild(2);
        GameObject* piece = itemSlot->GetChild(0);
        GameObject* place = mm->bonusField1->GetChild(piece->name[0] == 's' ? 1 : 0);
        Carry(piece, place, RectBox(place));
        break;
    }
    case Kind::Row: {
        BonusLevelManager2* row = Level<BonusLevelManager2>();
        GameObject* answer = nullptr;
        for (GameObject* a : mm->bonusPlaces)
            if (Shown(a) && a->GetComponent<Image>()->sprite == row->emojies1.at(3)) answer = a;
        GameObject* ask = mm->ItemSlot2->GetChild(2)->Find("Ask");
        ASSERT_TRUE(ask);
        Carry(answer, mm->ItemSlot2, RectBox(ask));
        break;
    }
    }
}

INSTANTIATE_TEST_SUITE_P(
    EveryPointer, PointerAimTest,
    ::testing::Values(AimCase{"LineTutorial", Kind::LineTutorial}, AimCase{"ThreeColumnTutorial", Kind::ThreeColumnTutorial},
                      AimCase{"LineHint", Kind::LineHint}, AimCase{"Memo", Kind::Memo, 3, 1},
                      AimCase{"Constructor", Kind::Constructor, 6, 8}, AimCase{"Drawing", Kind::Drawing, 4, 0},
                      AimCase{"Row", Kind::Row, 0, 4}, AimCase{"Group", Kind::Group, 1, 3},
                      AimCase{"Shadow", Kind::Shadow, 2, 12}, AimCase{"Half", Kind::Half, 5, 9}),
    [](const auto& info) { return std::string(info.param.name); });
