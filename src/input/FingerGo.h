#pragma once
#include <cstdint>

#include "engine/Math.h"
#include "engine/Object.h"

// The world-space tutorial pointer: glides back and forth between two points, or pulses on one
// point and glides on while it pulses.
class FingerGo : public engine::ComponentT<FingerGo> {
public:
    static FingerGo* _instance;

    engine::Vector3 point1, point2;
    bool stop = false;
    int32_t f = 0;
    engine::Vector3 scB{0.7f, 0.7f, 0.7f};
    engine::Vector3 scS{0.4f, 0.4f, 0.4f};
    // Where the fingertip is on the pointer's picture: a share of the picture's size from its
    // centre (the scene's pointer picture points up, its tip a little left of the middle).
    engine::Vector2 tipAt{-0.1f, 0.43f};
    // Where the fingertip is when the pointer stands at `at` with the uniform scale `scale`.
    engine::Vector3 TipAt(engine::Vector3 at, float scale) const;

    const char* TypeName() const override { return "FingerGo"; }
    bool UsesUpdate() const override { return false; }
    ~FingerGo() override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void SetPoint(engine::Vector3 p1, engine::Vector3 p2);
    void SetPointTap(engine::Vector3 p1);
    void SetPointTapTo(engine::Vector3 p1);
    void Kill();
    void DoMove1();
    void DoMove2();
    void DoTap1();
    void DoTap2();
};
