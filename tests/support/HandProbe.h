#pragma once
#include <cmath>

#include "engine/Object.h"
#include "engine/Render.h"
#include "engine/UI.h"
#include "input/Pointing.h"

// A tutorial pointer's hand as it is drawn: the picture's box, the part of it the hand covers,
// and the fingertip on it, worked out from the picture itself (the "hand" child, or the pointer's
// own picture when it has no such child). World pointers in world units, canvas pointers in
// screen pixels.
struct HandProbe {
    pointing::Box hand;
    engine::Vector2 tip;

    static HandProbe Of(engine::Vector2 centre, engine::Vector2 size) {
        return {pointing::HandBox(centre, size),
                {centre.x + pointing::kTip.x * size.x, centre.y + pointing::kTip.y * size.y}};
    }
    static const engine::GameObject* Picture(const engine::GameObject* pointer) {
        const engine::GameObject* hand = pointer->Find("hand");
        return hand ? hand : pointer;
    }
    static HandProbe World(const engine::GameObject* pointer) {
        const engine::GameObject* pic = Picture(pointer);
        const auto* r = pic->GetComponent<engine::SpriteRenderer>();
        const engine::Vector2 size = r && r->sprite ? r->sprite->WorldSize() : engine::Vector2{0, 0};
        const engine::Vector3 s = pic->LossyScale();
        return Of(pic->Position().xy(), {size.x * std::abs(s.x), size.y * std::abs(s.y)});
    }
    static HandProbe Canvas(const engine::GameObject* pointer) {
        const engine::GameObject* pic = Picture(pointer);
        const engine::RectTransform* r = pic->Rect();
        return r ? Of(r->ScreenCenter(), r->ScreenSize()) : Of(pic->Position().xy(), {0, 0});
    }
};
