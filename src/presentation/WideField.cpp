#include "presentation/WideField.h"

#include "engine/Render.h"
#include "engine/World.h"
#include "presentation/ScreenFit.h"

using namespace engine;

void WideField::Add(GameObject* part, Vector2 widePlace, float wideScale) {
    if (!part) return;
    const Vector3 place = part->LocalPosition(), scale = part->LocalScale();
    Part p{part->Ref(), place, {widePlace.x, widePlace.y, place.z}, scale, scale, wideScale > 0};
    if (wideScale > 0) p.wideScale = {wideScale, wideScale, scale.z};
    for (Part& q : parts_)
        if (q.object.Get() == part) {
            q = p;
            return;
        }
    parts_.push_back(p);
}

void WideField::Apply() {
    World& w = world();
    const bool wide = PlayLayout::For(w.screenWidth, w.screenHeight, w.safeArea).wideField;
    if (wide == wide_) return;
    wide_ = wide;
    for (const Part& p : parts_)
        if (GameObject* o = p.object.Get()) {
            o->SetLocalPosition(wide ? p.widePlace : p.tallPlace);
            if (p.scales) o->SetLocalScale(wide ? p.wideScale : p.tallScale);
        }
}

void FieldCard::Refresh() {
    bool wideShown = false;
    if (fields)
        for (GameObject* f : fields->Children())
            if (f->ActiveSelf())
                if (const WideField* wf = f->GetComponent<WideField>(); wf && wf->Wide()) wideShown = true;
    auto* sr = gameObject()->GetComponent<SpriteRenderer>();
    if (sr && tall && wide) sr->sprite = wideShown ? wide : tall;
}
