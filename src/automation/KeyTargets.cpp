/*
 * Measures where an object sits on the screen and whether a press at its centre would land on it,
 * with UI objects going by their rectangle and world objects through the main camera.
 */
#include "automation/KeyTargets.h"

#include <cmath>

#include "automation/Dump.h"
#include "engine/Camera.h"
#include "engine/Physics.h"
#include "engine/UI.h"
#include "engine/World.h"

using namespace engine;

namespace automation {

KeyTarget TargetOn(World& world, GameObject& o, KeyTarget::Role role) {
    KeyTarget t;
    t.object = &o;
    t.role = role;
    if (const RectTransform* r = o.Rect()) {
        t.center = r->ScreenCenter();
        t.size = r->ScreenSize();
        return t;
    }
    const Camera* cam = world.MainCamera();
    t.center = cam ? cam->WorldToScreenPoint(o.Position()) : o.Position().xy();
    t.size = SpriteScreenSize(world, o);
    if (t.size.x <= 0 && cam && cam->orthographicSize > 0)
        if (const auto* box = o.GetComponent<BoxCollider>()) {
            // Pixels per world unit: a 1920 pixel high screen and orthographicSize 5 give 192, so
            // a box 1 wide at scale 0.5 measures 96.
            const float ppu = static_cast<float>(world.screenHeight) / (2 * cam->orthographicSize);
            const Vector3 k = o.LossyScale();
            t.size = {std::abs(box->size.x * k.x) * ppu, std::abs(box->size.y * k.y) * ppu};
        }
    return t;
}

bool Reachable(World& world, const GameObject& o) {
    if (!o.ActiveInHierarchy()) return false;
    if (const RectTransform* r = o.Rect()) {
        // Climbs from the topmost hit, so a hit on the object's own child counts too.
        for (const GameObject* hit = world.events().Hit(r->ScreenCenter()); hit; hit = hit->Parent())
            if (hit == &o) return true;
        return false;
    }
    const Camera* cam = world.MainCamera();
    return !cam || !world.events().Hit(cam->WorldToScreenPoint(o.Position()));
}

}  // namespace automation
