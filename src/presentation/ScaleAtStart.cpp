/*
 * Chains two tweens around the x scale taken in Awake; the second starts from the first's
 * completion, through an ObjRef in case the object has gone.
 */
#include "presentation/ScaleAtStart.h"

#include "engine/Tween.h"

using namespace engine;

void ScaleAtStart::Awake() { initScale = gameObject()->LocalScale().x; }

void ScaleAtStart::OnEnable() {
    const float s = initScale;
    GameObject* o = gameObject();
    o->SetLocalScale(Vector3::One() * (s * 0.7f));
    ObjRef r = o->Ref();
    TweenLocalScale(o, Vector3::One() * (s * 1.1f), 0.5f).OnComplete([r, s] {
        if (GameObject* g = r.Get()) TweenLocalScale(g, Vector3::One() * s, 0.4f);
    });
}
