// The autoplayer on the drag-and-drop kinds. Every answer is read from the boards the level deals onto:
// - shadow: piece k shows emojies[k], and its silhouette is the slot showing the same picture;
// - half: piece k shows lastHalfs[k], and its slot is the one showing firstHalfs[k];
// - sorting: the piece waiting in the item slot is named "f…" (first group, place P1) or "s…"
//   (second group, place P2);
// - row: the row on show is the one whose first three pictures the row slot shows, and its
//   answer is the picture that shows that row's fourth sprite.
// Drops aim at the centre of the target, which no placed piece covers.
#include <algorithm>
#include <vector>

#include "levels/drag/DragAutoplay.h"

#include "automation/AutoplayKinds.h"
#include "automation/Dump.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "levels/drag/BonusLevelManager1.h"
#include "levels/drag/BonusLevelManager2.h"
#include "levels/drag/HalfLevelManager.h"
#include "levels/drag/ShadowLevelManager.h"
#include "progression/MainManager.h"

using namespace engine;

namespace automation {

namespace {

bool Shown(const GameObject* o) { return o && o->ActiveInHierarchy(); }

const Sprite* SpriteOf(const GameObject* o) {
    const Image* img = o ? o->GetComponent<Image>() : nullptr;
    return img ? img->sprite : nullptr;
}

bool IsInside(const GameObject* o, const GameObject* ancestor) {
    for (; o; o = o->Parent())
        if (o == ancestor) return true;
    return false;
}

// A drag from a piece to a target; a piece that something covers cannot be taken, so it waits.
SolveResult DragTo(World& world, const GameObject* from, const GameObject* to, AutoMove& move) {
    if (!IsInside(world.events().Hit(from->Position().xy()), from)) return SolveResult::Wait;
    move.kind = AutoMove::Kind::Path;
    move.points = {ScreenPositionOf(world, *from), ScreenPositionOf(world, *to)};
    return SolveResult::Move;
}

// Shadow and half levels share the pieces and slots: pieceKey gives the index of the picture a
// piece shows, slotKey that of a slot (or -1 when it matches nothing).
template <class PieceKey, class SlotKey>
SolveResult SolveMatch(World& world, bool wrong, Random& rng, AutoMove& move, PieceKey pieceKey, SlotKey slotKey) {
    MainManager* mm = MainManager::_instance;
    if (!mm) return SolveResult::Wait;
    GameObject* containers[3] = {mm->dragDrop1, mm->dragDrop2, mm->dragDrop3};
    GameObject* slots[3] = {mm->shadow1, mm->shadow2, mm->shadow3};
    for (GameObject* container : containers) {
        GameObject* piece = Shown(container) ? container->GetChild(1) : nullptr;
        if (!Shown(piece)) continue;
        const int key = pieceKey(SpriteOf(piece));
        std::vector<GameObject*> right, others;
        for (GameObject* slot : slots)
            if (Shown(slot)) (slotKey(SpriteOf(slot)) == key ? right : others).push_back(slot);
        if (wrong && !others.empty()) {
            move.wrong = true;
            return DragTo(world, piece, others[static_cast<size_t>(rng.Range(0, static_cast<int>(others.size())))], move);
        }
        if (!right.empty()) return DragTo(world, piece, right.front(), move);
    }
    return SolveResult::Wait;
}

int IndexOf(const std::vector<const Sprite*>& list, const Sprite* s) {
    auto it = std::find(list.begin(), list.end(), s);
    return s && it != list.end() ? static_cast<int>(it - list.begin()) : -1;
}

SolveResult SolveSortBoard(World& world, bool wrong, AutoMove& move) {
    MainManager* mm = MainManager::_instance;
    GameObject* field = mm ? mm->bonusField1 : nullptr;
    if (!Shown(field)) return SolveResult::Wait;
    GameObject* p1 = field->Find("P1");
    GameObject* p2 = field->Find("P2");
    GameObject* itemSlot = field->Find("ItemSlot");
    if (!p1 || !p2 || !itemSlot) return SolveResult::Wait;
    GameObject* piece = nullptr;
    for (GameObject* c : itemSlot->Children())
        if (!c->IsDestroyPending() && Shown(c)) {
            piece = c;
            break;
        }
    if (!piece || piece->name.empty()) return SolveResult::Wait;
    const bool first = piece->name[0] == 'f';
    move.wrong = wrong;
    return DragTo(world, piece, first != wrong ? p1 : p2, move);
}

SolveResult SolveRowBoard(World& world, BonusLevelManager2& level, bool wrong, Random& rng, AutoMove& move) {
    MainManager* mm = MainManager::_instance;
    GameObject* slot = mm ? mm->ItemSlot2 : nullptr;
    if (!Shown(slot) || slot->ChildCount() < 3) return SolveResult::Wait;
    // The row on show: the one whose first three pictures the slot shows, once no crossfade runs.
    const std::vector<const Sprite*>* rows[3] = {&level.emojies1, &level.emojies2, &level.emojies3};
    const std::vector<const Sprite*>* row = nullptr;
    for (int k = 0; k < 3; ++k)
        for (GameObject* c : slot->GetChild(k)->Children())
            if (c->name == "TempCloneChild") return SolveResult::Wait;
    for (const auto* r : rows) {
        bool same = r->size() > 3;
        for (int k = 0; same && k < 3; ++k) same = SpriteOf(slot->GetChild(k)) == (*r)[static_cast<size_t>(k)];
        if (same) row = r;
    }
    if (!row) return SolveResult::Wait;
    const Sprite* answer = (*row)[3];
    std::vector<GameObject*> right, others;
    for (GameObject* a : mm->bonusPlaces)
        if (Shown(a)) (SpriteOf(a) == answer ? right : others).push_back(a);
    if (wrong && !others.empty()) {
        move.wrong = true;
        return DragTo(world, others[static_cast<size_t>(rng.Range(0, static_cast<int>(others.size())))], slot, move);
    }
    if (right.empty()) return SolveResult::Wait;
    return DragTo(world, right.front(), slot, move);
}

}  // namespace

SolveResult SolveShadow(World& world, GameObject* level, bool wrong, Random& rng, AutoMove& move) {
    auto* m = level ? level->GetComponent<ShadowLevelManager>() : nullptr;
    if (!m) return SolveResult::Unknown;
    auto key = [m](const Sprite* s) { return IndexOf(m->emojies, s); };
    return SolveMatch(world, wrong, rng, move, key, key);
}

SolveResult SolveHalf(World& world, GameObject* level, bool wrong, Random& rng, AutoMove& move) {
    auto* m = level ? level->GetComponent<HalfLevelManager>() : nullptr;
    if (!m) return SolveResult::Unknown;
    return SolveMatch(
        world, wrong, rng, move, [m](const Sprite* s) { return IndexOf(m->lastHalfs, s); },
        [m](const Sprite* s) { return IndexOf(m->firstHalfs, s); });
}

SolveResult SolveSort(World& world, GameObject* level, bool wrong, Random&, AutoMove& move) {
    if (!level || !level->GetComponent<BonusLevelManager1>()) return SolveResult::Unknown;
    return SolveSortBoard(world, wrong, move);
}

SolveResult SolveRow(World& world, GameObject* level, bool wrong, Random& rng, AutoMove& move) {
    auto* m = level ? level->GetComponent<BonusLevelManager2>() : nullptr;
    if (!m) return SolveResult::Unknown;
    return SolveRowBoard(world, *m, wrong, rng, move);
}

}  // namespace automation
