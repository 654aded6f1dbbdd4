#include "levels/drag/SpriteFit.h"

#include <algorithm>

#include "engine/Render.h"
#include "engine/UI.h"

using namespace engine;

namespace {
// The largest size of the given width-to-height ratio inside box.
Vector2 FitIn(Vector2 box, float aspect) {
    if (aspect <= 0) return box;
    const float w = std::min(box.x, box.y * aspect);
    return {w, w / aspect};
}
}  // namespace

void SpriteFit::Remap(const CloneMap& map) {
    if (auto it = map.find(dropArea); it != map.end()) dropArea = it->second;
    if (auto it = map.find(missingHalf); it != map.end()) missingHalf = it->second;
}

void SpriteFit::Fit() {
    RectTransform* r = gameObject()->Rect();
    auto* img = gameObject()->GetComponent<Image>();
    if (!r || !img) return;
    const Sprite* s = img->sprite;
    const float aspect = s && s->height > 0 ? s->width / s->height : 1.f;
    Vector2 size = FitIn(box, aspect);
    Vector2 centre = home;
    if (s && s->part != Sprite::Part::Whole) {
        // A half is half of a whole picture that fits the box.
        const Vector2 whole = FitIn(box, aspect * 2);
        size = {whole.x / 2, whole.y};
        centre.x += (s->part == Sprite::Part::Left ? -1.f : 1.f) * whole.x / 4;
    }
    r->SetSize(size);
    if (!alignHalves) return;
    r->SetAnchoredPosition(centre);
    if (dropArea && dropArea->Rect()) {
        dropArea->Rect()->SetSize(box);
        dropArea->Rect()->SetAnchoredPosition({home.x - centre.x, home.y - centre.y});
    }
    if (missingHalf) {
        // Only a left half waits for another half; a whole picture (matched, or a silhouette) does not.
        auto* outline = missingHalf->GetComponent<Image>();
        const bool waits = s && s->part == Sprite::Part::Left && outline && outline->sprite;
        if (missingHalf->ActiveSelf() != waits) missingHalf->SetActive(waits);
        if (waits && missingHalf->Rect()) {
            missingHalf->Rect()->SetSize(size);
            missingHalf->Rect()->SetAnchoredPosition({size.x, 0});
        }
    }
}
