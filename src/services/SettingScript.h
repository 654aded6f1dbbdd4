#pragma once

#include "engine/Object.h"

namespace engine {
class Image;
struct Sprite;
}  // namespace engine

// The settings panel: the haptics switch, the privacy page and the tracking prompt.
class SettingScript : public engine::ComponentT<SettingScript> {
public:
    const char* TypeName() const override { return "SettingScript"; }
    bool UsesUpdate() const override { return false; }
    // Shows the switch as it stands, the data-settings control only while tracking is undecided,
    // and the dimming background.
    void OnEnable() override;

    // Flips the haptics switch and stores "Vibro".
    void SwitchVibro();
    void OpenPrivacyPolicy();
    void DataSettingsClickHandler();
    // Hides the panel and the dimming background.
    void CloseSettings();

    const engine::Sprite* spriteVibroOn = nullptr;
    const engine::Sprite* spriteVibroOff = nullptr;
    engine::Image* currentImageVibro = nullptr;
    engine::GameObject* black = nullptr;
    engine::GameObject* dataSettingsButton = nullptr;

private:
    void ShowSwitch();
};
