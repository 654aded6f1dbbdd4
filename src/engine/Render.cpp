/*
 * Places line points, times particle bursts and gathers from the object tree what is to be drawn.
 * Both collectors walk from the roots, parent before children, and leave out everything below an
 * object that is not active itself. A particle system's screenSpace flag decides which of the two
 * lists it can enter. The lists hold plain pointers to components the objects keep, so they must
 * not outlive those.
 */
#include "engine/Render.h"

#include <algorithm>
#include <cmath>

#include "engine/World.h"

namespace engine {

// Grows the line to reach the index: setting 5 on a line of two points makes six, with 2 to 4
// default points. A negative index is ignored.
void LineRenderer::SetPosition(int index, Vector3 p) {
    if (index < 0) return;
    if (static_cast<size_t>(index) >= positions.size()) positions.resize(static_cast<size_t>(index) + 1);
    positions[static_cast<size_t>(index)] = p;
}

std::vector<Vector3> LineRenderer::DrawnPositions(float& widthScale) const {
    const GameObject* o = gameObject();
    if (!o) return positions;
    std::vector<Vector3> out;
    out.reserve(positions.size());
    Vector2 k{1, 1};
    for (const Vector3& p : positions) {
        // Starts afresh so that nothing carries over from the point before; after the loop k
        // belongs to the last point.
        k = {1, 1};
        out.push_back(o->DrawnPoint(p, k));
    }
    // The geometric mean of both axes: a scale of 4 by 1 doubles the width. The absolute value
    // keeps a mirrored axis from giving the root of a negative number.
    widthScale *= std::sqrt(std::fabs(k.x * k.y));
    return out;
}

void ParticleSystem::Play() {
    ++playCount;
    playTime = world().timeExact();
}

// A negative time means no burst, which is what IsPlaying tests first.
void ParticleSystem::Stop() { playTime = -1; }

bool ParticleSystem::IsPlaying() const {
    return playTime >= 0 && world().timeExact() - playTime < duration;
}

WorldDrawList CollectWorldDrawables(World& w) {
    struct Item {
        int layer, order;
        Component* c;
    };
    std::vector<Item> items;
    WorldDrawList list;
    // Hierarchy order is the walk order; the stable sort keeps it for equal layer and order.
    auto walk = [&](auto& self, GameObject* o) -> void {
        if (!o->ActiveSelf()) return;
        // Being in the UI rules out sprites and lines here, but not world-space particle systems.
        const bool ui = o->Rect() != nullptr;
        for (auto& c : o->Components()) {
            if (!c->IsLive()) continue;
            if (auto* sr = dynamic_cast<SpriteRenderer*>(c.get()); sr && !ui)
                items.push_back({w.SortingLayerIndex(sr->sortingLayer), sr->sortingOrder, sr});
            else if (auto* lr = dynamic_cast<LineRenderer*>(c.get()); lr && !ui)
                items.push_back({w.SortingLayerIndex(lr->sortingLayer), lr->sortingOrder, lr});
            else if (auto* ps = dynamic_cast<ParticleSystem*>(c.get()); ps && !ps->screenSpace)
                list.particles.push_back(ps);
        }
        for (auto* child : o->Children()) self(self, child);
    };
    for (auto* root : w.Roots()) walk(walk, root);
    std::stable_sort(items.begin(), items.end(),
                     [](const Item& a, const Item& b) { return a.layer != b.layer ? a.layer < b.layer : a.order < b.order; });
    list.items.reserve(items.size());
    for (const Item& it : items) list.items.push_back(it.c);
    return list;
}

std::vector<ParticleSystem*> CollectCanvasParticles(World& w) {
    std::vector<ParticleSystem*> out;
    auto walk = [&](auto& self, GameObject* o) -> void {
        if (!o->ActiveSelf()) return;
        for (auto& c : o->Components())
            if (auto* ps = dynamic_cast<ParticleSystem*>(c.get()); ps && ps->IsLive() && ps->screenSpace) out.push_back(ps);
        for (auto* child : o->Children()) self(self, child);
    };
    for (auto* root : w.Roots()) walk(walk, root);
    return out;
}

}  // namespace engine
