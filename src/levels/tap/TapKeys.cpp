/*
 * Lists the places keyboard focus can land on in the tap levels, appending them to the caller's
 * list. Memory and constructor levels offer the objects on the field their manager currently
 * points to, while a drawing offers a grid laid over its paper. A level without the expected
 * component, or one not on show, adds nothing. The lists are built from the present state of the
 * scene, so they go stale when cards, pieces or the camera change.
 */
#include "levels/tap/TapKeys.h"

#include "automation/KeyTargets.h"
#include "engine/Camera.h"
#include "engine/Physics.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "levels/tap/ConstructorLevelManager.h"
#include "levels/tap/DrawScript.h"
#include "levels/tap/Drawings.h"
#include "levels/tap/MemoLevelManager.h"

using namespace engine;
using automation::Reachable;
using automation::TargetOn;

namespace {
bool Shown(const GameObject* o) { return o && o->ActiveInHierarchy(); }
}  // namespace

void MemoKeyTargets(World& world, GameObject* level, std::vector<KeyTarget>& out) {
    auto* m = level ? level->GetComponent<MemoLevelManager>() : nullptr;
    GameObject* field = m ? m->currentField.Get() : nullptr;
    if (!Shown(field)) return;
    // The bound by perm keeps cards out until they are dealt. Face-up cards are listed too.
    for (int i = 0; i < field->ChildCount() && i < static_cast<int>(m->perm.size()); ++i)
        if (GameObject* card = field->GetChild(i); Shown(card) && Reachable(world, *card))
            out.push_back(TargetOn(world, *card));
}

void ConstructorKeyTargets(World& world, GameObject* level, std::vector<KeyTarget>& out) {
    auto* m = level ? level->GetComponent<ConstructorLevelManager>() : nullptr;
    GameObject* field = m ? m->currentField.Get() : nullptr;
    if (!Shown(field)) return;
    for (GameObject* p : field->Children())
        if (p->name != "Main" && p->GetComponent<BoxCollider>() && Shown(p) && Reachable(world, *p))
            out.push_back(TargetOn(world, *p));
}

// Needs the "Paper" child and a main camera. The hidden parts are not consulted.
void DrawKeyTargets(World& world, GameObject* level, std::vector<KeyTarget>& out) {
    if (!level || !level->GetComponent<DrawScript>() || !Shown(level)) return;
    GameObject* paper = level->Find("Paper");
    const Camera* cam = world.MainCamera();
    if (!paper || !cam) return;
    const Vector3 middle = paper->Position();
    const Vector3 k = paper->LossyScale();
    const float w = drawings::kSheetWidth * k.x, h = drawings::kSheetHeight * k.y;
    // The two points lie one full paper width and height apart, so their difference is the paper's
    // size on screen wherever it stands. A paper 660 pixels wide gives cells 60 wide.
    const Vector2 a = cam->WorldToScreenPoint(middle), b = cam->WorldToScreenPoint(middle + Vector3{w, h, 0});
    const Vector2 cell{(b.x - a.x) / kPaperColumns, (b.y - a.y) / kPaperRows};
    for (const Vector2& c : PaperCells(middle.xy(), w, h)) {
        KeyTarget t;
        t.object = level;
        t.center = cam->WorldToScreenPoint({c.x, c.y, middle.z});
        t.size = cell;
        t.cell = true;
        t.lift = false;
        // Cells whose centre hits something in the event system are dropped, so the grid can have
        // gaps and fewer than 11 x 15 targets.
        if (!world.events().Hit(t.center)) out.push_back(t);
    }
}

// The half-cell offset gives centres rather than corners, and rows go down in y because world y
// points up. For an 11 x 15 paper around (0, 0) cells are 1 x 1, running from (-5, 7) to (5, -7).
std::vector<Vector2> PaperCells(Vector2 middle, float width, float height) {
    std::vector<Vector2> out;
    const float cw = width / kPaperColumns, ch = height / kPaperRows;
    for (int row = 0; row < kPaperRows; ++row)
        for (int col = 0; col < kPaperColumns; ++col)
            out.push_back({middle.x - width / 2 + cw * (static_cast<float>(col) + 0.5f),
                           middle.y + height / 2 - ch * (static_cast<float>(row) + 0.5f)});
    return out;
}
