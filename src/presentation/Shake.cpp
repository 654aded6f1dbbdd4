#include "presentation/Shake.h"

#include <cmath>

#include "engine/World.h"

using namespace engine;

void Shake::Start(GameObject* o, float amplitude, float seconds) {
    // Nothing to see on an object not shown; it would shake when shown again.
    if (!o || !o->ActiveInHierarchy()) return;
    Shake* s = o->GetComponent<Shake>();
    if (!s) s = o->AddComponent<Shake>();
    s->amplitude = amplitude;
    s->seconds = seconds;
    s->elapsed = 0;
    s->SetEnabled(true);
}

float Shake::Swing(float amplitude, float t, float seconds) {
    if (seconds <= 0 || t <= 0 || t >= seconds) return 0;
    const float u = t / seconds;
    return amplitude * (1 - u) * std::sin(u * 8 * 3.14159265f);
}

void Shake::Update() {
    elapsed += world().deltaTime();
    GameObject* o = gameObject();
    // Local units to the units the object is drawn in (world units, or pixels on the canvas).
    const GameObject* parent = o->Parent();
    const float unit = parent ? std::fabs(parent->LossyScale().x) : 1.f;
    o->drawOffset.x = Swing(amplitude, elapsed, seconds) * unit;
    if (elapsed >= seconds) {
        o->drawOffset.x = 0;
        SetEnabled(false);  // kept, idle, for the next shake
    }
}

void Shake::OnDisable() { gameObject()->drawOffset.x = 0; }
