#include "presentation/ScreenFit.h"

#include <algorithm>
#include <cmath>

#include "engine/Camera.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "presentation/CardFit.h"
#include "presentation/ScaleAtStart.h"
#include "presentation/Words.h"

using namespace engine;

PlayLayout PlayLayout::For(int width, int height, const Insets& safe) {
    PlayLayout l;
    const float w = static_cast<float>(std::max(1, width)), h = static_cast<float>(std::max(1, height));
    const float sw = std::max(1.f, w - safe.left - safe.right), sh = std::max(1.f, h - safe.top - safe.bottom);
    l.scale = std::min(sw / kReferenceWidth, sh / kReferenceHeight);
    if (l.scale <= 0) l.scale = 1;
    l.canvas = {w / l.scale, h / l.scale};
    // The safe area in canvas units around the canvas centre.
    const float left = -l.canvas.x / 2 + safe.left / l.scale, right = l.canvas.x / 2 - safe.right / l.scale;
    const float top = l.canvas.y / 2 - safe.top / l.scale, bottom = -l.canvas.y / 2 + safe.bottom / l.scale;
    const float height_ = top - bottom;
    l.safeCentre = {(left + right) / 2, (top + bottom) / 2};
    l.safeSize = {right - left, height_};

    // Sideways, the field takes the height the HUD band took; it grows with it, and so does
    // its width: what is left on each side holds a HUD column, or the screen stays portrait.
    const float zoom = (height_ - 2 * kBottomMargin) / (kReferenceHeight - kHudHeight - kBottomMargin);
    const float fieldWidth = kReferenceWidth * zoom;
    const float side = (l.safeSize.x - fieldWidth) / 2;
    if (side >= kHudColumn) {
        l.landscape = true;
        l.playCentre = l.safeCentre;
        l.playSize = l.safeSize;
        l.hudScale = std::min(kMostLandscapeGrowth, side / kHudColumn);
        // The columns hold their controls and no more; the field takes the rest of the width,
        // and its content shrinks only where the wide card would not fit it.
        l.hudColumnWidth = kNarrowColumn * l.hudScale;
        // A wide arrangement where the wide card fits at about the height's size; otherwise the
        // fields keep their tall one at the full height.
        const float between = l.safeSize.x - 2 * l.hudColumnWidth;
        const float wideZoom = between / ((kWideCard + 0.4f) * kUnitsPerWorld);
        l.wideField = wideZoom >= 0.95f * zoom;
        l.fieldZoom = l.wideField ? std::min(zoom, wideZoom) : zoom;
        l.fieldCentre = l.safeCentre;
        l.fieldSize = {between, height_ - 2 * kBottomMargin};
        l.hudCentreY = top - kHudHeight / 2;
        l.panelGrowth = kMostLandscapeGrowth;
        const Room room = l.PanelRoom();
        l.outcomeGrowth = std::clamp((room.top - room.bottom) / (kOutcomeTop - kOutcomeBottom), 1.f, kMostLandscapeGrowth);
        l.outcomeCentre = {l.fieldCentre.x, (room.top + room.bottom) / 2};
        return l;
    }
    l.playSize = {std::min(l.safeSize.x, height_ * kMaxAspect), height_};
    l.playCentre = l.safeCentre;
    l.hudCentreY = top - kHudHeight / 2;
    const float fieldTop = top - kHudHeight, fieldBottom = bottom + kBottomMargin;
    l.fieldCentre = {l.playCentre.x, (fieldTop + fieldBottom) / 2};
    l.fieldSize = {l.playSize.x, fieldTop - fieldBottom};
    return l;
}

PlayLayout::Room PlayLayout::PanelRoom() const {
    const float margin = 0.04f * safeSize.y;
    return {safeCentre.x - safeSize.x / 2 + margin, safeCentre.y - safeSize.y / 2 + std::max(margin, kNoticeBand),
            safeCentre.x + safeSize.x / 2 - margin, safeCentre.y + safeSize.y / 2 - margin};
}

float PlayLayout::PanelScale(float width, float height) const {
    const Room r = PanelRoom();
    float g = panelGrowth;
    if (width > 0) g = std::min(g, (r.right - r.left) / width);
    if (height > 0) g = std::min(g, (r.top - r.bottom) / height);
    return std::max(1.f, g);
}

