/*
 * Moves and shrinks the marked field into the band left between the verdict and status card above
 * and the restart control below. Plan measures the field and fixes its start, end and zoom; Place
 * draws the state at t_, which Update advances until kSeconds have passed. Camera and board are
 * changed relative to their play values, so ScreenFit::Apply has to run before each Place. Hide
 * undoes the fades and scaling, then lets ScreenFit lay the screen out again.
 */
#include "presentation/FailView.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/Camera.h"
#include "engine/Render.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "presentation/ScreenFit.h"

using namespace engine;

namespace {

float EaseOut(float t) {
    t = std::clamp(t, 0.f, 1.f);
    return 1 - (1 - t) * (1 - t);
}

// Until any is set, lo and hi hold no box, so the first one replaces them and callers need not
// initialise them.
void Grow(Vector2& lo, Vector2& hi, bool& any, Vector2 a, Vector2 b) {
    lo = any ? Vector2{std::min(lo.x, a.x), std::min(lo.y, a.y)} : a;
    hi = any ? Vector2{std::max(hi.x, b.x), std::max(hi.y, b.y)} : b;
    any = true;
}

}  // namespace

void FailView::Show() {
    if (!fit) return;
    shown_ = true;
    t_ = 0;
    // A negative dimAlpha_ means nothing is saved; a second Show before Hide must not save the
    // lightened alpha as the original.
    if (dim && dimAlpha_ < 0) {
        dimAlpha_ = dim->color.a;
        dim->color.a = kDimAlpha;
    }
    Plan();
    Place();
}

void FailView::Plan() {
    fit->Apply();  // measured at the field's play size and place
    const PlayLayout& l = fit->layout;
    const float top = l.playCentre.y + l.playSize.y / 2, bottom = l.playCentre.y - l.playSize.y / 2;
    const float statusHeight = status && status->Rect() ? status->Rect()->Size().y * kStatusScale : 0;
    const float restartHeight = restart && restart->Rect() ? restart->Rect()->Size().y * restart->LocalScale().y : 0;
    // With top at 900 and a card drawn 200 high, the band starts at 900 - 30 - 170 - 20 - 200 - 20
    // = 460.
    const float bandTop = top - kMargin - kBannerHeight - kGap - statusHeight - kGap;
    const float bandBottom = bottom + kMargin + restartHeight + kGap;
    to_ = {l.playCentre.x, (bandTop + bandBottom) / 2};
    // If nothing is drawn, equal centres and a zoom of 1 make StepBack change nothing.
    from_ = to_;
    zoom_ = 1;
    Vector2 lo, hi;
    if (!MeasureField(lo, hi)) return;
    const Vector2 size = hi - lo;
    from_ = (lo + hi) / 2;
    // The tighter of height and width wins, and starting from 1 the field is never enlarged: 1450
    // high in a band of 1160 gives 0.8. A band without height gives 0, which the floor of 0.3
    // catches, so StepBack can divide by z.
    if (size.y > 0) zoom_ = std::min(zoom_, std::max(0.f, bandTop - bandBottom) / size.y);
    if (size.x > 0) zoom_ = std::min(zoom_, (l.playSize.x - 2 * kMargin) / size.x);
    zoom_ = std::max(zoom_, 0.3f);
}

void FailView::Hide() {
    if (!shown_) return;
    shown_ = false;
    if (dim && dimAlpha_ >= 0) dim->color.a = dimAlpha_;
    dimAlpha_ = -1;
    // ScreenFit::Apply only multiplies a follower's scale by the change in growth, so kStatusScale
    // is taken off here, before Apply runs.
    if (status) status->SetLocalScale(Vector3{1, 1, 1} * ScreenFit::OutcomeGrowth(world()));
    if (hud) hud->alpha = 1;
    if (statusFade) statusFade->alpha = 1;
    if (fit) fit->Apply();
}

// With zoom_ at 0.8, half of kSeconds gives an ease of 0.75 and a scale of 0.85.
float FailView::FieldScale() const { return shown_ ? 1 + (zoom_ - 1) * EaseOut(t_ / kSeconds) : 1; }

void FailView::Update() {
    if (!shown_) return;
    // Whatever cleared the verdict clears the view with it.
    if (banner && !banner->ActiveInHierarchy()) {
        Hide();
        return;
    }
    // The frame that passes kSeconds is still placed, clamped by EaseOut to the exact end; later
    // frames leave the field alone.
    if (t_ >= kSeconds) return;
    t_ += world().deltaTime();
    fit->Apply();
    Place();
}

void FailView::AfterScreenResize() {
    if (!shown_) return;
    // t_ is kept, so a move under way continues from the same moment towards the new target.
    Plan();
    Place();
}

