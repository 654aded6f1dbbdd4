#include "presentation/WinView.h"

#include <algorithm>

#include "engine/UI.h"
#include "engine/World.h"
#include "presentation/FailView.h"
#include "presentation/ScreenFit.h"

using namespace engine;

namespace {

float EaseOut(float t) {
    t = std::clamp(t, 0.f, 1.f);
    return 1 - (1 - t) * (1 - t);
}

// The height a control stands at on the canvas, as grown.
float Height(const GameObject* o) { return o && o->Rect() ? o->Rect()->Size().y * ScreenFit::OutcomeGrowth(o->world()) : 0; }

}  // namespace

void WinView::Show() {
    if (!fit) return;
    shown_ = true;
    t_ = 0;
    offered_ = offer && offer();
    Plan();
    Place();
}

void WinView::Hide() {
    if (!shown_) return;
    shown_ = false;
    if (fit) fit->Apply();
}

void WinView::Plan() {
    fit->Apply();  // measured at the field's play size and place
    const PlayLayout& l = fit->layout;
    float top = l.PanelRoom().bottom;
    if (offered_) top += Height(under) + kUnderGap * ScreenFit::OutcomeGrowth(world());
    float tallest = 0;
    for (const GameObject* c : controls) tallest = std::max(tallest, Height(c));
    top += tallest;
    zoom_ = 1;
    Vector2 lo, hi;
    if (!fieldview::Measure(*fit, field, level ? level() : nullptr, board, lo, hi)) {
        from_ = to_ = {};
        return;
    }
    from_ = (lo + hi) / 2;
    to_ = from_;
    const float bottom = top + kGap;
    if (lo.y >= bottom) return;  // already clear
    // Up to the top of the field's own area, shrunk only if that is not room enough.
    const float fieldTop = l.fieldCentre.y + l.fieldSize.y / 2;
    const float height = hi.y - lo.y;
    if (height > 0) zoom_ = std::clamp((fieldTop - bottom) / height, 0.3f, 1.f);
    to_ = {from_.x, bottom + zoom_ * height / 2};
}

void WinView::Update() {
    if (!shown_) return;
    if (banner && !banner->ActiveInHierarchy()) {
        Hide();
        return;
    }
    // A video that came ready since the verdict brings its offer after all: room for it too.
    if (!offered_ && under && under->ActiveInHierarchy()) {
        offered_ = true;
        Plan();
        t_ = 0;
    }
    if (t_ >= kSeconds) return;
    t_ += world().deltaTime();
    fit->Apply();
    Place();
}

void WinView::AfterScreenResize() {
    if (!shown_) return;
    Plan();
    Place();
}

void WinView::Place() {
    if (!fit) return;
    const PlayLayout& l = fit->layout;
    const float g = ScreenFit::OutcomeGrowth(world());
    float y = l.PanelRoom().bottom;
    auto put = [&](GameObject* o, float centreY) {
        if (o && o->Rect()) o->Rect()->SetAnchoredPosition({l.fieldCentre.x, centreY});
    };
    // "No, thanks" at the bottom whenever a video is offered; the control that goes on over it.
    put(under, y + Height(under) / 2);
    if (offered_) y += Height(under) + kUnderGap * g;
    for (GameObject* c : controls) put(c, y + Height(c) / 2);

    const float e = EaseOut(t_ / kSeconds), z = 1 + (zoom_ - 1) * e;
    if (z != 1 || to_.x != from_.x || to_.y != from_.y) fieldview::StepBack(*fit, board, from_, from_ + (to_ - from_) * e, z);
}
