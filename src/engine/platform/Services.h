#pragma once
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/FrameServices.h"
#include "engine/platform/BuildSettings.h"

namespace engine {

// A number that grows with every record of every stand-in, so tests can tell the order of calls
// made to different services.
int64_t NextServiceSeq();

// One recorded call or event of a stand-in service, for tests and state dumps.
struct ServiceRecord {
    std::string name;
    nlohmann::json data;
    int64_t seq = NextServiceSeq();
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
    // Opens privacyUrl through the platform of the current world (https addresses only).
    void OpenPrivacyPage();
    // Shows the tracking prompt where the status is still undetermined; the answer becomes the
    // status at once (a real prompt answers later, and the game never waits for it).
    void RequestTrackingPermission();
    // -1 unsupported, 0 not determined, 1 restricted, 2 denied, 3 authorised.
    int TrackingAuthorizationStatus() const { return trackingStatus; }

    std::function<void()> onReady;
    std::function<void(bool, const std::string&)> onLoaded;
    // Desktop has no tracking prompt: unsupported. Tests set other values.
    int trackingStatus = -1;
    int trackingAnswer = 3;  // what the simulated prompt answers
    std::string privacyUrl = build::kPrivacyUrl;
    std::string recordFile;  // JSON lines; empty: memory only
    std::vector<ServiceRecord> calls;

    // Runs what was asked for in an earlier frame: the ready and loaded events after
    // Initialize, and the queued continuations.
    void Tick(int64_t frame);
    // Whether Tick has something to run in a later frame.
    bool HasPending() const { return readyFrame >= 0 || !queued.empty(); }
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

// The ad mediation service for rewarded videos. The events are delivered through these callbacks.
// This base class has no videos: every show fails at once. SimulatedAds (SimulatedAds.h) is the
// stand-in the game runs with; it delivers every event from Tick, in the frame loop.
class RewardedAds {
public:
    std::function<void(bool)> onAvailabilityChanged;
    std::function<void()> onOpened, onClosed, onStarted, onEnded;
    std::function<void(const std::string&)> onClicked, onRewarded;
    std::function<void(int)> onShowFailed;

    // Asks for a video under a placement name.
    virtual void Show(const std::string& placement);
    virtual ~RewardedAds() = default;
    // Called once a frame by the frame loop.
    virtual void Tick(double /*now*/) {}
    // Seconds from now until Tick has an event to deliver (0: the next tick; infinity: none).
    virtual double SecondsToNextEvent(double /*now*/) const { return std::numeric_limits<double>::infinity(); }
    std::vector<ServiceRecord> events;
    std::string lastPlacement;

protected:
    // Records an event in `events`.
    void Record(const std::string& name, nlohmann::json data = nlohmann::json::object());
};

// Stand-ins of the social SDK and the game analytics service.
class SocialSdk {
public:
    void Initialize(std::function<void()> onInitComplete);
    bool IsInitialized() const { return initialized; }
    void ActivateApp();
    void Tick();
    bool HasPending() const { return static_cast<bool>(pendingInit); }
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

// The platform services the game talks to, owned by the world. The program replaces `ads` by a
// SimulatedAds in the mode of its command line before the scene is built (the scene's VideoScript
// subscribes to the service it finds then).
struct Services : FrameServices {
    PublishingSdk publishing;
    Haptics haptics;
    std::unique_ptr<RewardedAds> ads = std::make_unique<RewardedAds>();
    SocialSdk social;
    Analytics analytics;
    void BeginFrame(int64_t frame) override { publishing.frame = frame; }
    void Tick(int64_t frame, double now) override {
        publishing.Tick(frame);
        social.Tick();
        ads->Tick(now);
    }
    double SecondsToNextEvent(double now) const override {
        return publishing.HasPending() || social.HasPending() ? 0 : ads->SecondsToNextEvent(now);
    }
};

}  // namespace engine
