/*
 * Each switch press flips the flag held by the sound or haptics object, redraws the panel from
 * that flag, then stores it as 1 or 0. The panel keeps no copy of the switch states, so ShowSwitch
 * can be called at any time.
 */
#include "services/SettingScript.h"

#include "engine/UI.h"
#include "engine/World.h"
#include "engine/platform/Services.h"

using namespace engine;

void SettingScript::OnEnable() {
    ShowSwitch();
    if (dataSettingsButton)
        dataSettingsButton->SetActive(world().services().publishing.TrackingAuthorizationStatus() == 0);
    if (black) black->SetActive(true);
}

void SettingScript::ShowSwitch() {
    if (currentImageVibro)
        currentImageVibro->sprite = world().services().haptics.on ? spriteVibroOn : spriteVibroOff;
    const Sound& sound = world().sound;
    if (currentImageSound) currentImageSound->sprite = sound.EffectsOn() ? spriteSoundOn : spriteSoundOff;
    if (currentImageMusic) currentImageMusic->color.a = sound.MusicOn() ? 1.f : 0.35f;
    if (musicOffMark) musicOffMark->SetActive(!sound.MusicOn());
}

void SettingScript::SwitchSound() {
    Sound& sound = world().sound;
    sound.SetEffectsOn(!sound.EffectsOn());
    ShowSwitch();
    // Reads the flag back after the setter, so the stored value is the one the sound object
    // reports.
    world().settings().Set("Sound", sound.EffectsOn() ? 1 : 0);
}

void SettingScript::SwitchMusic() {
    Sound& sound = world().sound;
    sound.SetMusicOn(!sound.MusicOn());
    ShowSwitch();
    world().settings().Set("Music", sound.MusicOn() ? 1 : 0);
}

void SettingScript::SwitchVibro() {
    Haptics& haptics = world().services().haptics;
    haptics.on = !haptics.on;
    ShowSwitch();
    world().settings().Set("Vibro", haptics.on ? 1 : 0);
}

void SettingScript::OpenPrivacyPolicy() {
    const double now = world().timeExact();
    // The initial -1 means no press yet, so the first press passes however early the clock is.
    // After opening at 10.0, a press at 10.6 is dropped and one at 11.0 opens again; a dropped
    // press does not extend the wait.
    if (privacyOpenedAt_ >= 0 && now - privacyOpenedAt_ < kLinkRest) return;
    privacyOpenedAt_ = now;
    world().services().publishing.OpenPrivacyPage();
}

void SettingScript::DataSettingsClickHandler() { world().services().publishing.RequestTrackingPermission(); }

void SettingScript::CloseSettings() {
    gameObject()->SetActive(false);
    if (black) black->SetActive(false);
}
