#pragma once

#include "engine/Object.h"

// Dims a control while its button is not interactable, so the player can see it cannot be used.
class InteractableLook : public engine::ComponentT<InteractableLook> {
public:
    const char* TypeName() const override { return "InteractableLook"; }
    void Update() override;
    float dimmedAlpha = 0.4f;
};
