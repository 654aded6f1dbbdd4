#include "presentation/Shake.h"

#include <cmath>

#include "engine/World.h"

using namespace engine;

void Shake::Start(GameObject* o, float amplitude, float seconds) {
    if (!o) return;
    Shake* s = o->GetComponent<Shake>();
    if (!s) s = o->AddComponent<Shake>();
    s->amplitude = amplitude;
    s->seconds = seconds;
    s->elapsed = 0;
}

void Shake::Offset(float x) {
    GameObject* o = gameObject();
    Vector3 p = o->LocalPosition();
    // Something else placed the object since the last swing (a layout): that is the rest place.
    const bool moved = std::fabs(p.x - placed.x) > 1e-4f || std::fabs(p.y - placed.y) > 1e-4f;
    if (!moved) p.x -= applied;
    p.x += x;
    o->SetLocalPosition(p);
    placed = o->LocalPosition();
    applied = x;
}

void Shake::Update() {
    elapsed += world().deltaTime();
    if (elapsed >= seconds) {
        Offset(0);
        world().Destroy(this);
        return;
    }
    // Four swings, dying away.
    const float t = elapsed / seconds;
    Offset(amplitude * (1 - t) * std::sin(t * 8 * 3.14159265f));
}

void Shake::OnDisable() { Offset(0); }
