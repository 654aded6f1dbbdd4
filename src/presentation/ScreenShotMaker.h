#pragma once
#include <cstdint>

#include "engine/Object.h"

// Saves "Screenshot<i>.png" each time the S key goes down.
class ScreenShotMaker : public engine::ComponentT<ScreenShotMaker> {
public:
    const char* TypeName() const override { return "ScreenShotMaker"; }
    void Update() override;
    int32_t i = 0;
};