namespace {

// Where a HUD control stands sideways: in the column at the start of the reading direction or
// at its end, this far below the screen's top (HUD units, before hudScale).
struct ColumnSlot {
    const char* name;
    bool end;
    float y;
};
constexpr ColumnSlot kColumns[] = {
    {"LevelPill", false, -100}, {"guideText", false, -245},   {"hintButton", false, -400},
    {"dailyButton", false, -545}, {"StarsPill", true, -90},   {"settingsButton", true, -235},
};

bool Mirrored(const GameObject* o) {
    const MirrorInRtl* m = o ? o->GetComponent<MirrorInRtl>() : nullptr;
    return m && m->mirrored;
}

bool Stretched(const GameObject* o) {
    const RectTransform* r = o->Rect();
    return r && (r->anchorMin.x != r->anchorMax.x || r->anchorMin.y != r->anchorMax.y);
}

void Grow(GameObject* o, float g) {
    if (auto* grow = o->GetComponent<ScaleAtStart>()) grow->SetBase(g);
    else o->SetLocalScale({g, g, 1});
}

}  // namespace

void ScreenFit::Capture() {
    pins_.clear();
    panels_.clear();
    // Pins are kept as read left to right; the placing mirrors them again for a language
    // written right to left.
    const bool mirrored = Mirrored(hud);
    if (hud)
        for (GameObject* c : hud->Children()) {
            RectTransform* r = c->Rect();
            if (!r) continue;
            Vector2 anchor = r->anchorMin, at = r->AnchoredPosition();
            if (mirrored) anchor.x = 1 - anchor.x, at.x = -at.x;
            pins_.push_back({c->Ref(), c->name, anchor, at, r->sizeDelta, false});
        }
    for (GameObject* f : followers)
        if (f && f->Rect()) pins_.push_back({f->Ref(), f->name, f->Rect()->anchorMin, f->Rect()->AnchoredPosition(), f->Rect()->sizeDelta, true});
    for (GameObject* p : panels) {
        if (!p || !p->Rect()) continue;
        PanelPin pin{p->Ref(), p->Rect()->AnchoredPosition(), {}};
        const WidePlaces* wide = p->GetComponent<WidePlaces>();
        if (Stretched(p))
            for (GameObject* c : p->Children()) {
                if (!c->Rect()) continue;
                const Vector2 built = c->Rect()->AnchoredPosition();
                Vector2 sideways = built;
                if (wide)
                    for (const auto& [o, at] : wide->places)
                        if (o == c) sideways = at;
                pin.parts.push_back({c->Ref(), built, sideways});
            }
        panels_.push_back(std::move(pin));
        // Shown again, a card may hold other rows: it is measured once it has fitted them,
        // after the card's own hooks (a holder's card comes after the holder).
        GameObject* last = p;
        for (GameObject* c : p->Children())
            if (c->GetComponent<CardFit>()) last = c;
        auto* hook = last->AddComponent<PanelFitHook>();
        hook->fit = this;
        hook->panel = p->Ref();
    }
}

void ScreenFit::PlaceHud() {
    const PlayLayout& l = layout;
    RectTransform* r = hud->Rect();
    r->anchorMin = r->anchorMax = {0.5f, 0.5f};
    const bool mirrored = Mirrored(hud);
    if (l.landscape) {
        const float s = l.hudScale;
        r->sizeDelta = {l.safeSize.x / s, l.safeSize.y / s};
        r->SetAnchoredPosition(l.safeCentre);
        hud->SetLocalScale({s, s, 1});
    } else {
        r->sizeDelta = {l.playSize.x, PlayLayout::kHudHeight};
        r->SetAnchoredPosition({l.playCentre.x, l.hudCentreY});
        hud->SetLocalScale({1, 1, 1});
    }
    const float column = l.hudColumnWidth / l.hudScale;  // a column's width in HUD units
    for (const Pin& pin : pins_) {
        if (pin.followsField) continue;
        GameObject* o = pin.object.Get();
        if (!o || !o->Rect()) continue;
        RectTransform* c = o->Rect();
        Vector2 anchor = pin.anchor, at = pin.anchored, size = pin.size;
        if (l.landscape) {
            const ColumnSlot* slot = nullptr;
            for (const ColumnSlot& s : kColumns)
                if (pin.name == s.name) slot = &s;
            if (slot) {
                anchor = {slot->end ? 1.f : 0.f, 1};
                at = {slot->end ? -column / 2 : column / 2, slot->y};
                // The guidance line may take two lines in its column; the pills narrow to fit.
                if (pin.name == "guideText") size = {std::min(size.x, column - 60), 2 * size.y};
            } else {
                // Anything else keeps its place in a band along the top.
                anchor.y = 1;
                at.y -= PlayLayout::kHudHeight / 2;
            }
        }
        // A pill wider than its column is drawn narrower (it is read, not pressed).
        if (pin.name == "LevelPill" || pin.name == "StarsPill")
            Grow(o, l.landscape ? std::min(1.f, (column - 40) / std::max(1.f, size.x)) : 1.f);
        if (mirrored) anchor.x = 1 - anchor.x, at.x = -at.x;
        c->anchorMin = c->anchorMax = anchor;
        c->sizeDelta = size;
        c->SetAnchoredPosition(at);
    }
}

