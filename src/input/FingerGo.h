#pragma once
#include <cstdint>

#include "engine/Math.h"
#include "engine/Object.h"

// The world-space tutorial pointer: glides back and forth between two points, or pulses on one
// point and glides on while it pulses. Its position is where its fingertip touches (the hand
// picture is a child placed around the tip), so callers aim it with pointing::RestPoint.
class FingerGo : public engine::ComponentT<FingerGo> {
public:
    static FingerGo* _instance;

    engine::Vector3 point1, point2;
    bool stop = false;
    int32_t f = 0;
    engine::Vector3 scB{0.7f, 0.7f, 0.7f};
    engine::Vector3 scS{0.4f, 0.4f, 0.4f};

    const char* TypeName() const override { return "FingerGo"; }
    bool UsesUpdate() const override { return false; }
    ~FingerGo() override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The fingertip glides from p1 to p2 and back.
    void SetPoint(engine::Vector3 p1, engine::Vector3 p2);
    void SetPointTap(engine::Vector3 p1);
    void SetPointTapTo(engine::Vector3 p1);
    void Kill();
    void DoMove1();
    void DoMove2();
    void DoTap1();
    void DoTap2();
};
