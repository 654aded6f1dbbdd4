#pragma once
#include <cstdint>

#include "engine/Math.h"
#include "engine/Object.h"

// The drawing level: the level object's children with a 2D polygon collider are the hidden strokes
// of a drawing; each tap on one reveals it, and the level is won when all are shown. Never fails.
class DrawScript : public engine::ComponentT<DrawScript> {
public:
    const char* TypeName() const override { return "DrawScript"; }
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    bool tutor = false;
    int32_t cnt = 0;         // parts still hidden
    engine::Vector3 posT;    // tutorial anchor: the third part, kept between showings
    int32_t tutorSteps = 0;  // 0 before the tutorial's first reveal, 1 after it

    void DoTutor();
    // A point well inside a part's tap area (the inside point farthest from its edge), where a
    // tap reveals it; the pointer's fingertip rests there.
    static engine::Vector3 TapPoint(const engine::GameObject* part);
    // The tutorial's own pulse on the world-space pointer: 0.35 in 0.45 s, then 0.4 in 0.85 s.
    void DoScaleUp();
    void DoScaleDown();
};
