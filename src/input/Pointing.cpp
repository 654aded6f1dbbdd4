/*
 * Computes the boxes that tell where a target can be tapped and where the tutorial hand lies.
 * TapArea chooses a box by the target's components, and RestPoint places the fingertip inside it.
 * UI targets give screen pixels and scene objects world units, so the two kinds of box must not be
 * compared.
 */
#include "input/Pointing.h"

#include <algorithm>
#include <cmath>

#include "engine/Physics.h"
#include "engine/Render.h"
#include "engine/UI.h"

using namespace engine;

namespace pointing {

float Box::Area() const {
    const Vector2 s = Size();
    // Without the clamps, a box inverted on both axes would multiply two negative sides into a
    // positive area.
    return std::max(0.f, s.x) * std::max(0.f, s.y);
}

float Box::CoveredBy(const Box& other) const {
    const Box common{{std::max(lo.x, other.lo.x), std::max(lo.y, other.lo.y)},
                     {std::min(hi.x, other.hi.x), std::min(hi.y, other.hi.y)}};
    const float area = Area();
    // For a box from (0,0) to (4,2) and another from (3,0) to (6,2), the common part is 2 of 8, so
    // 0.25. An empty box gives 0 and avoids the division.
    return area > 0 && common.lo.x < common.hi.x && common.lo.y < common.hi.y ? common.Area() / area : 0.f;
}

namespace {
Box Around(Vector2 centre, Vector2 size) {
    // A mirrored object has a negative scale; abs keeps lo below hi.
    const Vector2 half{std::abs(size.x) / 2, std::abs(size.y) / 2};
    return {centre - half, centre + half};
}

Box UiArea(const RectTransform* rect) { return Around(rect->ScreenCenter(), rect->ScreenSize()); }

Box Union(const Box& a, const Box& b) {
    return {{std::min(a.lo.x, b.lo.x), std::min(a.lo.y, b.lo.y)}, {std::max(a.hi.x, b.hi.x), std::max(a.hi.y, b.hi.y)}};
}
}  // namespace

Box TapArea(const GameObject* target) {
    const Vector3 pos = target->Position();
    if (const auto* rect = target->GetComponent<RectTransform>()) {
        Box area = UiArea(rect);
        for (const GameObject* child : target->Children()) {
            const auto* g = child->GetComponent<Graphic>();
            const auto* r = child->GetComponent<RectTransform>();
            if (child->ActiveSelf() && g && g->raycastTarget && r) area = Union(area, UiArea(r));
        }
        return area;
    }
    const Vector3 s = target->LossyScale();
    if (const auto* box = target->GetComponent<BoxCollider>())
        return Around({pos.x + box->center.x * s.x, pos.y + box->center.y * s.y}, {box->size.x * s.x, box->size.y * s.y});
    if (const auto* r = target->GetComponent<SpriteRenderer>(); r && r->sprite) {
        const Vector2 size = r->sprite->WorldSize();
        return Around(pos.xy(), {size.x * s.x, size.y * s.y});
    }
    // A box of no size still gives RestPoint the target's own position.
    return {pos.xy(), pos.xy()};
}

Vector3 RestPoint(const Box& area, float z) {
    // An area from y 100 to 300 puts the fingertip at 100 + 200 * 0.12 = 124.
    return {area.Centre().x, area.lo.y + area.Size().y * kRestHeight, z};
}

Vector3 RestPoint(const GameObject* target) { return RestPoint(TapArea(target), target->Position().z); }

Box HandBox(Vector2 centre, Vector2 size) {
    return {{centre.x + kHandLo.x * size.x, centre.y + kHandLo.y * size.y},
            {centre.x + kHandHi.x * size.x, centre.y + kHandHi.y * size.y}};
}

}  // namespace pointing
