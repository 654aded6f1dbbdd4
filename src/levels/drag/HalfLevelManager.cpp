/*
 * Supplies the half-matching parts that MatchLevel's dealing calls for: dressing a slot with a
 * left half, and finding the whole picture to show after a match.
 */
#include "levels/drag/HalfLevelManager.h"

#include "engine/UI.h"
#include "levels/drag/ItemSlot.h"

using namespace engine;

void HalfLevelManager::DressSlot(GameObject& slot, int p) {
    const auto i = static_cast<size_t>(p);
    if (auto* img = slot.GetComponent<Image>()) {
        img->sprite = firstHalfs[i];
        img->color = Color::White();  // undoes a silhouette left by a shadow level
    }
    if (auto* s = slot.GetComponent<ItemSlot>()) {
        s->halfScript = this;
        s->type = u'5';
    }
}

const Sprite* HalfLevelManager::Replacement(int x) {
    // Slot numbers start at 1 and perm at 0: with perm {1, 2, 0}, slot 3 gives fullEmojis[0].
    if (x < 1 || x > static_cast<int>(perm.size())) return nullptr;
    return fullEmojis[static_cast<size_t>(perm[static_cast<size_t>(x - 1)])];
}
