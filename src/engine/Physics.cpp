/*
 * Answers ray casts against the colliders that enter the world's list in OnEnable and leave it in
 * OnDisable. Raycast compares the distances of all boxes and keeps the nearest, while Raycast2D
 * returns the first polygon in list order that holds a sample point. Shapes follow their object's
 * current position and scale, read anew on each test.
 */
#include "engine/Physics.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/World.h"

namespace engine {

void Collider::OnEnable() { world().colliders_.push_back(this); }
void Collider::OnDisable() { std::erase(world().colliders_, this); }

float BoxCollider::Intersect(const Ray& r) const {
    const Vector3 scale = gameObject()->LossyScale();
    const Vector3 c = gameObject()->Position() + center.Scaled(scale);
    const Vector3 half{std::fabs(size.x * scale.x) / 2, std::fabs(size.y * scale.y) / 2, std::fabs(size.z * scale.z) / 2};
    float tmin = -std::numeric_limits<float>::infinity();
    float tmax = std::numeric_limits<float>::infinity();
    const float o[3] = {r.origin.x, r.origin.y, r.origin.z};
    const float d[3] = {r.direction.x, r.direction.y, r.direction.z};
    const float lo[3] = {c.x - half.x, c.y - half.y, c.z - half.z};
    const float hi[3] = {c.x + half.x, c.y + half.y, c.z + half.z};
    // Narrows the stretch of the ray that lies between both faces on each axis; once it is empty,
    // the ray misses. From z = -10 along +z, a unit box at the origin gives 9.5 to 10.5.
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to these faces can't be divided by d[i]; it misses unless its origin
        // already lies between them.
        if (std::fabs(d[i]) < 1e-12f) {
            if (o[i] < lo[i] || o[i] > hi[i]) return -1;
            continue;
        }
        float t1 = (lo[i] - o[i]) / d[i], t2 = (hi[i] - o[i]) / d[i];
        if (t1 > t2) std::swap(t1, t2);
        tmin = std::max(tmin, t1);
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return -1;
    }
    if (tmax < 0) return -1;
    // A ray that starts inside the box has a negative entry, reported as 0 so that it doesn't read
    // as a miss.
    return std::max(tmin, 0.f);
}

bool PolygonCollider2D::Contains(Vector2 p) const {
    if (points.size() < 3) return false;
    const Vector3 pos = gameObject()->Position();
    const Vector3 s = gameObject()->LossyScale();
    bool inside = false;
    for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
        const Vector2 a{pos.x + points[i].x * s.x, pos.y + points[i].y * s.y};
        const Vector2 b{pos.x + points[j].x * s.x, pos.y + points[j].y * s.y};
        // Each edge crossed to the right of p flips the result, so an odd count means inside. The
        // first test also rules out level edges, which would divide by zero.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}

namespace Physics {

BoxCollider* Raycast(const Ray& ray) {
    BoxCollider* best = nullptr;
    float bestT = std::numeric_limits<float>::infinity();
    for (Collider* c : World::Current()->Colliders()) {
        auto* box = dynamic_cast<BoxCollider*>(c);
        if (!box) continue;
        const float t = box->Intersect(ray);
        // The strict comparison keeps the earlier collider in the list when two are equally near.
        if (t >= 0 && t < bestT) {
            bestT = t;
            best = box;
        }
    }
    return best;
}

PolygonCollider2D* Raycast2D(Vector2 origin, Vector2 direction) {
    // Rays with an x/y extent are walked in small steps; camera rays along z test the origin only.
    const float len = direction.Length();
    // With steps of 0.05 the last of the 400 samples lies 19.95 units from the origin.
    const int steps = len < 1e-6f ? 1 : 400;
    const Vector2 step = len < 1e-6f ? Vector2{} : direction / len * 0.05f;
    for (int i = 0; i < steps; ++i) {
        const Vector2 p = origin + step * static_cast<float>(i);
        for (Collider* c : World::Current()->Colliders())
            if (auto* poly = dynamic_cast<PolygonCollider2D*>(c); poly && poly->Contains(p)) return poly;
    }
    return nullptr;
}

}  // namespace Physics
}  // namespace engine
