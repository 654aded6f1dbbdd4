#pragma once
#include "engine/Object.h"

// Grows its object in each time it is shown: 70 % to 110 % in 0.5 s, then 100 % in 0.4 s.
class ScaleAtStart : public engine::ComponentT<ScaleAtStart> {
public:
    const char* TypeName() const override { return "ScaleAtStart"; }
    bool UsesUpdate() const override { return false; }
    void Awake() override;
    void OnEnable() override;
    float initScale = 1;
};
