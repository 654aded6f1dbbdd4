#pragma once
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {
class Camera;
class Canvas;
}  // namespace engine

// The one layout rule of the game screen, for every screen shape. In canvas units (the canvas
// is scaled so the 1080 x 1920 reference fits inside the safe area), with y up from the
// canvas centre:
// - the play area is the safe area, narrowed to 3:4 at most and centred (a landscape or square
//   screen shows the portrait play area with the background at its sides);
// - the HUD is a band of kHudHeight along the play area's top;
// - the field fills the rest of the play area down to kBottomMargin above its bottom, and the
//   field's content is centred in it, at one size for every shape (1 world unit is
//   kUnitsPerWorld canvas units, so the reference shows 10 world units from top to bottom).
struct PlayLayout {
    static constexpr float kReferenceWidth = 1080, kReferenceHeight = 1920;
    static constexpr float kMaxAspect = 3.f / 4.f;
    static constexpr float kHudHeight = 300;
    static constexpr float kBottomMargin = 40;
    static constexpr float kUnitsPerWorld = 192;

    float scale = 1;          // screen pixels per canvas unit
    engine::Vector2 canvas;   // the whole screen in canvas units
    engine::Vector2 playCentre, playSize;
    float hudCentreY = 0;     // the HUD band's centre
    engine::Vector2 fieldCentre, fieldSize;

    // The layout of a screen of width x height pixels with the given safe insets.
    static PlayLayout For(int width, int height, const engine::Insets& safe = {});
};

// Applies PlayLayout to the game screen when the scene wakes and whenever the screen changes
// shape: the camera's size and position (so the world's field lands in the field), the HUD band,
// the controls pinned in it, and the canvas objects that stand over the field. Positions of
// pinned objects are anchored positions as built; the field's followers keep their offset from
// the field's designed centre.
class ScreenFit : public engine::ComponentT<ScreenFit> {
public:
    const char* TypeName() const override { return "ScreenFit"; }
    bool UsesUpdate() const override { return false; }
    void Awake() override { Apply(); }
    void OnScreenResize() override { Apply(); }
    void Apply();

    // Remembers the current anchored positions of the HUD's children and of the followers.
    void Capture();

    engine::Camera* camera = nullptr;
    engine::Canvas* canvas = nullptr;
    engine::GameObject* hud = nullptr;
    std::vector<engine::GameObject*> followers;
    // Where the field's content is centred: in the world, and on the canvas as built.
    engine::Vector2 worldFieldCentre{0, -0.2f};
    float designFieldCentreY = -0.2f * PlayLayout::kUnitsPerWorld;

    PlayLayout layout;  // as last applied

private:
    struct Pin {
        engine::ObjRef object;
        engine::Vector2 anchored;
        bool followsField;
    };
    std::vector<Pin> pins_;
};
