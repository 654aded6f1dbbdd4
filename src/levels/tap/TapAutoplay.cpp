// The autoplayer on the tap kinds:
// - memory: card i shows emojies[perm[i]]; the autoplayer turns up a face-down card, then the
//   other card of the same picture;
// - constructor: the answer pieces are named answer1 and answer2;
// - drawing: every part still hidden (its collider still on) is tapped at a point its collider
//   holds.
#include <vector>

#include "levels/tap/TapAutoplay.h"

#include "automation/AutoplayKinds.h"
#include "automation/Dump.h"
#include "automation/ScreenSpace.h"
#include "engine/Camera.h"
#include "engine/Physics.h"
#include "engine/Render.h"
#include "engine/World.h"
#include "levels/tap/ConstructorLevelManager.h"
#include "levels/tap/DrawScript.h"
#include "levels/tap/MemoLevelManager.h"

using namespace engine;

namespace automation {

namespace {

// Null counts as not shown, so a field or card handle can be passed straight in without its own
// check.
bool Shown(const GameObject* o) { return o && o->ActiveInHierarchy(); }

// The card's own renderer holds the picture; its back and "?" are on child objects, so this reads
// only the picture's on/off state.
bool FaceUp(const GameObject* card) {
    const auto* r = card->GetComponent<SpriteRenderer>();
    return r && r->IsEnabled();
}

// Replaces the move's points with one tap on the object. It leaves move.wrong alone, so a caller
// making a deliberate mistake sets that itself.
SolveResult TapAt(World& world, const GameObject* o, AutoMove& move) {
    move.kind = AutoMove::Kind::Tap;
    move.points = {ScreenPositionOf(world, *o)};
    return SolveResult::Move;
}

// Picks one tap per call and keeps no memory between calls: curSmile1 tells whether a first card
// is already turned. With perm {0,1,2,0,1,2} the first call taps place 0; once that card is
// curSmile1, want is 0, right holds place 3 and others holds 1, 2, 4 and 5.
SolveResult SolveMemoCards(World& world, MemoLevelManager& m, bool wrong, Random& rng, AutoMove& move) {
    GameObject* field = m.currentField.Get();
    if (m.checking || !Shown(field) || m.lost <= 0) return SolveResult::Wait;
    // A place beyond perm gives -1 and is left out below, so before a deal, with perm empty, the
    // answer is Wait.
    auto picture = [&](int i) { return i < static_cast<int>(m.perm.size()) ? m.perm[static_cast<size_t>(i)] : -1; };
    std::vector<int> down;  // face-down cards still in play, by place
    for (int i = 0; i < field->ChildCount(); ++i) {
        GameObject* card = field->GetChild(i);
        if (Shown(card) && !FaceUp(card) && picture(i) >= 0) down.push_back(i);
    }
    if (down.empty()) return SolveResult::Wait;
    GameObject* first = m.curSmile1.Get();
    // The first card of a pair can't be a mistake, so the wrong request has no effect until one is
    // turned.
    if (!first) return TapAt(world, field->GetChild(down.front()), move);
    const int want = picture(first->SiblingIndex());
    std::vector<int> right, others;
    for (int i : down) (picture(i) == want ? right : others).push_back(i);
    // When only the matching card is still face down, others is empty and the right card is
    // tapped, with move.wrong left unset.
    if (wrong && !others.empty()) {
        move.wrong = true;
        return TapAt(world, field->GetChild(others[static_cast<size_t>(rng.Range(0, static_cast<int>(others.size())))]),
                     move);
    }
    if (right.empty()) return SolveResult::Wait;
    return TapAt(world, field->GetChild(right.front()), move);
}

// The two answers may be picked in either order. With answers Piece2 and Piece4, nothing picked
// leads to a tap on Piece2, Piece2 picked leads to Piece4, and Piece5 picked leads to Piece5 again
// before anything else is tried.
SolveResult SolveConstructorPieces(World& world, ConstructorLevelManager& m, bool wrong, Random& rng, AutoMove& move) {
    GameObject* field = m.currentField.Get();
    if (m.checking || !Shown(field)) return SolveResult::Wait;
    GameObject* a1 = field->Find(m.answer1);
    GameObject* a2 = field->Find(m.answer2);
    if (!a1 || !a2) return SolveResult::Wait;
    GameObject* picked = m.curSmile1.Get();
    if (!picked) return TapAt(world, a1, move);
    if (picked != a1 && picked != a2) return TapAt(world, picked, move);  // put a wrong pick back
    if (wrong) {
        std::vector<GameObject*> others;
        for (GameObject* p : field->Children())
            if (p != a1 && p != a2 && p->name != "Main" && p->GetComponent<BoxCollider>() && Shown(p)) others.push_back(p);
        // Without another piece on show the mistake is dropped and the missing answer is tapped
        // instead.
        if (!others.empty()) {
            move.wrong = true;
            return TapAt(world, others[static_cast<size_t>(rng.Range(0, static_cast<int>(others.size())))], move);
        }
    }
    return TapAt(world, picked == a1 ? a2 : a1, move);
}

// A screen point whose 2D ray reaches the part: its position first (the middle of its stroke),
// else points between its collider's corners.
bool PartPoint(World& world, GameObject* part, PolygonCollider2D& collider, Vector2& screen) {
    const Camera* cam = world.MainCamera();
    if (!cam) return false;
    // The order matters: the first candidate that passes the ray test wins, so the part's own
    // position is preferred.
    std::vector<Vector2> candidates{part->Position().xy()};
    const Vector3 origin = part->Position();
    const Vector3 scale = part->LossyScale();
    const auto& pts = collider.points;
    for (size_t i = 0; i < pts.size(); ++i)
        for (size_t j = i + 1; j < pts.size(); ++j) {
            // Collider points are relative to the part, so the midpoint is scaled and moved into
            // the world; rotation is not applied. With the part at (1, 2), scale 1 and corners
            // (-0.2, 0) and (0.4, 0.2), the candidate is (1.1, 2.1).
            const Vector2 mid = (pts[i] + pts[j]) * 0.5f;
            candidates.push_back({origin.x + mid.x * scale.x, origin.y + mid.y * scale.y});
        }
    for (const Vector2& c : candidates) {
        const Vector2 s = cam->WorldToScreenPoint({c.x, c.y, 0});
        const Ray ray = cam->ScreenPointToRay(s);
        PolygonCollider2D* hit = Physics::Raycast2D(ray.origin.xy(), ray.direction.xy());
        // Any collider tagged "Smile" is accepted, so where tap areas overlap the point may land
        // on a neighbouring part.
        if (hit && hit->gameObject()->tag == "Smile") {
            // Converted only after the ray test, because ScreenPointToRay takes the engine's own
            // screen coordinates.
            screen = FromEngineScreen(s, world.screenHeight);
            return true;
        }
    }
    // screen is left untouched here, so the caller must check the result before using it.
    return false;
}

SolveResult SolveDrawing(World& world, DrawScript& d, bool wrong, AutoMove& move) {
    GameObject* level = d.gameObject();
    if (d.cnt <= 0) return SolveResult::Wait;
    if (wrong) {
        // A tap on the paper beside the drawing reveals nothing.
        if (const Camera* cam = world.MainCamera()) {
            // The point is measured from the level's origin, 4.2 world units below it.
            const Vector2 s = cam->WorldToScreenPoint(level->Position() + Vector3{0, -4.2f, 0});
            const Ray ray = cam->ScreenPointToRay(s);
            // If the ray does meet a collider, no mistake is made and the search below looks for a
            // proper part.
            if (!Physics::Raycast2D(ray.origin.xy(), ray.direction.xy())) {
                move.kind = AutoMove::Kind::Tap;
                move.points = {FromEngineScreen(s, world.screenHeight)};
                move.wrong = true;
                return SolveResult::Move;
            }
        }
    }
    // Takes the first part in child order that can be reached. The paper and the outline have no
    // polygon collider and are skipped.
    for (GameObject* part : level->Children()) {
        auto* collider = part->GetComponent<PolygonCollider2D>();
        if (!collider || !collider->IsLive() || part->tag != "Smile") continue;
        Vector2 screen;
        // A part with no reachable point is passed over rather than ending the search.
        if (!PartPoint(world, part, *collider, screen)) continue;
        move.kind = AutoMove::Kind::Tap;
        move.points = {screen};
        return SolveResult::Move;
    }
    return SolveResult::Wait;
}

}  // namespace

// The manager sits on the level object, while the cards belong to the shared field it points to
// through currentField.
SolveResult SolveMemo(World& world, GameObject* level, bool wrong, Random& rng, AutoMove& move) {
    auto* m = level ? level->GetComponent<MemoLevelManager>() : nullptr;
    return m ? SolveMemoCards(world, *m, wrong, rng, move) : SolveResult::Unknown;
}

SolveResult SolveConstructor(World& world, GameObject* level, bool wrong, Random& rng, AutoMove& move) {
    auto* m = level ? level->GetComponent<ConstructorLevelManager>() : nullptr;
    return m ? SolveConstructorPieces(world, *m, wrong, rng, move) : SolveResult::Unknown;
}

// The random source goes unused, since both the wrong tap and the choice of part are fixed by the
// scene.
SolveResult SolveDraw(World& world, GameObject* level, bool wrong, Random&, AutoMove& move) {
    auto* d = level ? level->GetComponent<DrawScript>() : nullptr;
    return d ? SolveDrawing(world, *d, wrong, move) : SolveResult::Unknown;
}

}  // namespace automation
