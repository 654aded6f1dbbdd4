/*
 * Turns the pointer's screen position into a ray from the main camera and asks the physics which
 * collider it meets.
 */
#include "levels/tap/TapRay.h"

#include "engine/Camera.h"
#include "engine/World.h"

using namespace engine;

namespace tapray {

BoxCollider* BoxUnderPointer() {
    World* w = World::Current();
    Camera* cam = w ? w->MainCamera() : nullptr;
    if (!cam) return nullptr;
    return Physics::Raycast(cam->ScreenPointToRay(w->input.pointer));
}

PolygonCollider2D* PolygonUnderPointer() {
    World* w = World::Current();
    Camera* cam = w ? w->MainCamera() : nullptr;
    if (!cam) return nullptr;
    const Ray ray = cam->ScreenPointToRay(w->input.pointer);
    // Depth is dropped here: only the ray's x and y take part in the 2D test.
    return Physics::Raycast2D(ray.origin.xy(), ray.direction.xy());
}

}  // namespace tapray
