// The rewarded-video stand-in on its own: modes, availability, and the order and timing of the
// mediation events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/SimulatedAds.h"

using engine::AdsMode;
using engine::SimulatedAds;

namespace {

// Drives a SimulatedAds with a frame clock and writes down every callback as "name@frame".
class AdsClock {
public:
    // Each callback slot is overwritten with a lambda that captures this clock's address, so the
    // clock has to stay in place while the ads are ticked. Create it before the first tick, or the
    // frame 0 events go unrecorded.
    explicit AdsClock(SimulatedAds& a) : ads(a) {
        ads.onAvailabilityChanged = [this](bool v) { Note(v ? "available" : "unavailable"); };
        ads.onOpened = [this] { Note("opened"); };
        ads.onStarted = [this] { Note("started"); };
        ads.onEnded = [this] { Note("ended"); };
        ads.onClosed = [this] { Note("closed"); };
        ads.onRewarded = [this](const std::string& p) { Note("paid " + p); };
        ads.onClicked = [this](const std::string& p) { Note("clicked " + p); };
        ads.onShowFailed = [this](int code) { Note("failed " + std::to_string(code)); };
    }
    // Time is computed from the frame count instead of being summed, so rounding errors do not
    // pile up. The first tick is at time 0, and the count has already moved on when callbacks run.
    void Frame() { ads.Tick(frame++ / 60.0); }
    void Seconds(double s) {
        // Adding 0.5 rounds to the nearest whole frame, so 4.9 s gives 294 frames even if the
        // product lands just below that.
        for (int n = static_cast<int>(s * 60 + 0.5); n > 0; --n) Frame();
    }
    // Runs frames until the close control would be offered.
    void UntilEnded() {
        // The cap of 600 frames, 10 s, keeps a video that never ends from hanging the test; the
        // caller's own checks then fail.
        for (int i = 0; i < 600 && ads.VideoPhase() != SimulatedAds::Phase::Ended; ++i) Frame();
    }
    // The notes without their frames.
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (auto& n : notes) out.push_back(n.substr(0, n.find('@')));
        return out;
    }
    int FrameOf(const std::string& name) const {
        // Only the first match counts, and the name must be the whole text before the '@',
        // placement included, as in "paid RV_HINT". An event that never came gives -1.
        for (auto& n : notes)
            if (n.substr(0, n.find('@')) == name) return std::stoi(n.substr(n.find('@') + 1));
        return -1;
    }
    SimulatedAds& ads;
    std::vector<std::string> notes;
    int frame = 0;

private:
    // Frame() raises the counter before Tick runs, so one is taken off to name the frame being
    // ticked. An event sent between frames would carry the number of the last tick.
    void Note(const std::string& s) { notes.push_back(s + "@" + std::to_string(frame - 1)); }
};

}  // namespace

// Matching is exact: a capital letter, a missing hyphen or a trailing space gives nullopt.
// Accepted words must also survive the trip back through AdsModeName.
TEST(AdsModeNames, ParseTheCommandLineWordsOnly) {
    struct Case {
        const char* text;
        std::optional<AdsMode> mode;
    };
    const Case cases[] = {{"available", AdsMode::Available}, {"never", AdsMode::Never},
                          {"later", AdsMode::Later},         {"fail", AdsMode::Fail},
                          {"no-reward", AdsMode::NoReward},  {"Available", std::nullopt},
                          {"noreward", std::nullopt},        {"", std::nullopt},
                          {"available ", std::nullopt}};
    for (const Case& c : cases) {
        EXPECT_EQ(engine::ParseAdsMode(c.text), c.mode) << '"' << c.text << '"';
        if (c.mode) {
            EXPECT_EQ(std::string(engine::AdsModeName(*c.mode)), c.text);
        }
    }
}

