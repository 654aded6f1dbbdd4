#pragma once
#include "engine/Object.h"

// Sizes the main camera once, from the game area's width and the screen's aspect ratio.
class CameraSize : public engine::ComponentT<CameraSize> {
public:
    const char* TypeName() const override { return "CameraSize"; }
    bool UsesUpdate() const override { return false; }
    void Awake() override { SetCameraSize(); }
    void SetCameraSize();

    float GameWidth = 3;
    float GameHeight = 5;
    float GameAspect = 0;
    float ScreenWidth = 0;
    float ScreenHeight = 0;
    float ScreenAspect = 0;
};
