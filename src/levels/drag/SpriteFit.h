#pragma once
#include "engine/Math.h"
#include "engine/Object.h"

// Sizes a UI picture to the shape of its sprite inside a square box, every frame, so whole
// pictures and half pictures keep their proportions. With alignHalves the picture is also kept
// at home and a left half stands exactly where the left half of the whole picture will be;
// dropArea, a child, keeps covering the whole box so a drop anywhere on it counts. missingHalf,
// a child with a faint image, stands where the other half goes while a left half waits for it.
class SpriteFit : public engine::ComponentT<SpriteFit> {
public:
    const char* TypeName() const override { return "SpriteFit"; }
    void OnEnable() override { Fit(); }
    void Update() override { Fit(); }
    void Remap(const engine::CloneMap& map) override;
    void Fit();

    engine::Vector2 box{200, 200};
    bool alignHalves = false;
    // Anchored centre of the box (read only with alignHalves).
    engine::Vector2 home;
    engine::GameObject* dropArea = nullptr;
    engine::GameObject* missingHalf = nullptr;
};