TEST(SimulatedAdsTest, AvailabilityOfEachModeFromStart) {
    struct Case {
        AdsMode mode;
        std::vector<std::string> notes;  // within the first 6 s
    };
    const Case cases[] = {
        {AdsMode::Available, {"available@30"}},
        {AdsMode::Never, {"unavailable@0"}},
        {AdsMode::Later, {"unavailable@0", "available@300"}},
        {AdsMode::Fail, {"available@30"}},
        {AdsMode::NoReward, {"available@30"}},
    };
    for (const Case& c : cases) {
        SimulatedAds ads(c.mode);
        AdsClock clock(ads);
        // Six seconds are frames 0 to 359, enough to include Later's change at frame 300.
        // Comparing the full list also proves that availability is reported on changes and not on
        // every tick.
        clock.Seconds(6);
        EXPECT_EQ(clock.notes, c.notes) << engine::AdsModeName(c.mode);
        EXPECT_EQ(ads.Available(), c.mode != AdsMode::Never) << engine::AdsModeName(c.mode);
    }
}

TEST(SimulatedAdsTest, AWatchedVideoSendsItsEventsInOrderAndNothingInsideTheCalls) {
    struct Case {
        const char* name;
        SimulatedAds::PayOrder order;
        float gap;
        std::vector<std::string> events;
        int paidAfterCloseFrames;  // frames from the closed event to the paid one; negative: before
    };
    using O = SimulatedAds::PayOrder;
    const Case cases[] = {
        {"paid then closed", O::PaidThenClosed, 0.2f,
         {"opened", "started", "ended", "paid RV_HINT", "closed"}, -1},
        {"closed then paid", O::ClosedThenPaid, 0.5f,
         {"opened", "started", "ended", "closed", "paid RV_HINT"}, 30},
        {"closed then paid, same frame", O::ClosedThenPaid, 0.f,
         {"opened", "started", "ended", "closed", "paid RV_HINT"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimulatedAds ads(AdsMode::Available);
        ads.payOrder = c.order;
        // The gap runs from the closed event, so 0.5 s puts the payment 30 frames later. When
        // payment comes first it lands on the ended frame, and the 0.2 s plays no part.
        ads.payGap = c.gap;
        AdsClock clock(ads);
        clock.Seconds(1);
        // Availability arrived at frame 30; dropping it leaves only the video's own events to
        // compare.
        clock.notes.clear();

        ads.Show("RV_HINT");
        EXPECT_TRUE(clock.notes.empty());
        EXPECT_FALSE(ads.Showing());  // opens on the next tick
        clock.Frame();
        EXPECT_TRUE(ads.Showing());
        EXPECT_FLOAT_EQ(ads.SecondsLeft(), 3.f);
        clock.UntilEnded();
        // The countdown runs its three seconds from the opening frame.
        EXPECT_EQ(clock.FrameOf("ended") - clock.FrameOf("opened"), 180);
        // Close() only makes a request: the count must not change until the next tick delivers the
        // event.
        const size_t before = clock.notes.size();
        ads.Close();
        EXPECT_EQ(clock.notes.size(), before);
        clock.Seconds(1);
        EXPECT_EQ(clock.Names(), c.events);
        // The -1 in the table is no distance; it selects the check that payment shares a frame
        // with the end of the countdown.
        if (c.paidAfterCloseFrames >= 0)
            EXPECT_EQ(clock.FrameOf("paid RV_HINT") - clock.FrameOf("closed"), c.paidAfterCloseFrames);
        else
            EXPECT_EQ(clock.FrameOf("paid RV_HINT"), clock.FrameOf("ended"));
        EXPECT_EQ(ads.VideoPhase(), SimulatedAds::Phase::None);
        EXPECT_FALSE(ads.Showing());
    }
}

TEST(SimulatedAdsTest, VideosThatDoNotPay) {
    struct Case {
        const char* name;
        AdsMode mode;
        bool closeEarly;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {"no-reward mode", AdsMode::NoReward, false, {"opened", "started", "ended", "closed"}},
        {"closed before its end", AdsMode::Available, true, {"opened", "started", "closed"}},
        {"fail mode", AdsMode::Fail, false, {"failed 509"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimulatedAds ads(c.mode);
        AdsClock clock(ads);
        clock.Seconds(1);
        clock.notes.clear();
        ads.Show("RV_SPECIAL_LEVEL");
        EXPECT_TRUE(clock.notes.empty());
        clock.Seconds(1);
        // One second in, the three-second countdown is still running, so this close forfeits the
        // reward and no "ended" is sent.
        if (c.closeEarly) ads.Close();
        clock.Seconds(3);
        // This ends the no-reward video, whose countdown is over by now. In the other two cases
        // nothing is on screen, and the call must add no event.
        ads.Close();
        // Two more seconds give an unwanted late payment time to show up.
        clock.Seconds(2);
        EXPECT_EQ(clock.Names(), c.events);
        EXPECT_EQ(ads.VideoPhase(), SimulatedAds::Phase::None);
    }
}

TEST(SimulatedAdsTest, ShowsThatCannotBeServedFailOnTheNextTick) {
    SimulatedAds ads(AdsMode::Never);
    AdsClock clock(ads);
    clock.Frame();
    ads.Show("RV_HINT");  // nothing is ready
    // The single note is "unavailable" from frame 0; the refusal is not reported inside Show().
    EXPECT_EQ(clock.notes.size(), 1u);
    clock.Frame();
    EXPECT_EQ(clock.notes.back(), "failed 520@1");

    ads.SetMode(AdsMode::Available);
    clock.Seconds(1);
    ads.Show("RV_HINT");
    clock.Frame();
    ads.Show("RV_INCREASE_IQ");  // one video at a time
    clock.Frame();
    EXPECT_EQ(clock.Names().back(), "failed 510");
    // The refused request must not replace the placement of the video that is already running.
    EXPECT_EQ(ads.Placement(), "RV_HINT");
}

TEST(SimulatedAdsTest, ChangingTheModeWhileRunning) {
    SimulatedAds ads(AdsMode::Available);
    AdsClock clock(ads);
    clock.Seconds(1);
    ads.SetMode(AdsMode::Fail);  // stays available: no event
    clock.Seconds(1);
    ads.SetMode(AdsMode::Never);
    clock.Frame();
    ads.SetMode(AdsMode::Later);
    // The switch follows frame 120, so these 294 frames end at 414, six short of the 300 that
    // Later waits. The next 12 frames pass 420.
    clock.Seconds(4.9);
    EXPECT_FALSE(ads.Available());
    clock.Seconds(0.2);
    EXPECT_TRUE(ads.Available());
    EXPECT_EQ(clock.Names(), (std::vector<std::string>{"available", "unavailable", "available"}));
    // Later measures its seconds from the switch.
    EXPECT_EQ(clock.FrameOf("unavailable"), 120);
    EXPECT_EQ(clock.notes.back(), "available@420");

    std::vector<AdsMode> cycle;
    // Cycling starts from Later, the mode set above, and each call returns the mode just entered,
    // so five calls wrap round to Later again.
    for (int i = 0; i < 5; ++i) cycle.push_back(ads.CycleMode());
    EXPECT_EQ(cycle, (std::vector<AdsMode>{AdsMode::Fail, AdsMode::NoReward, AdsMode::Available, AdsMode::Never,
                                           AdsMode::Later}));
}

TEST(SimulatedAdsTest, TappingTheVideoReportsAClick) {
    SimulatedAds ads(AdsMode::Available);
    AdsClock clock(ads);
    clock.Seconds(1);
    ads.Click();  // no video: nothing
    ads.Show("Extra_Bonus_IQ");
    clock.Frame();
    ads.Click();
    // Opened and started share the first tick, and the click is held until the next one, so
    // "started" is still the latest note here.
    EXPECT_EQ(clock.Names().back(), "started");
    clock.Frame();
    EXPECT_EQ(clock.Names().back(), "clicked Extra_Bonus_IQ");
}
