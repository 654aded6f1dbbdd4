#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "engine/Object.h"
#include "engine/platform/BuildSettings.h"

// The rating prompt: five stars, a rate control and a close control. Four or five stars open
// the store page; fewer show the thank-you panel.
class TapStar : public engine::ComponentT<TapStar> {
public:
    const char* TypeName() const override { return "TapStar"; }
    bool UsesUpdate() const override { return false; }
    // A star must be tapped before each rating.
    void OnEnable() override;

    // Lights stars 1 to idx and lets the player rate.
    void Tap(int32_t idx);
    // Remembers the rating, then the store page and the next level, or the thank-you panel.
    void RateMe();
    // Goes on to the next simple level without rating.
    void Close();

    int32_t SetStar = 0;
    engine::GameObject* RateButton = nullptr;
    std::array<engine::GameObject*, 5> stars{};
    engine::GameObject* thanksYou = nullptr;
    // The app's page in the store (a build setting); only https links are opened.
    std::string storeUrl = engine::build::kStoreUrl;

private:
    void SetRateInteractable(bool value);
};
