#pragma once
#include <cstdint>
#include <string>

#include "engine/Object.h"
#include "progression/LevelInterfaces.h"

// The one way the game shows rewarded videos: starts the publishing SDK, follows the ad
// service's availability and pays the reward that the caller asked for.
class VideoScript : public engine::ComponentT<VideoScript>, public IRewardedVideo {
public:
    static VideoScript* _instance;

    const char* TypeName() const override { return "VideoScript"; }
    ~VideoScript() override;
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // Shows a video for the reward set beforehand in revardType (and cntProcents or
    // currentLevelObj); does nothing while no video is available.
    void ShowRewarded();
    // The placement name passed with a show, from revardType and cntProcents.
    std::string PlacementName() const;
    // A video was asked for and its outcome is not settled yet (paid and closed, closed without
    // pay, or failed to show). The video controls take no press meanwhile: a second show would
    // reset the reward flags of the first and change what it pays.
    bool VideoPending() const override { return videoPending; }
    bool VideoAvailable() const override { return isRevardedAvailable; }
    // The rewards MainManager asks for: the reward set as above, then ShowRewarded.
    void ShowHintVideo(engine::GameObject* level) override;
    void ShowBonusLevelVideo() override;
    void ShowIqVideo(int percent) override;
    // Hint and IQ videos asked for that could not be shown (none ready, or the show failed);
    // the video overlay says so on screen each time this grows.
    int noVideoCount = 0;

    bool isRevardedAvailable = false;
    int32_t revardType = 0;  // 1 hint, 2 bonus level, 3 IQ raise
    int32_t cntProcents = 0; // 30 or 50 for an IQ raise
    bool wasRevarded = false;
    bool closeRevarded = false;
    engine::GameObject* currentLevelObj = nullptr;

    // Event handlers of the ad service and the publishing SDK.
    void OnAvailabilityChanged(bool available);
    void OnRewarded(const std::string& placement);
    void OnClosed();
    void OnShowFailed(int code);
    void OnOpened();
    void OnClicked(const std::string& placement);
    void OnStarted();
    void OnEnded();
    void OnSdkLoaded(bool success, const std::string& error);
    void OnSdkReady();

    // Seconds a bonus-level video closed without paying waits for a late paid event before the
    // bonus level is given anyway.
    static constexpr float kLatePayWait = 1.f;

private:
    void Subscribe();
    void Unsubscribe();
    // Gives the bonus level without the video, once, when its video closed without paying.
    void BonusLevelUnpaid();
    // The outcome of a video closed without its paid event is settled after kLatePayWait.
    void SettleUnpaid();
    bool subscribed = false;
    bool videoPending = false;
    // A bonus-level video was asked for and has not yet led to a level: one offer, one level.
    bool bonusOwed = false;
};
