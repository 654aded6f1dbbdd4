#pragma once
#include "engine/Object.h"

// Keeps the sprite and line renderers of its object and everything below it switched on and off
// like the sprite renderer of a source object (which may be this object), or the opposite way. The
// tap levels switch one renderer per picture or stroke; this lets the lines and caps that draw a
// stroke, or the "?" on a card back, follow it.
class RendererLink : public engine::ComponentT<RendererLink> {
public:
    const char* TypeName() const override { return "RendererLink"; }
    void OnEnable() override { Sync(); }
    void Update() override { Sync(); }
    void Remap(const engine::CloneMap& map) override;

    engine::ObjRef source;
    bool inverted = false;  // shown while the source's renderer is off

    void Sync();

private:
    void Apply(engine::GameObject* o, const engine::Component* from, bool on);
};
