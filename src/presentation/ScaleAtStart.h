#pragma once
#include "engine/Object.h"

// Grows its object in each time it is shown: 70 % to 110 % in 0.5 s, then 100 % in 0.4 s, of
// its scale as built times the base the screen's layout gives it.
class ScaleAtStart : public engine::ComponentT<ScaleAtStart> {
public:
    const char* TypeName() const override { return "ScaleAtStart"; }
    bool UsesUpdate() const override { return false; }
    void Awake() override;
    void OnEnable() override;
    // A new base: the object's scale follows at once, and so does a grow-in on its way.
    void SetBase(float b);
    float Target() const { return initScale * base; }
    float initScale = 1;
    float base = 1;
};