void FailView::Place() {
    if (!fit) return;
    const PlayLayout& l = fit->layout;
    const float top = l.playCentre.y + l.playSize.y / 2, bottom = l.playCentre.y - l.playSize.y / 2;
    auto put = [](GameObject* o, Vector2 at) {
        if (o && o->Rect()) o->Rect()->SetAnchoredPosition(at);
    };
    // The cards stand where they will stay from the first frame; only the field moves.
    put(banner, {l.playCentre.x, top - kMargin - kBannerHeight / 2});
    if (status && status->Rect()) {
        status->SetLocalScale({kStatusScale, kStatusScale, 1});
        const float h = status->Rect()->Size().y * kStatusScale;
        put(status, {l.playCentre.x, top - kMargin - kBannerHeight - kGap - h / 2});
    }
    if (restart && restart->Rect())
        put(restart, {l.playCentre.x, bottom + kMargin + restart->Rect()->Size().y * restart->LocalScale().y / 2});

    const float e = EaseOut(t_ / kSeconds), z = 1 + (zoom_ - 1) * e;
    const Vector2 centre = from_ + (to_ - from_) * e;
    if (hud) hud->alpha = 1 - e;
    if (statusFade) statusFade->alpha = e;
    fieldview::StepBack(*fit, board, from_, centre, z);
}

bool FailView::MeasureField(Vector2& lo, Vector2& hi) const {
    return fit && fieldview::Measure(*fit, field, level ? level() : nullptr, board, lo, hi);
}

namespace fieldview {

void StepBack(ScreenFit& fit, GameObject* board, Vector2 from, Vector2 centre, float z) {
    const PlayLayout& l = fit.layout;
    // A canvas point p of the field in play is drawn at centre + z (p - from).
    if (Camera* cam = fit.camera) {
        const float units = PlayLayout::kUnitsPerWorld * l.fieldZoom;
        cam->orthographicSize /= z;
        const Vector3 p = cam->gameObject()->Position();
        // The shift is itself drawn at z, hence centre / z: with from at 0, centre at -120 and z
        // 0.8, the camera rises 150 canvas units and the picture sinks 120.
        const Vector2 shift = (from - centre / z) / units;
        cam->gameObject()->SetPosition({p.x + shift.x, p.y + shift.y, p.z});
    }
    if (board && board->Rect()) {
        const Vector2 a = board->Rect()->AnchoredPosition();
        const Vector3 k = board->LocalScale();
        board->SetLocalScale({k.x * z, k.y * z, k.z});
        board->Rect()->SetAnchoredPosition(centre + (a - from) * z);
    }
}

bool Measure(const ScreenFit& fit, const std::vector<GameObject*>& field, const GameObject* level,
             const GameObject* board, Vector2& lo, Vector2& hi) {
    World& w = fit.world();
    const Camera* cam = fit.camera;
    const float scale = fit.layout.scale;
    const Vector2 half{static_cast<float>(w.screenWidth) / 2, static_cast<float>(w.screenHeight) / 2};
    auto canvasOf = [&](Vector2 screen) { return (screen - half) / scale; };
    bool any = false;
    std::function<void(const GameObject*)> walk = [&](const GameObject* o) {
        // An inactive object drops its whole subtree, while a disabled or fully transparent
        // picture drops only itself.
        if (!o->ActiveInHierarchy()) return;
        if (const auto* sr = o->GetComponent<SpriteRenderer>(); sr && cam && sr->IsEnabled() && sr->sprite &&
                                                                  sr->color.a > 0) {
            const Vector3 k = o->LossyScale();
            const Vector2 size = sr->sprite->WorldSize();
            const Vector3 p = o->Position();
            const Vector2 a = canvasOf(cam->WorldToScreenPoint({p.x - std::abs(size.x * k.x) / 2, p.y - std::abs(size.y * k.y) / 2, p.z}));
            const Vector2 b = canvasOf(cam->WorldToScreenPoint({p.x + std::abs(size.x * k.x) / 2, p.y + std::abs(size.y * k.y) / 2, p.z}));
            Grow(lo, hi, any, {std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)});
        }
        // The board's own image does not count, only those of its descendants.
        if (o != board && o->Rect())
            if (const auto* img = o->GetComponent<Image>(); img && img->IsEnabled() && img->EffectiveAlpha() > 0) {
                const Vector2 c = canvasOf(o->Rect()->ScreenCenter()), s = o->Rect()->ScreenSize() / scale / 2;
                Grow(lo, hi, any, c - s, c + s);
            }
        for (const GameObject* c : o->Children()) walk(c);
    };
    for (const GameObject* root : field)
        if (root) walk(root);
    if (level) walk(level);
    if (board) walk(board);
    return any;
}

}  // namespace fieldview
