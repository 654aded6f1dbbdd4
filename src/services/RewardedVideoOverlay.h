#pragma once
#include <string>

#include "engine/Object.h"

namespace engine {
class Image;
class SimulatedAds;
class Text;
struct Sprite;
}  // namespace engine

// The screen of the simulated rewarded video: a dark panel above everything with a title that
// names the reward, a countdown, then a close control. It only shows what the stand-in reports
// and passes the player's taps back; the stand-in sends every event from its tick.
class RewardedVideoOverlay : public engine::ComponentT<RewardedVideoOverlay> {
public:
    const char* TypeName() const override { return "RewardedVideoOverlay"; }
    void Update() override;

    // The player closes the video (the close control).
    void Close();
    // The player taps the video itself.
    void Click();
    // "Watch a video to get ..." for a placement name.
    // The text id of the title over the video of a placement.
    static std::string TitleFor(const std::string& placement);

    engine::GameObject* panel = nullptr;        // the whole video screen, shown while a video runs
    engine::Text* title = nullptr;
    engine::Text* countdown = nullptr;
    engine::GameObject* closeButton = nullptr;  // offered once the countdown is over
    engine::Image* picture = nullptr;           // what the video is for
    engine::Image* progress = nullptr;          // filled as the video plays
    const engine::Sprite* hintSprite = nullptr;
    const engine::Sprite* iqSprite = nullptr;
    const engine::Sprite* bonusSprite = nullptr;
    // "No video right now. Try again later.", shown for noVideoSeconds when a video asked for
    // could not be shown.
    engine::GameObject* noVideoBox = nullptr;
    float noVideoSeconds = 1.8f;

private:
    engine::SimulatedAds* Ads() const;
    int noVideoSeen = 0;
};

// The desktop key that steps the simulated video service through its modes ("a"), with a short
// note on screen saying which mode is now in force.
class AdsModeKey : public engine::ComponentT<AdsModeKey> {
public:
    const char* TypeName() const override { return "AdsModeKey"; }
    void Update() override;

    std::string key = "a";
    engine::GameObject* noteBox = nullptr;  // shown for noteSeconds after each press
    engine::Text* note = nullptr;           // the mode, inside noteBox
    float noteSeconds = 2.f;
};
