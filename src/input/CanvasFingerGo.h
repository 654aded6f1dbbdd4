#pragma once
#include <cstdint>

#include "engine/Math.h"
#include "engine/Object.h"

// The tutorial pointer on the UI canvas: glides back and forth between two points (screen
// pixels, as the positions of UI objects). Like the world-space pointer, its position is where
// its fingertip touches.
class CanvasFingerGo : public engine::ComponentT<CanvasFingerGo> {
public:
    static CanvasFingerGo* _instance;

    engine::Vector3 point1, point2;
    bool stop = false;
    int32_t f = 0;

    const char* TypeName() const override { return "CanvasFingerGo"; }
    bool UsesUpdate() const override { return false; }
    ~CanvasFingerGo() override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void SetPoint(engine::Vector3 p1, engine::Vector3 p2);
    void Kill();
    void DoMove1();
    void DoMove2();
};
