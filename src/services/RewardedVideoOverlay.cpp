/*
 * Polls the ad service once per update and mirrors its state on screen, so no ad event has to
 * reach the overlay. A second component switches the simulated service's mode from the keyboard.
 * Both look the service up through a cast on each use, and do nothing with it when another
 * implementation is installed. The notice about a missing video is driven separately, by a counter
 * in VideoScript.
 */
#include "services/RewardedVideoOverlay.h"

#include <cmath>

#include "engine/UI.h"
#include "engine/World.h"
#include "engine/platform/SimulatedAds.h"
#include "presentation/Words.h"
#include "services/VideoScript.h"

using namespace engine;

SimulatedAds* RewardedVideoOverlay::Ads() const {
    // Null unless the installed service is the simulated one, so callers test the result.
    return dynamic_cast<SimulatedAds*>(world().services().ads.get());
}

std::string RewardedVideoOverlay::TitleFor(const std::string& placement) {
    if (placement == "RV_SPECIAL_LEVEL") return "video.for_bonus";
    if (placement == "RV_INCREASE_IQ" || placement == "Extra_Bonus_IQ") return "video.for_iq";
    return "video.for_hint";
}

void RewardedVideoOverlay::Update() {
    // Compares counts rather than a flag: two failures between updates still give one notice.
    if (VideoScript* video = VideoScript::_instance; video && video->noVideoCount != noVideoSeen) {
        noVideoSeen = video->noVideoCount;
        if (noVideoBox) {
            noVideoBox->SetActive(true);
            // Drops the pending hide, so a repeated failure gets the full time again.
            CancelInvoke("HideNoVideo");
            Invoke("HideNoVideo", noVideoSeconds, [this] { noVideoBox->SetActive(false); });
        }
    }
    SimulatedAds* ads = Ads();
    const bool showing = ads && ads->Showing();
    if (panel && panel->ActiveSelf() != showing) panel->SetActive(showing);
    if (!showing) return;
    const std::string& placement = ads->Placement();
    if (title && title->textId != TitleFor(placement)) SetText(title, TitleFor(placement));
    if (picture) {
        if (placement == "RV_SPECIAL_LEVEL") picture->sprite = bonusSprite;
        else if (placement == "RV_INCREASE_IQ" || placement == "Extra_Bonus_IQ") picture->sprite = iqSprite;
        else picture->sprite = hintSprite;
    }
    const bool playing = ads->VideoPhase() == SimulatedAds::Phase::Playing;
    if (countdown) {
        countdown->gameObject()->SetActive(playing);
        // Rounds up, so 2.4 s shows 3; the small subtraction keeps 3.00005 from showing 4.
        countdown->text = std::to_string(static_cast<int>(std::ceil(ads->SecondsLeft() - 1e-4f)));
    }
    // With 5 s left of 20 the bar is at 0.75; a zero length counts as full, avoiding the division.
    if (progress)
        progress->fillAmount = ads->videoLength > 0 ? 1.f - ads->SecondsLeft() / ads->videoLength : 1.f;
    if (closeButton) closeButton->SetActive(ads->VideoPhase() == SimulatedAds::Phase::Ended);
}

void RewardedVideoOverlay::Close() {
    if (SimulatedAds* ads = Ads()) ads->Close();
}

void RewardedVideoOverlay::Click() {
    if (SimulatedAds* ads = Ads()) ads->Click();
}

void AdsModeKey::Update() {
    if (!world().input.KeyDown(key)) return;
    auto* ads = dynamic_cast<SimulatedAds*>(world().services().ads.get());
    if (!ads) return;
    const std::string mode = AdsModeName(ads->CycleMode());
    world().log.Write("Rewarded videos: " + mode);
    SetText(note, "video.mode", {{"mode", mode}});
    if (!noteBox) return;
    noteBox->SetActive(true);
    // Another press restarts the note's time.
    CancelInvoke("HideNote");
    Invoke("HideNote", noteSeconds, [this] { noteBox->SetActive(false); });
}
