/*
 * Copies the on or off state of the source's sprite renderer to the object's whole tree at each
 * update; without a source renderer nothing changes.
 */
#include "levels/tap/RendererLink.h"

#include "engine/Render.h"

using namespace engine;

void RendererLink::Sync() {
    const GameObject* src = source.Get();
    const auto* from = src ? src->GetComponent<SpriteRenderer>() : nullptr;
    if (!from) return;
    Apply(gameObject(), from, from->IsEnabled() != inverted);
}

void RendererLink::Apply(GameObject* o, const Component* from, bool on) {
    for (auto& c : o->Components()) {
        // The source's own renderer is skipped; with inverted set it would otherwise flip itself
        // at every Sync().
        if (c.get() == from) continue;
        if (dynamic_cast<SpriteRenderer*>(c.get()) || dynamic_cast<LineRenderer*>(c.get())) c->SetEnabled(on);
    }
    for (GameObject* child : o->Children()) Apply(child, from, on);
}

// A source that is not among the cloned objects is kept.
void RendererLink::Remap(const CloneMap& map) {
    for (const auto& [original, copy] : map)
        if (original->Ref() == source) {
            source = copy->Ref();
            return;
        }
}
