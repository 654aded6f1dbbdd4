/*
 * Records what the game asks of its outside services and answers through callbacks. Publishing and
 * social requests park a callback that a Tick runs later: publishing compares frame numbers, while
 * social runs whatever is pending at its next Tick, even in the same frame. The base ad service
 * parks nothing and reports failure from inside Show.
 */
#include "engine/platform/Services.h"

#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/World.h"

namespace engine {

std::unique_ptr<FrameServices> MakeFrameServices() { return std::make_unique<Services>(); }

// The world holds only what MakeFrameServices made.
Services& World::services() { return static_cast<Services&>(*services_); }

int64_t NextServiceSeq() {
    static int64_t seq = 0;
    return ++seq;
}

void PublishingSdk::Record(const std::string& name, nlohmann::json data) {
    calls.push_back({name, data});
    if (recordFile.empty()) return;
    // Never blocks and never writes into anything but a plain file; the session said so at start.
    std::string error;
    AppendToRegularFile(recordFile, nlohmann::json{{"event", name}, {"data", data}}.dump() + "\n", error);
}

void PublishingSdk::Initialize() {
    if (initialized) return;
    initialized = true;
    // Tick needs a frame number above this one: after Initialize in frame 5, Tick(5) delivers
    // nothing and Tick(6) reports loaded, then ready.
    readyFrame = frame;
    Record("Initialize", nlohmann::json::object());
}

void PublishingSdk::LevelStarted(int level) { Record("LevelStarted", {{"level", level}}); }

void PublishingSdk::LevelCompleted(int level, std::function<void()> continuation) {
    Record("LevelCompleted", {{"level", level}});
    queued.emplace_back(frame, std::move(continuation));
}

void PublishingSdk::LevelFailed(int level, std::function<void()> continuation) {
    Record("LevelFailed", {{"level", level}});
    queued.emplace_back(frame, std::move(continuation));
}

void PublishingSdk::OpenPrivacyPage() {
    World* w = World::Current();
    const bool opened = w && w->platform().OpenURL(privacyUrl);
    Record("OpenPrivacyPage", {{"url", privacyUrl}, {"opened", opened}});
}

void PublishingSdk::RequestTrackingPermission() {
    // Recorded before the answer is applied, so the record holds the status from before the
    // prompt.
    Record("RequestTrackingPermission", {{"status", trackingStatus}});
    if (trackingStatus == 0) trackingStatus = trackingAnswer;
}

void PublishingSdk::Tick(int64_t now) {
    frame = now;
    if (readyFrame >= 0 && readyFrame < now) {
        readyFrame = -1;
        if (onLoaded) onLoaded(true, "");
        if (onReady) onReady();
    }
    if (queued.empty()) return;
    // Due continuations leave the queue before any runs, because one may call LevelCompleted or
    // LevelFailed and grow `queued`. Such additions carry the current frame and wait for a later
    // Tick.
    std::vector<std::function<void()>> due;
    std::erase_if(queued, [&](auto& q) {
        if (q.first >= now) return false;
        due.push_back(std::move(q.second));
        return true;
    });
    for (auto& fn : due)
        if (fn) fn();
}

void RewardedAds::Record(const std::string& name, nlohmann::json data) { events.push_back({name, std::move(data)}); }

void RewardedAds::Show(const std::string& placement) {
    lastPlacement = placement;
    Record("Show", {{"placement", placement}});
    // Without a video stand-in nothing can be shown.
    if (onShowFailed) onShowFailed(509);
}

void SocialSdk::Initialize(std::function<void()> onInitComplete) {
    calls.push_back({"Initialize", {}});
    // A second call before Tick replaces the waiting callback.
    pendingInit = std::move(onInitComplete);
}

void SocialSdk::ActivateApp() { calls.push_back({"ActivateApp", {}}); }

void SocialSdk::Tick() {
    if (!pendingInit) return;
    // Set before the callback runs, so it can read the outcome from IsInitialized; it runs on
    // failure too.
    initialized = !failInit;
    auto fn = std::move(pendingInit);
    // Cleared before the call, so an Initialize made inside the callback stays pending for the
    // next Tick.
    pendingInit = nullptr;
    fn();
}

}  // namespace engine
