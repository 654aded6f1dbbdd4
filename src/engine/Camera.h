#pragma once
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Physics.h"

namespace engine {

// An orthographic camera looking along +z from its object's position.
class Camera : public ComponentT<Camera> {
public:
    const char* TypeName() const override { return "Camera"; }
    bool UsesUpdate() const override { return false; }
    void OnEnable() override;
    void OnDisable() override;

    // Half the visible height in world units.
    float orthographicSize = 5;
    // Width over height; follows the screen unless fixed.
    float Aspect() const;
    float fixedAspect = 0;  // > 0 overrides the screen's aspect
    Color background = Color::Rgb255(120, 200, 255);

    Vector3 ScreenToWorldPoint(Vector2 screen) const;
    Vector2 WorldToScreenPoint(Vector3 world) const;
    Ray ScreenPointToRay(Vector2 screen) const;
};

}  // namespace engine
