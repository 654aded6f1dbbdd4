/*
 * Drives the scale from game time with a triangle wave: with x = 0, t = 0.4 gives u = 0.1 and the
 * peak factor 1.0.
 */
#include "presentation/ScalePingPong.h"

#include <algorithm>
#include <cmath>

#include "engine/World.h"

float ScalePingPong::Factor(float t, float x) {
    const float u = (t + x) * 0.25f;
    const float r = std::clamp(u - 0.2f * std::floor(u / 0.2f), 0.f, 0.2f);
    const float p = 0.1f - std::fabs(r - 0.1f);
    return p + 0.9f;
}

void ScalePingPong::Update() {
    const float s = Factor(world().time(), x) * initScale;
    gameObject()->SetLocalScale({s, s, s});
}
