#include "presentation/Flip.h"

#include <algorithm>
#include <cmath>

#include "engine/World.h"

using namespace engine;

void Flip::Start(GameObject* o, float seconds) {
    if (!o) return;
    Flip* f = o->GetComponent<Flip>();
    if (!f) f = o->AddComponent<Flip>();
    f->seconds = seconds;
    f->elapsed = 0;
    o->drawScale.x = 0.05f;  // from its edge, this very frame
}

void Flip::Update() {
    elapsed += world().deltaTime();
    const float t = std::clamp(elapsed / seconds, 0.f, 1.f);
    // Opening out like a turning card: the width follows the sine of the turn.
    gameObject()->drawScale.x = std::max(0.05f, std::sin(t * 1.5707963f));
    if (t >= 1) {
        gameObject()->drawScale.x = 1;
        world().Destroy(this);
    }
}

void Flip::OnDisable() { gameObject()->drawScale.x = 1; }
