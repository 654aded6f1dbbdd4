/*
 * Turns the objects wired into MainManager into keyboard targets, pieces first and then slots.
 * Each of the four entry points first checks that the level carries its own kind's manager
 * component and otherwise leaves the list as it was. Targets are appended through Add, which
 * filters out what can't be used now; the list is never cleared here.
 */
#include "levels/drag/DragKeys.h"

#include "automation/KeyTargets.h"
#include "engine/Render.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "levels/drag/BonusLevelManager1.h"
#include "levels/drag/BonusLevelManager2.h"
#include "levels/drag/HalfLevelManager.h"
#include "levels/drag/ShadowLevelManager.h"
#include "levels/drag/SpriteFit.h"
#include "progression/MainManager.h"

using namespace engine;
using automation::Reachable;
using automation::TargetOn;
using Role = KeyTarget::Role;

namespace {

bool Shown(const GameObject* o) { return o && o->ActiveInHierarchy(); }

void Add(World& world, GameObject* o, Role role, std::vector<KeyTarget>& out) {
    // A piece must be reachable as well as shown, while a slot only has to be shown.
    if (Shown(o) && (role != Role::Piece || Reachable(world, *o))) out.push_back(TargetOn(world, *o, role));
}

// A half's focus goes round its tile, not round the half's art (a narrow or a low box).
void AddOnTile(World& world, GameObject* o, const GameObject* tile, Role role, std::vector<KeyTarget>& out) {
    // The size before Add tells whether a target was really appended; without that check,
    // out.back() could be an earlier object's target and get the wrong centre and size.
    const size_t before = out.size();
    Add(world, o, role, out);
    const auto* img = o ? o->GetComponent<Image>() : nullptr;
    const bool half = img && img->sprite && img->sprite->part != Sprite::Part::Whole;
    if (out.size() == before || !half || !tile || !tile->ActiveInHierarchy() || !tile->Rect()) return;
    out.back().center = tile->Rect()->ScreenCenter();
    out.back().size = tile->Rect()->ScreenSize();
}

// The shadow and half kinds share the board: a piece in each container, three slots.
void MatchBoard(World& world, std::vector<KeyTarget>& out) {
    MainManager* mm = MainManager::_instance;
    if (!mm) return;
    // BuildMatchBoard creates the card as child 0 and the piece as child 1, hence the test for
    // more than one child. Changing that order would swap the focus frame and the piece.
    for (GameObject* container : {mm->dragDrop1, mm->dragDrop2, mm->dragDrop3})
        if (Shown(container) && container->ChildCount() > 1)
            AddOnTile(world, container->GetChild(1), container->GetChild(0), Role::Piece, out);
    for (GameObject* slot : {mm->shadow1, mm->shadow2, mm->shadow3}) {
        // The tile counts only while it is active; otherwise the slot keeps the frame of its own
        // rectangle.
        const auto* fit = slot ? slot->GetComponent<SpriteFit>() : nullptr;
        AddOnTile(world, slot, fit ? fit->waitingTile : nullptr, Role::Slot, out);
    }
}

}  // namespace

void ShadowKeyTargets(World& world, GameObject* level, std::vector<KeyTarget>& out) {
    if (level && level->GetComponent<ShadowLevelManager>()) MatchBoard(world, out);
}

void HalfKeyTargets(World& world, GameObject* level, std::vector<KeyTarget>& out) {
    if (level && level->GetComponent<HalfLevelManager>()) MatchBoard(world, out);
}

void SortKeyTargets(World& world, GameObject* level, std::vector<KeyTarget>& out) {
    MainManager* mm = MainManager::_instance;
    if (!mm || !level || !level->GetComponent<BonusLevelManager1>() || !Shown(mm->bonusField1)) return;
    GameObject* field = mm->bonusField1;
    // Only the first shown piece is offered. One waiting to be destroyed can still be among the
    // children, so it is passed over.
    if (GameObject* itemSlot = field->Find("ItemSlot"))
        for (GameObject* c : itemSlot->Children())
            if (!c->IsDestroyPending() && Shown(c)) {
                Add(world, c, Role::Piece, out);
                break;
            }
    Add(world, field->Find("P1"), Role::Slot, out);
    Add(world, field->Find("P2"), Role::Slot, out);
}

void RowKeyTargets(World& world, GameObject* level, std::vector<KeyTarget>& out) {
    MainManager* mm = MainManager::_instance;
    if (!mm || !level || !level->GetComponent<BonusLevelManager2>()) return;
    // Hidden answers drop out in Add, so the whole list can be passed through.
    for (GameObject* a : mm->bonusPlaces) Add(world, a, Role::Piece, out);
    Add(world, mm->ItemSlot2, Role::Slot, out);
}
