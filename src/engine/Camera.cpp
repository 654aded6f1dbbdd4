/*
 * Converts between screen pixels and world positions for a view centred on the camera's object,
 * and keeps the world's camera list in step with which cameras are enabled. Both conversions size
 * the view alike, so they undo each other in x and y.
 */
#include "engine/Camera.h"

#include <algorithm>

#include "engine/World.h"

namespace engine {

void Camera::OnEnable() { world().cameras_.push_back(this); }
void Camera::OnDisable() { std::erase(world().cameras_, this); }

float Camera::Aspect() const {
    if (fixedAspect > 0) return fixedAspect;
    const World& w = world();
    // A screen without height counts as square, which avoids dividing by zero.
    return w.screenHeight > 0 ? static_cast<float>(w.screenWidth) / static_cast<float>(w.screenHeight) : 1.f;
}

Vector3 Camera::ScreenToWorldPoint(Vector2 s) const {
    const World& w = world();
    const Vector3 p = gameObject()->Position();
    const float h = orthographicSize * 2, wd = h * Aspect();
    // Half the screen width gives 0.5 - 0.5 = 0, the camera's own x.
    return {p.x + (s.x / static_cast<float>(w.screenWidth) - 0.5f) * wd,
            p.y + (s.y / static_cast<float>(w.screenHeight) - 0.5f) * h, p.z};
}

Vector2 Camera::WorldToScreenPoint(Vector3 world) const {
    const World& w = this->world();
    const Vector3 p = gameObject()->Position();
    const float h = orthographicSize * 2, wd = h * Aspect();
    return {((world.x - p.x) / wd + 0.5f) * static_cast<float>(w.screenWidth),
            ((world.y - p.y) / h + 0.5f) * static_cast<float>(w.screenHeight)};
}

Ray Camera::ScreenPointToRay(Vector2 s) const { return Ray{ScreenToWorldPoint(s), Vector3(0, 0, 1)}; }

}  // namespace engine
