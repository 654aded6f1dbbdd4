// Rewarded videos watched through the overlay of the simulated service: what each pays, when,
// and how the game goes on when a video does not pay.
#include <algorithm>

#include "ServicesFixture.h"
#include "engine/UI.h"

using engine::AdsMode;
using PayOrder = engine::SimulatedAds::PayOrder;

class RewardedVideoTest : public ServicesFixture {
protected:
    int Started(int level) const {
        const auto e = SdkEvents();
        return static_cast<int>(std::count(e.begin(), e.end(), "LevelStarted " + std::to_string(level)));
    }
    bool AdEventSeen(const std::string& name) const {
        return std::any_of(sim->events.begin(), sim->events.end(), [&](auto& r) { return r.name == name; });
    }
    // Boots on level 9 (nine levels played, one a bonus) and wins it; the bonus offer follows
    // when a video is ready.
    void WinLevelNine() {
        store->values = {{"SAVELEVEL", 7}, {"SAVEBONUSLEVEL", 1}};
        BootServices();
        WaitForVideoReady();
        ASSERT_EQ(mm->GetFullNumer(), 9);
        WinCurrent();
        GoOn();
    }
};

TEST_F(RewardedVideoTest, TheOverlayNamesTheRewardAndCountsDown) {
    struct Case {
        const char* ask;
        const char* title;
        const char* placement;
    };
    const Case cases[] = {
        {"TakeHint", "Watch a video to get a hint", "RV_HINT"},
        {"GetIQ30", "Watch a video to get an IQ boost", "RV_INCREASE_IQ"},
        {"GetIQ50", "Watch a video to get an IQ boost", "Extra_Bonus_IQ"},
        {"TakeBonusLevel", "Watch a video to get a bonus level", "RV_SPECIAL_LEVEL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ask);
        store->values = {};
        BootServices();
        WaitForVideoReady();
        const std::string ask = c.ask;
        if (ask == "TakeHint") mm->TakeHint();
        else if (ask == "GetIQ30") mm->GetIQ30();
        else if (ask == "GetIQ50") mm->GetIQ50();
        else {
            Cur()->SetActive(false);
            mm->bonusLevelPanel->SetActive(true);
            mm->TakeBonusLevel();
        }
        EXPECT_FALSE(OverlayShown());  // opens from the frame loop, not inside the ask
        Step();
        ASSERT_TRUE(OverlayShown());
        EXPECT_EQ(OverlayTitle(), c.title);
        EXPECT_EQ(TextOf(Find("Countdown")), "3");
        EXPECT_FALSE(Shown("VideoClose"));
        StepSeconds(1.f);
        EXPECT_EQ(TextOf(Find("Countdown")), "2");
        EXPECT_NEAR(Find("VideoFrame/Progress/Fill")->GetComponent<engine::Image>()->fillAmount, 1 / 3.f, 0.02f);
        StepSeconds(1.f);
        EXPECT_EQ(TextOf(Find("Countdown")), "1");
        StepSeconds(1.f);
        EXPECT_TRUE(Shown("VideoClose"));
        EXPECT_FALSE(Shown("Countdown"));
        Click("VideoClose");
        EXPECT_FALSE(OverlayShown());
        EXPECT_EQ(sim->lastPlacement, c.placement);
        EXPECT_TRUE(Logged(std::string("RewardedVideoAdRewardedEvent ") + c.placement));
        for (const char* line : {"RewardedVideoAdOpenedEvent", "RewardedVideoAdStartedEvent",
                                 "RewardedVideoAdEndedEvent", "RewardedVideoAdClosedEvent",
                                 "RewardedVideoAvailabilityChangedEvent True"})
            EXPECT_TRUE(Logged(line)) << line;
    }
}

TEST_F(RewardedVideoTest, TheOverlayIsAboveEverythingAndTakesThePresses) {
    BootServices(3);
    WaitForVideoReady();
    WinCurrent();
    ASSERT_EQ(WaitForNextControl(), mm->adNextButton);
    StepSeconds(2.f);
    Click(mm->adNextButton);
    Step();
    ASSERT_TRUE(OverlayShown());
    // Drawn last, and hit first, wherever the player presses.
    const auto draw = world().events().DrawList();
    ASSERT_FALSE(draw.empty());
    EXPECT_TRUE(draw.back().graphic->gameObject()->Path().starts_with("Canvas/VideoOverlay/"));
    for (auto* control : {mm->adNextButton, mm->noThanksAd, Find("settingsButton")}) {
        engine::GameObject* hit = world().events().Hit(ScreenOf(control));
        ASSERT_NE(hit, nullptr);
        EXPECT_TRUE(hit->Path().starts_with("Canvas/VideoOverlay/VideoPanel")) << hit->Path();
    }
    TapObject(mm->noThanksAd);
    TapObject(mm->adNextButton);
    EXPECT_EQ(std::count_if(sim->events.begin(), sim->events.end(), [](auto& r) { return r.name == "Show"; }), 1);
    EXPECT_FALSE(Shown("settingsPanel"));
    EXPECT_EQ(mm->GetFullNumer(), 3);  // still on the won level
}

// A hint goes to the level it was asked for, however late the paid event comes.
TEST_F(RewardedVideoTest, AHintGoesToTheLevelThatAskedForIt) {
    struct Case {
        const char* name;
        PayOrder order;
        float gap;
        int hintsWhenCloseOffered;
    };
    const Case cases[] = {
        {"paid at the end of the video", PayOrder::PaidThenClosed, 0.2f, 1},
        {"paid long after the close", PayOrder::ClosedThenPaid, 8.f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        payOrder = c.order;
        payGap = c.gap;
        store->values = {};
        BootServices();
        WaitForVideoReady();
        mm->TakeHint();
        ASSERT_TRUE(StepUntil([&] { return Shown("VideoClose"); }, 5));
        EXPECT_EQ(Line(0)->rec.hints, c.hintsWhenCloseOffered);
        Click("VideoClose");
        // The player wins and moves on before a late payment arrives.
        WinCurrent();
        GoOn();
        ASSERT_EQ(Cur(), mm->levels->GetChild(1));
        ASSERT_TRUE(StepUntil([&] { return AdEventSeen("Rewarded"); }, 10));
        EXPECT_EQ(Line(0)->rec.hints, 1);
        EXPECT_EQ(Line(1)->rec.hints, 0);
        StepSeconds(1.f);
        EXPECT_EQ(Line(0)->rec.hints, 1);
    }
}

TEST_F(RewardedVideoTest, TheBonusOfferWatchedToTheEndGivesTheBonusLevelTakenByVideo) {
    for (PayOrder order : {PayOrder::PaidThenClosed, PayOrder::ClosedThenPaid}) {
        SCOPED_TRACE(order == PayOrder::PaidThenClosed ? "paid then closed" : "closed then paid");
        payOrder = order;
        WinLevelNine();
        ASSERT_TRUE(Shown(mm->bonusLevelPanel));
        Click("bonusLevelPanel/Card/Accept");
        EXPECT_FALSE(Shown(mm->bonusLevelPanel));
        WatchAndClose();
        ASSERT_TRUE(StepUntil([&] { return mm->GetFullNumer() == 10; }, 1));
        EXPECT_EQ(Cur()->Parent(), mm->bonusLevels);
        EXPECT_TRUE(Cur()->ActiveSelf());
        EXPECT_TRUE(mm->isBonusNow);
        StepSeconds(3.f);
        EXPECT_EQ(Started(10), 1);
        // Won with a video ready: the +50 IQ video is offered.
        WinCurrent();
        EXPECT_EQ(WaitForNextControl(), mm->adNextButton2);
    }
}

// The bonus offer always leads to a level, whatever the video does.
TEST_F(RewardedVideoTest, TheBonusOfferNeverEndsWithoutALevel) {
    struct Case {
        const char* name;
        AdsMode modeAtPress;  // switched to while the offer is on screen
        PayOrder order;
        float gap;
        bool overlay;      // a video is shown at all
        float levelAfter;  // seconds from the close (or the press) until the level starts, at most
        bool isBonusNow;
    };
    const Case cases[] = {
        // No video any more: the bonus level at once, without the video.
        {"video gone before the press", AdsMode::Never, PayOrder::PaidThenClosed, 0.2f, false, 0.1f, false},
        // The show fails: the level at once, without the video.
        {"video fails to show", AdsMode::Fail, PayOrder::PaidThenClosed, 0.2f, false, 0.1f, false},
        // Closed without paying: the bonus level without the video, after a second's wait.
        {"closed without paying", AdsMode::NoReward, PayOrder::PaidThenClosed, 0.2f, true, 1.1f, false},
        // Paid a moment after the close: still counts as taken by video.
        {"paid half a second late", AdsMode::Available, PayOrder::ClosedThenPaid, 0.5f, true, 0.6f, true},
        // Paid after the wait: the level was given already; the late payment gives no second one.
        {"paid two seconds late", AdsMode::Available, PayOrder::ClosedThenPaid, 2.f, true, 1.1f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        payOrder = c.order;
        payGap = c.gap;
        WinLevelNine();
        ASSERT_TRUE(Shown(mm->bonusLevelPanel));
        sim->SetMode(c.modeAtPress);
        StepSeconds(0.6f);
        EXPECT_EQ(VideoReady(), c.modeAtPress != AdsMode::Never);
        Click("bonusLevelPanel/Card/Accept");
        EXPECT_FALSE(Shown(mm->bonusLevelPanel));
        if (c.overlay) WatchAndClose();
        EXPECT_TRUE(StepUntil([&] { return mm->GetFullNumer() == 10; }, c.levelAfter));
        EXPECT_EQ(OverlayShown(), false);
        StepSeconds(3.f);
        ASSERT_EQ(mm->GetFullNumer(), 10);
        EXPECT_EQ(Started(10), 1);
        EXPECT_EQ(Cur()->Parent(), mm->bonusLevels);
        EXPECT_TRUE(Cur()->ActiveSelf());
        EXPECT_EQ(mm->isBonusNow, c.isBonusNow);
        if (c.modeAtPress == AdsMode::Fail) {
            EXPECT_TRUE(Logged("RewardedVideoAdShowFailedEvent 509"));
        }
    }
}

// An IQ video pays once, in the frame in which the second of paid and closed arrives.
TEST_F(RewardedVideoTest, AnIqVideoPaysOnceAfterPaidAndClosedThenOffersThePlainNext) {
    struct Case {
        const char* name;
        int raise;
        PayOrder order;
    };
    const Case cases[] = {
        {"+30, paid then closed", 30, PayOrder::PaidThenClosed},
        {"+30, closed then paid", 30, PayOrder::ClosedThenPaid},
        {"+50, paid then closed", 50, PayOrder::PaidThenClosed},
        {"+50, closed then paid", 50, PayOrder::ClosedThenPaid},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        payOrder = c.order;
        payGap = 0.3f;
        store->values = {};
        BootServices(c.raise == 30 ? 3 : 1);
        WaitForVideoReady();
        if (c.raise == 50) {  // a bonus level taken by video offers the +50 video after its win
            Cur()->SetActive(false);
            mm->GetBonusLevel(true);
        }
        WinCurrent();
        engine::GameObject* control = WaitForNextControl();
        ASSERT_EQ(control, c.raise == 30 ? mm->adNextButton : mm->adNextButton2);
        StepSeconds(2.f);
        const int before = Stored("perCurStatus");
        Click(control);
        ASSERT_TRUE(StepUntil([&] { return Shown("VideoClose"); }, 5));
        EXPECT_EQ(AdEventSeen("Rewarded"), c.order == PayOrder::PaidThenClosed);
        EXPECT_EQ(Stored("perCurStatus"), before);  // paid but not closed: nothing yet
        Click("VideoClose");
        if (c.order == PayOrder::ClosedThenPaid) {
            EXPECT_EQ(Stored("perCurStatus"), before);  // closed but not paid: nothing yet
            while (!AdEventSeen("Rewarded")) {
                EXPECT_EQ(Stored("perCurStatus"), before);
                Step();
            }
        }
        // The frame of the second event pays.
        EXPECT_EQ(Stored("perCurStatus"), before + c.raise);
        EXPECT_FALSE(Shown(mm->adNextButton));
        EXPECT_FALSE(Shown(mm->adNextButton2));
        EXPECT_FALSE(Shown(mm->noThanksAd));
        EXPECT_FALSE(Shown(mm->nextButton));
        StepSeconds(1.55f);
        EXPECT_TRUE(Shown(mm->nextButton));
        StepSeconds(3.f);
        EXPECT_EQ(Stored("perCurStatus"), before + c.raise);
    }
}

TEST_F(RewardedVideoTest, AnIqVideoClosedWithoutPayingLeavesTheControlsAsTheyAre) {
    mode = AdsMode::NoReward;
    BootServices(3);
    WaitForVideoReady();
    WinCurrent();
    ASSERT_EQ(WaitForNextControl(), mm->adNextButton);
    StepSeconds(2.f);
    const int before = Stored("perCurStatus");
    Click(mm->adNextButton);
    WatchAndClose();
    StepSeconds(3.f);
    EXPECT_EQ(Stored("perCurStatus"), before);
    EXPECT_TRUE(Shown(mm->adNextButton));
    EXPECT_TRUE(Shown(mm->noThanksAd));
    EXPECT_FALSE(Shown(mm->nextButton));
}

// Without a ready video none of the video offers is made.
TEST_F(RewardedVideoTest, NoVideoReadyMeansNoVideoOffers) {
    struct Case {
        AdsMode mode;
        const char* afterSix;  // the control after winning level 6
        bool offerAfterNine;
    };
    const Case cases[] = {
        {AdsMode::Never, "nextButton", false},
        {AdsMode::Later, "nextButton", false},  // not ready yet at the first win screen
        {AdsMode::Available, "adNextButton", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::AdsModeName(c.mode));
        mode = c.mode;
        store->values = {{"SAVELEVEL", 5}};
        BootServices();
        ASSERT_EQ(mm->GetFullNumer(), 6);
        WinCurrent();
        engine::GameObject* control = WaitForNextControl();
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->name, c.afterSix);

        store->values = {{"SAVELEVEL", 7}, {"SAVEBONUSLEVEL", 1}};
        BootServices();
        WinCurrent();
        GoOn();
        EXPECT_EQ(Shown(mm->bonusLevelPanel), c.offerAfterNine);
        if (!c.offerAfterNine) {  // the bonus level comes at once, without a video
            EXPECT_EQ(Cur()->Parent(), mm->bonusLevels);
            EXPECT_FALSE(mm->isBonusNow);
        }
    }
}

// The hint control of the real line-joining level follows the availability as it changes.
TEST_F(RewardedVideoTest, TheHintControlFollowsTheAvailability) {
    mode = AdsMode::Never;
    GameSceneOptions o;
    o.startLevel = 2;  // past the first-level tutorial
    BootWith(o);
    StepSeconds(1.f);
    EXPECT_FALSE(Shown(mm->hintButton));
    sim->SetMode(AdsMode::Available);
    ASSERT_TRUE(StepUntil([&] { return VideoReady(); }, 1));
    Step();
    EXPECT_TRUE(Shown(mm->hintButton));
    sim->SetMode(AdsMode::Never);
    Step(2);
    EXPECT_FALSE(Shown(mm->hintButton));
    sim->SetMode(AdsMode::Later);
    StepSeconds(4.9f);
    EXPECT_FALSE(Shown(mm->hintButton));
    StepSeconds(0.2f);
    EXPECT_TRUE(Shown(mm->hintButton));
    // Watching a hint through the control: the real level shows its hint line and pointer.
    Click(mm->hintButton);
    WatchAndClose();
    Step();
    EXPECT_FALSE(Shown(mm->hintButton));
    EXPECT_TRUE(Shown(mm->finger));
}

TEST_F(RewardedVideoTest, TheModeKeyStepsThroughTheModes) {
    BootServices();
    WaitForVideoReady();
    const char* expected[] = {"never", "later", "fail", "no-reward", "available"};
    for (const char* name : expected) {
        input.Key("a");
        Step();
        EXPECT_EQ(std::string(engine::AdsModeName(sim->Mode())), name);
        EXPECT_TRUE(Shown("AdsModeNote"));
        EXPECT_EQ(TextOf(Find("AdsModeNote")), std::string("Rewarded videos: ") + name);
    }
    StepSeconds(2.1f);
    EXPECT_FALSE(Shown("AdsModeNote"));
    input.Key("a");  // to "never": the game hears that no video is ready
    Step(2);
    EXPECT_FALSE(VideoReady());
}

// A video that cannot be shown says so for a moment instead of doing nothing at all; a bonus
// level is given without its video, so it needs no message.
TEST_F(RewardedVideoTest, AVideoThatCannotBeShownSaysSoForAMoment) {
    struct Case {
        AdsMode mode;
        const char* ask;
        bool message;
    };
    const Case cases[] = {{AdsMode::Fail, "TakeHint", true},        {AdsMode::Fail, "GetIQ30", true},
                          {AdsMode::Never, "TakeHint", true},       {AdsMode::Never, "GetIQ50", true},
                          {AdsMode::Fail, "TakeBonusLevel", false}, {AdsMode::Available, "TakeHint", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(engine::AdsModeName(c.mode)) + " " + c.ask);
        mode = c.mode;
        BootServices();
        StepSeconds(1.f);  // the service reports what it has
        engine::GameObject* note = Find("NoVideoNote");
        ASSERT_NE(note, nullptr);
        const std::string ask = c.ask;
        if (ask == "TakeHint") mm->TakeHint();
        else if (ask == "GetIQ30") mm->GetIQ30();
        else if (ask == "GetIQ50") mm->GetIQ50();
        else mm->TakeBonusLevel();
        StepSeconds(0.2f);
        EXPECT_EQ(Shown(note), c.message);
        if (c.message) {
            EXPECT_EQ(TextOf(note), "No video right now. Try again later.");
        }
        StepSeconds(2.f);
        EXPECT_FALSE(Shown(note)) << "gone after a moment";
    }
}
