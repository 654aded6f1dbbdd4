/*
 * Grows the object in on each enable and keeps its scale at initScale times base when the layout
 * changes base.
 */
#include "presentation/ScaleAtStart.h"

#include "engine/Tween.h"
#include "engine/World.h"

using namespace engine;

// Takes out a base set earlier: a scale of 1.2 under base 1.5 was built as 0.8.
void ScaleAtStart::Awake() { initScale = gameObject()->LocalScale().x / base; }

void ScaleAtStart::SetBase(float b) {
    if (b <= 0 || b == base) return;
    const float k = b / base;
    base = b;
    // A grow-in on its way ends now, at the new size.
    if (world().tweens.KillAll(gameObject()) > 0) gameObject()->SetLocalScale(Vector3::One() * Target());
    else gameObject()->SetLocalScale(gameObject()->LocalScale() * k);
}

void ScaleAtStart::OnEnable() {
    const float s = Target();
    GameObject* o = gameObject();
    o->SetLocalScale(Vector3::One() * (s * 0.7f));
    ObjRef r = o->Ref();
    TweenLocalScale(o, Vector3::One() * (s * 1.1f), 0.5f).OnComplete([r] {
        GameObject* g = r.Get();
        const ScaleAtStart* self = g ? g->GetComponent<ScaleAtStart>() : nullptr;
        // Target is read when this step starts, so it uses the base of that moment.
        if (self) TweenLocalScale(g, Vector3::One() * self->Target(), 0.4f);
    });
}
