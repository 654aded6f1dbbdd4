#pragma once
#include "engine/Math.h"
#include "engine/Object.h"

// Sizes a UI picture to the shape of its sprite inside a square box, every frame, so whole
// pictures and half pictures keep their proportions. A half is the box of its art it draws
// (Sprite::box), scaled as its picture's other half is, so it stands centred in its tile and
// fills it as a whole picture fills a box of halfBox. With alignHalves the picture is also kept
// at home; dropArea, a child, keeps covering the whole box so a drop anywhere on it counts.
// waitingTile, a faint shape behind the picture, shows while a left half waits for its other half.
class SpriteFit : public engine::ComponentT<SpriteFit> {
public:
    const char* TypeName() const override { return "SpriteFit"; }
    void OnEnable() override { Fit(); }
    void OnDisable() override;
    void Update() override { Fit(); }
    void Remap(const engine::CloneMap& map) override;
    void Fit();

    engine::Vector2 box{200, 200};
    // The box a half is fitted as a whole picture into; box when zero.
    engine::Vector2 halfBox{0, 0};
    bool alignHalves = false;
    // Anchored centre of the box (read only with alignHalves).
    engine::Vector2 home;
    engine::GameObject* dropArea = nullptr;
    engine::GameObject* waitingTile = nullptr;
};
