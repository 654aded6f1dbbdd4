#pragma once
#include "engine/Object.h"

// Makes its object breathe between 90 % and 100 % of its own size, one swing every 0.8 s.
class ScalePingPong : public engine::ComponentT<ScalePingPong> {
public:
    const char* TypeName() const override { return "ScalePingPong"; }
    void Awake() override { initScale = gameObject()->LocalScale().x; }
    void Update() override;
    // The scale factor at game time t with offset x (0.9 to 1.0).
    static float Factor(float t, float x);
    float initScale = 1;
    float x = 0;
};
