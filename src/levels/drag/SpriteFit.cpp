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
    if (auto it = map.find(waitingTile); it != map.end()) waitingTile = it->second;
}

void SpriteFit::OnDisable() {
    // The tile is not the picture's child (it stands behind it): it goes with the picture.
    if (waitingTile && waitingTile->ActiveSelf()) waitingTile->SetActive(false);
}

void SpriteFit::Fit() {
    RectTransform* r = gameObject()->Rect();
    auto* img = gameObject()->GetComponent<Image>();
    if (!r || !img) return;
    const Sprite* s = img->sprite;
    const float aspect = s && s->height > 0 ? s->width / s->height : 1.f;
    Vector2 size = FitIn(box, aspect);
    const bool half = s && s->part != Sprite::Part::Whole;
    if (half) {
        // The square's side in the box: an uncut half is half of a whole picture that fits it.
        const Vector2 fit = halfBox.x > 0 && halfBox.y > 0 ? halfBox : box;
        const float side = std::min(fit.x, fit.y) / (s->span > 0 ? s->span : 1.f);
        const ArtBox b = DrawnBox(*s);
        size = {(b.x1 - b.x0) * side, (b.y1 - b.y0) * side};
    }
    r->SetSize(size);
    if (!alignHalves) return;
    r->SetAnchoredPosition(home);
    if (dropArea && dropArea->Rect()) {
        dropArea->Rect()->SetSize(box);
        dropArea->Rect()->SetAnchoredPosition({0, 0});
    }
    if (waitingTile) {
        // Only a left half waits for another half; a whole picture (matched, or a silhouette) does not.
        const bool waits = half && s->part == Sprite::Part::Left;
        if (waitingTile->ActiveSelf() != waits) waitingTile->SetActive(waits);
    }
}
