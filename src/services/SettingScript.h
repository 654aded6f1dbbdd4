#pragma once

#include "engine/Object.h"

namespace engine {
class Image;
struct Sprite;
}  // namespace engine

// The settings panel: the sound, music and haptics switches, the privacy page and the tracking
// prompt.
class SettingScript : public engine::ComponentT<SettingScript> {
public:
    const char* TypeName() const override { return "SettingScript"; }
    bool UsesUpdate() const override { return false; }
    // Shows the switch as it stands, the data-settings control only while tracking is undecided,
    // and the dimming background.
    void OnEnable() override;

    // Flips the haptics switch and stores "Vibro".
    void SwitchVibro();
    // Flip the sound effects and the music loop, at once, and store "Sound" and "Music".
    void SwitchSound();
    void SwitchMusic();
    // Opens the privacy page; a second press within kLinkRest seconds (a double click, a tap
    // while the browser comes up) opens no second page.
    void OpenPrivacyPolicy();
    static constexpr double kLinkRest = 1.0;
    void DataSettingsClickHandler();
    // Hides the panel and the dimming background.
    void CloseSettings();

    const engine::Sprite* spriteVibroOn = nullptr;
    const engine::Sprite* spriteVibroOff = nullptr;
    engine::Image* currentImageVibro = nullptr;
    const engine::Sprite* spriteSoundOn = nullptr;
    const engine::Sprite* spriteSoundOff = nullptr;
    engine::Image* currentImageSound = nullptr;
    // The music switch shows one picture, faded and crossed out while off.
    engine::Image* currentImageMusic = nullptr;
    engine::GameObject* musicOffMark = nullptr;
    engine::GameObject* black = nullptr;
    engine::GameObject* dataSettingsButton = nullptr;

private:
    void ShowSwitch();
    double privacyOpenedAt_ = -1;
};
