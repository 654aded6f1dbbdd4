/*
 * Measures the vertical extent of the active children, taking each one's position as its middle,
 * then recentres them and resizes the card.
 */
#include "presentation/CardFit.h"

#include <algorithm>

#include "engine/UI.h"

using namespace engine;

void CardFit::Fit() {
    RectTransform* card = gameObject()->Rect();
    if (!card) return;
    float lo = 0, hi = 0;
    bool any = false;
    for (GameObject* c : gameObject()->Children()) {
        if (!c->ActiveSelf() || !c->Rect()) continue;
        const float y = c->LocalPosition().y, h = c->Rect()->Size().y * std::abs(c->LocalScale().y) / 2;
        lo = any ? std::min(lo, y - h) : y - h;
        hi = any ? std::max(hi, y + h) : y + h;
        any = true;
    }
    if (!any) return;
    const float centre = (lo + hi) / 2;
    // Inactive children shift too, keeping their place relative to the rest for when they are
    // shown.
    for (GameObject* c : gameObject()->Children()) {
        if (!c->Rect()) continue;
        const Vector3 p = c->LocalPosition();
        c->SetLocalPosition({p.x, p.y - centre, p.z});
    }
    card->SetSize({card->Size().x, hi - lo + 2 * padding});
}
