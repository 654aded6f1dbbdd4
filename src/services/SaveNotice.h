#pragma once
#include "engine/Object.h"
#include "engine/Settings.h"

namespace engine {
class Text;
}

// Tells the player, for as long as the store cannot save, that progress is not being saved and
// why; the notice goes as soon as a save succeeds. It sits along the bottom of the screen, below
// the field, clear of the HUD and the panels, and catches no presses.
class SaveNotice : public engine::ComponentT<SaveNotice> {
public:
    const char* TypeName() const override { return "SaveNotice"; }
    void Awake() override { Place(); }
    void OnScreenResize() override { Place(); }
    void Update() override;

    // The banner's size in canvas units and its gap to the screen's safe bottom edge (landscape:
    // as wide as the screen).
    static constexpr float kWidth = 1000, kHeight = 104, kGap = 12;

    engine::GameObject* banner = nullptr;  // shown while saving fails
    engine::Text* title = nullptr;         // that progress is not being saved
    engine::Text* reason = nullptr;        // why, in the player's words
    engine::Settings::Trouble shown = engine::Settings::Trouble::None;

    // Places and lays out the banner for the screen's shape.
    void Place();
};

// The text id of what keeps progress from being saved.
const char* SaveTroubleTextId(engine::Settings::Trouble trouble);
