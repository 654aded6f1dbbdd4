/*
 * Turns the screen's size and insets into one layout, then places the camera, HUD band and pinned
 * objects by it. Capture has to run while objects stand where they were built; Apply starts from
 * those stored positions each time, so repeated resizes do not add up.
 */
#include "presentation/ScreenFit.h"

#include <algorithm>

#include "engine/Camera.h"
#include "engine/UI.h"
#include "engine/World.h"

using namespace engine;

PlayLayout PlayLayout::For(int width, int height, const Insets& safe) {
    PlayLayout l;
    const float w = static_cast<float>(std::max(1, width)), h = static_cast<float>(std::max(1, height));
    const float sw = std::max(1.f, w - safe.left - safe.right), sh = std::max(1.f, h - safe.top - safe.bottom);
    // The tighter side decides: 1920 x 1080 without insets gives 0.5625, hence a canvas about 3413
    // x 1920 and a play area 1440 wide.
    l.scale = std::min(sw / kReferenceWidth, sh / kReferenceHeight);
    if (l.scale <= 0) l.scale = 1;
    l.canvas = {w / l.scale, h / l.scale};
    // The safe area in canvas units around the canvas centre.
    const float left = -l.canvas.x / 2 + safe.left / l.scale, right = l.canvas.x / 2 - safe.right / l.scale;
    const float top = l.canvas.y / 2 - safe.top / l.scale, bottom = -l.canvas.y / 2 + safe.bottom / l.scale;
    const float height_ = top - bottom;
    l.playSize = {std::min(right - left, height_ * kMaxAspect), height_};
    l.playCentre = {(left + right) / 2, (top + bottom) / 2};
    l.hudCentreY = top - kHudHeight / 2;
    const float fieldTop = top - kHudHeight, fieldBottom = bottom + kBottomMargin;
    l.fieldCentre = {l.playCentre.x, (fieldTop + fieldBottom) / 2};
    l.fieldSize = {l.playSize.x, fieldTop - fieldBottom};
    return l;
}

void ScreenFit::Capture() {
    pins_.clear();
    if (hud)
        for (GameObject* c : hud->Children())
            if (c->Rect()) pins_.push_back({c->Ref(), c->Rect()->AnchoredPosition(), false});
    for (GameObject* f : followers)
        if (f && f->Rect()) pins_.push_back({f->Ref(), f->Rect()->AnchoredPosition(), true});
}

void ScreenFit::Apply() {
    World& w = world();
    layout = PlayLayout::For(w.screenWidth, w.screenHeight, w.safeArea);
    const PlayLayout& l = layout;
    if (canvas) canvas->FitScreen(w.screenWidth, w.screenHeight, w.safeArea);
    if (camera) {
        // The orthographic size is half the view's height: a canvas 1920 high gives 5.
        camera->orthographicSize = l.canvas.y / (2 * PlayLayout::kUnitsPerWorld);
        const Vector3 p = camera->gameObject()->Position();
        // The camera moves opposite to the field's offset: a field centre at -130 puts the camera
        // about 0.68 units above worldFieldCentre.
        camera->gameObject()->SetPosition({worldFieldCentre.x - l.fieldCentre.x / PlayLayout::kUnitsPerWorld,
                                           worldFieldCentre.y - l.fieldCentre.y / PlayLayout::kUnitsPerWorld, p.z});
    }
    if (hud && hud->Rect()) {
        RectTransform* r = hud->Rect();
        r->anchorMin = r->anchorMax = {0.5f, 0.5f};
        r->sizeDelta = {l.playSize.x, PlayLayout::kHudHeight};
        r->SetAnchoredPosition({l.playCentre.x, l.hudCentreY});
    }
    // On the reference screen the field centre is -130 against a designed -38.4, so followers move
    // down 91.6.
    const Vector2 shift{l.fieldCentre.x, l.fieldCentre.y - designFieldCentreY};
    for (const Pin& pin : pins_) {
        GameObject* o = pin.object.Get();
        if (!o || !o->Rect()) continue;
        o->Rect()->SetAnchoredPosition(pin.followsField ? pin.anchored + shift : pin.anchored);
    }
}
