/*
 * Simulates rewarded videos as a small state machine driven by game time. Show, Close, Click and
 * SetMode call no handlers; Tick delivers failures, then availability changes, then clicks, and
 * then moves the video on by one step. A video goes from None through Opening and Playing to
 * Ended, and back to None directly or by way of Closing when payment follows the close. Times are
 * measured against now_, the time of the last Tick.
 */
#include "engine/platform/SimulatedAds.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {
constexpr AdsMode kModes[] = {AdsMode::Available, AdsMode::Never, AdsMode::Later, AdsMode::Fail,
                              AdsMode::NoReward};
// Game time is a sum of float steps; a countdown of 3 s must end in the frame that reads 3 s.
constexpr double kTimeEpsilon = 1e-5;
}  // namespace

const char* AdsModeName(AdsMode mode) {
    switch (mode) {
        case AdsMode::Available: return "available";
        case AdsMode::Never: return "never";
        case AdsMode::Later: return "later";
        case AdsMode::Fail: return "fail";
        case AdsMode::NoReward: return "no-reward";
    }
    return "?";
}

std::optional<AdsMode> ParseAdsMode(const std::string& name) {
    for (AdsMode m : kModes)
        if (name == AdsModeName(m)) return m;
    return std::nullopt;
}

void SimulatedAds::SetMode(AdsMode mode) {
    mode_ = mode;
    // Changes still waiting from the old mode are dropped. Later, set at time 10 with the default
    // delay, schedules false for 10 and true for 15.
    changes_.clear();
    Record("Mode", {{"mode", AdsModeName(mode)}});
    switch (mode) {
        case AdsMode::Never:
            changes_.push_back({now_, false});
            break;
        case AdsMode::Later:
            changes_.push_back({now_, false});
            changes_.push_back({now_ + laterDelay, true});
            break;
        case AdsMode::Available:
        case AdsMode::Fail:
        case AdsMode::NoReward:
            if (!Available()) changes_.push_back({now_ + loadDelay, true});
            break;
    }
}

AdsMode SimulatedAds::CycleMode() {
    const auto* it = std::find(std::begin(kModes), std::end(kModes), mode_);
    const size_t next = (static_cast<size_t>(it - std::begin(kModes)) + 1) % std::size(kModes);
    SetMode(kModes[next]);
    return mode_;
}

void SimulatedAds::Show(const std::string& placement) {
    lastPlacement = placement;
    Record("Show", {{"placement", placement}});
    // Busy is tested first, so a show during another video gives busyCode even in the Fail mode.
    if (phase_ != Phase::None) failures_.push_back(busyCode);
    else if (!Available()) failures_.push_back(notReadyCode);
    else if (mode_ == AdsMode::Fail) failures_.push_back(failCode);
    else {
        phase_ = Phase::Opening;
        placement_ = placement;
        // Fixed here, so a mode change while the video runs does not alter whether it pays.
        pays_ = mode_ != AdsMode::NoReward;
        paid_ = false;
        closeAsked_ = false;
    }
}

void SimulatedAds::Close() {
    if (phase_ == Phase::Playing || phase_ == Phase::Ended) closeAsked_ = true;
}

void SimulatedAds::Click() {
    if (Showing()) clicks_.push_back(placement_);
}

float SimulatedAds::SecondsLeft() const {
    if (phase_ == Phase::Opening) return videoLength;
    if (phase_ != Phase::Playing) return 0;
    return std::max(0.f, videoLength - static_cast<float>(now_ - startedAt_));
}

void SimulatedAds::Report(bool available) {
    // reported_ starts empty, which equals neither value, so the first report goes out even when
    // it is false.
    if (reported_ == available) return;
    reported_ = available;
    Record("AvailabilityChanged", {{"available", available}});
    if (onAvailabilityChanged) onAvailabilityChanged(available);
}

void SimulatedAds::Pay() {
    paid_ = true;
    Record("Rewarded", {{"placement", placement_}});
    if (onRewarded) onRewarded(placement_);
}

void SimulatedAds::Closed() {
    Record("Closed");
    if (onClosed) onClosed();
}

double SimulatedAds::SecondsToNextEvent(double now) const {
    if (!failures_.empty() || !clicks_.empty() || phase_ == Phase::Opening || closeAsked_) return 0;
    double next = std::numeric_limits<double>::infinity();
    for (const AvailabilityChange& c : changes_) next = std::min(next, c.due - now);
    if (phase_ == Phase::Playing) next = std::min(next, startedAt_ + videoLength - now);
    if (phase_ == Phase::Closing) next = std::min(next, payAt_ - now);
    return std::max(0.0, next);
}

// Handlers may call Show or SetMode again, so state is settled before each callback.
void SimulatedAds::Tick(double now) {
    now_ = now;

    // The list is emptied before the handlers run: a handler that calls Show and is refused adds
    // to the next tick's list instead of this loop.
    auto codes = std::move(failures_);
    failures_.clear();
    for (int code : codes) {
        Record("ShowFailed", {{"code", code}});
        if (onShowFailed) onShowFailed(code);
    }

    // Testing only the front relies on SetMode appending changes in due order. The entry is erased
    // before Report because a handler may call SetMode and replace the list.
    while (!changes_.empty() && changes_.front().due <= now_ + kTimeEpsilon) {
        const bool value = changes_.front().value;
        changes_.erase(changes_.begin());
        Report(value);
    }

    auto clicked = std::move(clicks_);
    clicks_.clear();
    for (const std::string& p : clicked) {
        Record("Clicked", {{"placement", p}});
        if (onClicked) onClicked(p);
    }

    switch (phase_) {
        case Phase::None:
            break;
        case Phase::Opening:
            phase_ = Phase::Playing;
            startedAt_ = now_;
            Record("Opened", {{"placement", placement_}});
            if (onOpened) onOpened();
            Record("Started");
            if (onStarted) onStarted();
            break;
        case Phase::Playing:
            // The end is tested before a close request, so a close asked just before the tick that
            // ends the countdown still counts as watched; the closed event then follows on the
            // next tick.
            if (now_ - startedAt_ + kTimeEpsilon >= videoLength) {
                phase_ = Phase::Ended;
                Record("Ended");
                if (onEnded) onEnded();
                if (pays_ && payOrder == PayOrder::PaidThenClosed) Pay();
                break;
            }
            if (closeAsked_) {  // closed before its end: no payment
                phase_ = Phase::None;
                Closed();
            }
            break;
        case Phase::Ended:
            if (!closeAsked_) break;
            if (pays_ && !paid_) {
                // With a payGap of 0.2 and a close handled at 14, payment comes on the first tick
                // that reaches 14.2, and Show answers busyCode in between.
                phase_ = payGap > 0 ? Phase::Closing : Phase::None;
                payAt_ = now_ + payGap;
                Closed();
                if (phase_ == Phase::None) Pay();
            } else {
                // Back to None before the callback, so a handler for the closed event can ask for
                // the next video right away.
                phase_ = Phase::None;
                Closed();
            }
            break;
        case Phase::Closing:
            if (now_ + kTimeEpsilon >= payAt_) {
                phase_ = Phase::None;
                Pay();
            }
            break;
    }
}

}  // namespace engine
