#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

// One recorded call or event of a stand-in service, for tests and state dumps.
struct ServiceRecord {
    std::string name;
    nlohmann::json data;
};

// Stand-in of the publishing SDK: level notifications recorded (and appended as JSON lines to a
// file when one is set), continuations run on a later frame, never inside the call.
class PublishingSdk {
public:
    void Initialize();
    bool IsInitialized() const { return initialized; }
    void LevelStarted(int level);
    void LevelCompleted(int level, std::function<void()> continuation);
    void LevelFailed(int level, std::function<void()> continuation);
    void OpenPrivacyPage();
    void RequestTrackingPermission();
    // -1 unsupported, 0 not determined, 1 restricted, 2 denied, 3 authorised.
    int TrackingAuthorizationStatus() const { return trackingStatus; }

    std::function<void()> onReady;
    std::function<void(bool, const std::string&)> onLoaded;
    int trackingStatus = -1;
    std::string privacyUrl = "https://example.com/privacy";
    std::string recordFile;  // JSON lines; empty: memory only
    std::vector<ServiceRecord> calls;

    // Runs what was asked for in an earlier frame: the ready and loaded events after
    // Initialize, and the queued continuations.
    void Tick(int64_t frame);
    int64_t frame = 0;  // the frame now running, set by the frame loop

private:
    void Record(const std::string& name, nlohmann::json data);
    bool initialized = false;
    int64_t readyFrame = -1;
    std::vector<std::pair<int64_t, std::function<void()>>> queued;
};

// Stand-in of the haptics plug-in: counts light impacts while switched on.
class Haptics {
public:
    void LightImpact() {
        if (on) ++lightImpacts;
    }
    bool on = true;
    int lightImpacts = 0;
};

// Stand-in of the ad mediation service for rewarded videos. The events are delivered by the
// video stand-in through these callbacks, always from the frame loop.
class RewardedAds {
public:
    std::function<void(bool)> onAvailabilityChanged;
    std::function<void()> onOpened, onClosed, onStarted, onEnded;
    std::function<void(const std::string&)> onClicked, onRewarded;
    std::function<void(int)> onShowFailed;

    // Asks for a video under a placement name; the player decides in the overlay what happens.
    virtual void Show(const std::string& placement);
    virtual ~RewardedAds() = default;
    // Called once a frame by the frame loop.
    virtual void Tick(double /*now*/) {}
    std::vector<ServiceRecord> events;
    std::string lastPlacement;
};

// Stand-ins of the social SDK and the game analytics service.
class SocialSdk {
public:
    void Initialize(std::function<void()> onInitComplete);
    bool IsInitialized() const { return initialized; }
    void ActivateApp();
    void Tick();
    std::vector<ServiceRecord> calls;
    bool failInit = false;

private:
    bool initialized = false;
    std::function<void()> pendingInit;
};

class Analytics {
public:
    void Initialize() { calls.push_back({"Initialize", {}}); }
    std::vector<ServiceRecord> calls;
};

// The platform services the game talks to, owned by the world.
struct Services {
    PublishingSdk publishing;
    Haptics haptics;
    std::unique_ptr<RewardedAds> ads = std::make_unique<RewardedAds>();
    SocialSdk social;
    Analytics analytics;
    void Tick(int64_t frame, double now) {
        publishing.Tick(frame);
        social.Tick();
        ads->Tick(now);
    }
};

}  // namespace engine
