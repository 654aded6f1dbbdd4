#pragma once
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {

struct Ray {
    Vector3 origin;
    Vector3 direction;
};

// Base of the colliders the ray casts test. A collider counts only while live.
class Collider : public Component {
public:
    bool UsesUpdate() const override { return false; }
    void OnEnable() override;
    void OnDisable() override;
};

// A box around the object's position, sized in local units and scaled with the object.
class BoxCollider : public Collider {
public:
    const char* TypeName() const override { return "BoxCollider"; }
    std::unique_ptr<Component> Clone() const override { return std::make_unique<BoxCollider>(*this); }
    Vector3 center;
    Vector3 size{1, 1, 1};
    // Distance along the ray to the box, or a negative number when it misses.
    float Intersect(const Ray& r) const;
};

// A flat polygon in local units (x, y), scaled with the object.
class PolygonCollider2D : public Collider {
public:
    const char* TypeName() const override { return "PolygonCollider2D"; }
    std::unique_ptr<Component> Clone() const override { return std::make_unique<PolygonCollider2D>(*this); }
    std::vector<Vector2> points;
    bool Contains(Vector2 worldPoint) const;
};

namespace Physics {
// The box collider that the ray hits first (nearest along the ray), or nullptr.
BoxCollider* Raycast(const Ray& ray);
// The first polygon collider hit by a 2D ray from origin along direction. For the rays of an
// orthographic camera (direction along z, so no x/y extent) this is the first that holds origin.
PolygonCollider2D* Raycast2D(Vector2 origin, Vector2 direction);
}  // namespace Physics

}  // namespace engine
