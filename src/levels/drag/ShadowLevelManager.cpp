/*
 * Dresses each slot for MatchLevel with its picture tinted half-transparent black, and points the
 * slot's ItemSlot back at this level; the matching rule itself stays in the base class, with Check
 * only logging the pair first.
 */
#include "levels/drag/ShadowLevelManager.h"

#include <string>

#include "engine/Log.h"
#include "engine/UI.h"
#include "levels/drag/ItemSlot.h"

using namespace engine;

void ShadowLevelManager::DressSlot(GameObject& slot, int p) {
    if (auto* img = slot.GetComponent<Image>()) {
        img->sprite = emojies[static_cast<size_t>(p)];
        img->color = Color(0, 0, 0, 0.5f);  // the silhouette
    }
    if (auto* s = slot.GetComponent<ItemSlot>()) {
        s->type = u'4';
        s->shadowScript = this;
    }
}

bool ShadowLevelManager::Check(int x, int y) {
    DebugLog(std::to_string(x) + " " + std::to_string(y));
    return MatchLevel::Check(x, y);
}
