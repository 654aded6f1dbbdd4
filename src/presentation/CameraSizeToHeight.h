#pragma once
#include "engine/Object.h"

// Sizes its own camera once so that a sprite of spriteHeight pixels fills the view's height.
class CameraSizeToHeight : public engine::ComponentT<CameraSizeToHeight> {
public:
    const char* TypeName() const override { return "CameraSizeToHeight"; }
    bool UsesUpdate() const override { return false; }
    void Awake() override { CalculateSize(); }
    void CalculateSize();

    float sizeMultiplier = 1;
    float pixelPerUnit = 100;
    float spriteHeight = 100;
    bool calculateSize = true;
};
