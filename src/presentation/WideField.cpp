/*
 * Moves a field's parts between a tall and a wide arrangement and picks the card picture to match.
 * Add records both places of a part, Apply moves the parts when PlayLayout's answer changes, and
 * FieldCard reads the outcome through Shown, so Refresh has to follow Apply.
 */
#include "presentation/WideField.h"

#include "engine/Render.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "presentation/ScreenFit.h"

using namespace engine;

namespace {

// A canvas object's place is its anchored position, a world object's its local position.
Vector3 PlaceOf(const GameObject* o) {
    if (const RectTransform* r = o->Rect()) return {r->AnchoredPosition().x, r->AnchoredPosition().y, 0};
    return o->LocalPosition();
}

void Put(GameObject* o, Vector3 at) {
    if (RectTransform* r = o->Rect()) r->SetAnchoredPosition({at.x, at.y});
    else o->SetLocalPosition(at);
}

}  // namespace

// The part's present place and scale are taken as its tall ones, so add it while it stands tall. A
// wideScale of 0 or less leaves its scale alone in both arrangements.
void WideField::Add(GameObject* part, Vector2 widePlace, float wideScale) {
    if (!part) return;
    const Vector3 place = PlaceOf(part), scale = part->LocalScale();
    Part p{part->Ref(), place, {widePlace.x, widePlace.y, place.z}, scale, scale, wideScale > 0};
    if (wideScale > 0) p.wideScale = {wideScale, wideScale, scale.z};
    bool known = false;
    for (Part& q : parts_)
        if (q.object.Get() == part) q = p, known = true;
    if (!known) parts_.push_back(p);
    // Added while the field is already laid wide: it takes its wide place at once.
    if (wide_) Place(p);
}

void WideField::Place(const Part& p) const {
    GameObject* o = p.object.Get();
    if (!o) return;
    Put(o, wide_ ? p.widePlace : p.tallPlace);
    if (p.scales) o->SetLocalScale(wide_ ? p.wideScale : p.tallScale);
}

void WideField::Apply() {
    World& w = world();
    const bool wide = PlayLayout::For(w.screenWidth, w.screenHeight, w.safeArea).wideField;
    // Add has already placed any part that came later, so an unchanged shape needs no work.
    if (wide == wide_) return;
    wide_ = wide;
    for (const Part& p : parts_) Place(p);
}

// An active field whose children are all switched off counts as not shown.
bool WideField::Shown() const {
    if (!wide_ || !gameObject()->ActiveInHierarchy()) return false;
    for (const GameObject* c : gameObject()->Children())
        if (c->ActiveSelf()) return true;
    return false;
}

void FieldCard::Refresh() {
    bool wideShown = false;
    for (GameObject* root : roots)
        if (root)
            for (GameObject* f : root->Children())
                if (const WideField* wf = f->GetComponent<WideField>(); wf && wf->Shown()) wideShown = true;
    auto* sr = gameObject()->GetComponent<SpriteRenderer>();
    // One shown wide field under any root is enough; lacking either picture, the sprite stays as
    // it is.
    if (sr && tall && wide) sr->sprite = wideShown ? wide : tall;
}
