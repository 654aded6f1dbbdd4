#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/Services.h"

namespace engine {

// How the simulated mediation service behaves.
enum class AdsMode {
    Available,  // a video is ready shortly after start, and every video pays
    Never,      // no video ever becomes ready
    Later,      // a video becomes ready some seconds after the mode is set
    Fail,       // ready, but every show fails with an error code
    NoReward,   // ready, but the video closes without paying
};

// "available", "never", "later", "fail", "no-reward".
const char* AdsModeName(AdsMode mode);
// The mode of one of those names, or nothing for any other text.
std::optional<AdsMode> ParseAdsMode(const std::string& name);

// The rewarded-video stand-in: a video of a few seconds that the player watches in an overlay
// and then closes. Events come in the order a real mediation service sends them:
//   opened, started, (the countdown), ended, paid (placement), closed
// with paid and closed swapped when payOrder says so. Everything is delivered from Tick, in the
// frame loop; Show and Close only ask. The overlay reads Phase, Placement and SecondsLeft.
class SimulatedAds : public RewardedAds {
public:
    enum class Phase {
        None,     // no video
        Opening,  // asked for; opens on the next tick
        Playing,  // the countdown runs
        Ended,    // the countdown is over; the close control is offered
        Closing,  // closed, the paid event still to come (closed-then-paid order)
    };
    enum class PayOrder {
        PaidThenClosed,  // paid when the countdown ends, closed when the player closes
        ClosedThenPaid,  // closed when the player closes, paid payGap seconds later
    };

    SimulatedAds() = default;
    explicit SimulatedAds(AdsMode mode) { SetMode(mode); }

    // Changes the mode at once; availability changes are reported from the next ticks.
    void SetMode(AdsMode mode);
    AdsMode Mode() const { return mode_; }
    // Goes to the next mode in the order of AdsMode and returns it (the desktop key).
    AdsMode CycleMode();
    // The availability last reported.
    bool Available() const { return reported_.value_or(false); }

    void Show(const std::string& placement) override;
    void Tick(double now) override;
    double SecondsToNextEvent(double now) const override;
    // The player closes the video: paid (unless it was closed before its end or the mode does
    // not pay) and closed follow from the next tick.
    void Close();
    // The player taps the video.
    void Click();

    Phase VideoPhase() const { return phase_; }
    // Whether the overlay should be on screen.
    bool Showing() const { return phase_ == Phase::Playing || phase_ == Phase::Ended; }
    const std::string& Placement() const { return placement_; }
    // Seconds of the countdown still to run (0 once it has ended).
    float SecondsLeft() const;

    // Settings of the stand-in.
    float loadDelay = 0.5f;    // seconds from start or a mode change until a video is ready
    float laterDelay = 5.f;    // the same in the "later" mode
    float videoLength = 3.f;   // the countdown
    PayOrder payOrder = PayOrder::PaidThenClosed;
    float payGap = 0.2f;       // closed-then-paid: seconds between the two events (0: same frame)
    int failCode = 509;        // reported by every show in the "fail" mode
    int busyCode = 510;        // reported by a show while another video is on screen
    int notReadyCode = 520;    // reported by a show while no video is ready

private:
    struct AvailabilityChange {
        double due;
        bool value;
    };
    void Report(bool available);
    void Pay();
    void Closed();

    AdsMode mode_ = AdsMode::Never;
    double now_ = 0;
    std::optional<bool> reported_;
    std::vector<AvailabilityChange> changes_;
    std::vector<int> failures_;
    std::vector<std::string> clicks_;

    Phase phase_ = Phase::None;
    std::string placement_;
    double startedAt_ = 0;
    double payAt_ = 0;
    bool pays_ = false;           // this video pays when watched to the end
    bool paid_ = false;
    bool closeAsked_ = false;
};

}  // namespace engine