void ScreenFit::Apply() {
    World& w = world();
    layout = PlayLayout::For(w.screenWidth, w.screenHeight, w.safeArea);
    const PlayLayout& l = layout;
    const float z = l.fieldZoom;
    if (canvas) canvas->FitScreen(w.screenWidth, w.screenHeight, w.safeArea);
    if (camera) {
        const float unit = PlayLayout::kUnitsPerWorld * z;
        camera->orthographicSize = l.canvas.y / (2 * unit);
        const Vector3 p = camera->gameObject()->Position();
        camera->gameObject()->SetPosition(
            {worldFieldCentre.x - l.fieldCentre.x / unit, worldFieldCentre.y - l.fieldCentre.y / unit, p.z});
    }
    if (hud && hud->Rect()) PlaceHud();
    // The boards grow with the world's pictures, about the field's designed centre.
    if (board && board->Rect()) {
        board->SetLocalScale({z, z, 1});
        board->Rect()->SetAnchoredPosition({l.fieldCentre.x, l.fieldCentre.y - z * designFieldCentreY});
    }
    // Over the field, as built in portrait; grown about the middle of their room sideways.
    const float g = l.outcomeGrowth, k = g / outcomeGrowth_;
    outcomeGrowth_ = g;
    for (const Pin& pin : pins_) {
        if (!pin.followsField) continue;
        GameObject* o = pin.object.Get();
        if (!o || !o->Rect()) continue;
        if (l.landscape) {
            const float middle = (PlayLayout::kOutcomeTop + PlayLayout::kOutcomeBottom) / 2;
            o->Rect()->SetAnchoredPosition({l.outcomeCentre.x + g * pin.anchored.x, l.outcomeCentre.y + g * (pin.anchored.y - middle)});
        } else {
            o->Rect()->SetAnchoredPosition({l.fieldCentre.x + pin.anchored.x, l.fieldCentre.y + pin.anchored.y - designFieldCentreY});
        }
        if (k != 1) o->SetLocalScale(o->LocalScale() * k);
    }
    for (const PanelPin& p : panels_) FitPanel(p.panel.Get());
}

void ScreenFit::FitPanel(GameObject* o) {
    if (!o || !o->Rect()) return;
    const PanelPin* pin = nullptr;
    for (const PanelPin& p : panels_)
        if (p.panel.Get() == o) pin = &p;
    if (!pin) return;
    // The extent as built: a card's own rectangle, or a holder's cards and controls.
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool any = false;
    auto add = [&](Vector2 c, Vector2 size) {
        const float l = c.x - size.x / 2, r = c.x + size.x / 2, b = c.y - size.y / 2, t = c.y + size.y / 2;
        x0 = any ? std::min(x0, l) : l, x1 = any ? std::max(x1, r) : r;
        y0 = any ? std::min(y0, b) : b, y1 = any ? std::max(y1, t) : t;
        any = true;
    };
    const bool holder = Stretched(o);
    auto builtOf = [&](const PanelPart& part) { return layout.landscape ? part.wide : part.built; };
    if (!holder) add(pin->built, o->Rect()->Size());
    for (const PanelPart& part : pin->parts)
        if (GameObject* c = part.object.Get()) add(builtOf(part), c->Rect()->Size());
    if (!any) return;
    const float g = layout.PanelScale(x1 - x0, y1 - y0);
    // Grown, it stands in the middle of the room it has; otherwise where it was built.
    const PlayLayout::Room room = layout.PanelRoom();
    const Vector2 from{(x0 + x1) / 2, (y0 + y1) / 2};
    const Vector2 to = g > 1 ? Vector2{(room.left + room.right) / 2, (room.bottom + room.top) / 2} : from;
    auto place = [&](Vector2 built) { return Vector2{to.x + (built.x - from.x) * g, to.y + (built.y - from.y) * g}; };
    if (!holder) {
        o->Rect()->SetAnchoredPosition(place(pin->built));
        Grow(o, g);
        return;
    }
    for (const PanelPart& part : pin->parts)
        if (GameObject* c = part.object.Get()) {
            c->Rect()->SetAnchoredPosition(place(builtOf(part)));
            Grow(c, g);
        }
}

void PanelFitHook::OnEnable() {
    if (fit) fit->FitPanel(panel.Get());
}

float ScreenFit::OutcomeGrowth(World& w) {
    const Camera* cam = w.MainCamera();
    const ScreenFit* fit = cam ? cam->gameObject()->GetComponent<ScreenFit>() : nullptr;
    return fit ? fit->outcomeGrowth_ : 1.f;
}
