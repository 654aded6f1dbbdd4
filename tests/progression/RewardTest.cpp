// Rewarded videos: what each placement pays, and when.
#include "ProgressionFixture.h"
#include "services/VideoScript.h"

namespace {

class RewardTest : public ProgressionFixture {
protected:
    VideoScript* Video() const { return VideoScript::_instance; }
    // Boots on the given level with a scripted ad service that has a video ready.
    void BootWithVideo(int level = 1) {
        InstallScriptedAds();
        BootTest(12, {"ShadowLevelManager", "MemoLevelManager"}, level);
        SetVideoAvailable(true);
    }
};

TEST_F(RewardTest, PlacementNamesOfEachAsk) {
    BootWithVideo();
    // Each video is watched to its end before the next is asked for.
    const auto watched = [&] {
        ads->Pay();
        ads->Close();
        Step();
    };
    mm->GetIQ30();
    watched();
    mm->GetIQ50();
    watched();
    mm->TakeHint();
    watched();
    Video()->revardType = 7;  // unknown types show under the hint placement
    Video()->ShowRewarded();
    watched();
    mm->status->SetActive(false);
    mm->bonusLevelPanel->SetActive(true);
    mm->TakeBonusLevel();
    EXPECT_EQ(ads->shows, (std::vector<std::string>{"RV_INCREASE_IQ", "Extra_Bonus_IQ", "RV_HINT", "RV_HINT",
                                                    "RV_SPECIAL_LEVEL"}));
    EXPECT_EQ(world().log.Count("ShowRewarded"), 5);
}

TEST_F(RewardTest, NothingIsShownWhileNoVideoIsAvailable) {
    InstallScriptedAds();
    BootTest();
    EXPECT_FALSE(Video()->isRevardedAvailable);  // until the service reports
    mm->GetIQ30();
    mm->TakeHint();
    EXPECT_TRUE(ads->shows.empty());
    EXPECT_TRUE(Logged("ShowRewarded"));
    SetVideoAvailable(true);
    SetVideoAvailable(false);
    EXPECT_TRUE(Logged("RewardedVideoAvailabilityChangedEvent True"));
    EXPECT_TRUE(Logged("RewardedVideoAvailabilityChangedEvent False"));
    EXPECT_FALSE(Video()->isRevardedAvailable);
}

TEST_F(RewardTest, AHintGoesToTheLevelThatAskedEvenWhenPaidLater) {
    BootWithVideo();
    mm->TakeHint();
    EXPECT_EQ(Video()->currentLevelObj, mm->levels->GetChild(0));
    // The player moves on to level 2 before the video pays.
    WinCurrent();
    GoOn();
    ASSERT_EQ(Cur(), mm->levels->GetChild(1));
    ads->Pay();
    EXPECT_EQ(Line(0)->rec.hints, 1);  // at once on the paid event
    EXPECT_EQ(Line(1)->rec.hints, 0);
    ads->Close();
    StepSeconds(0.5f);
    EXPECT_EQ(Line(0)->rec.hints, 1);
    EXPECT_TRUE(Logged("RewardedVideoAdRewardedEvent RV_HINT"));
}

// An IQ video from the next control: paid once, in the first frame after both events.
struct IqCase {
    const char* name;
    int level;           // the level won
    const char* control; // the control offered and pressed
    int raise;
    bool closedFirst;
};

void PrintTo(const IqCase& c, std::ostream* os) { *os << c.name; }

class IqVideo : public RewardTest, public ::testing::WithParamInterface<IqCase> {};

TEST_P(IqVideo, PaysOnceAfterPaidAndClosedThenOffersThePlainNext) {
    const IqCase& c = GetParam();
    BootWithVideo(c.level);
    if (std::string(c.control) == "adNextButton2") {
        Cur()->SetActive(false);
        mm->GetBonusLevel(true);
    }
    WinCurrent();
    engine::GameObject* control = WaitForNextControl();
    ASSERT_NE(control, nullptr);
    ASSERT_EQ(control->name, c.control);
    StepSeconds(2.f);  // the no-thanks control is out too
    const int before = Stored("perCurStatus");
    Click(control);
    ASSERT_EQ(ads->shows.size(), 1u);
    if (c.closedFirst) ads->Close();
    else ads->Pay();
    Step();
    EXPECT_EQ(Stored("perCurStatus"), before);  // one event is not enough
    if (c.closedFirst) ads->Pay();
    else ads->Close();
    EXPECT_EQ(Stored("perCurStatus"), before);
    Step();
    EXPECT_EQ(Stored("perCurStatus"), before + c.raise);
    // AfterAdIQ: the video controls go at once, the plain next control comes 1.5 s later.
    EXPECT_FALSE(Shown(mm->adNextButton));
    EXPECT_FALSE(Shown(mm->adNextButton2));
    EXPECT_FALSE(Shown(mm->noThanksAd));
    EXPECT_FALSE(Shown(mm->nextButton));
    StepSeconds(1.45f);
    EXPECT_FALSE(Shown(mm->nextButton));
    StepSeconds(0.1f);
    EXPECT_TRUE(Shown(mm->nextButton));
    StepSeconds(3.f);
    EXPECT_EQ(Stored("perCurStatus"), before + c.raise);  // paid once
    EXPECT_TRUE(Logged("RewardedVideoAdClosedEvent"));
}

INSTANTIATE_TEST_SUITE_P(Cases, IqVideo,
                         ::testing::Values(IqCase{"ThirtyPaidThenClosed", 3, "adNextButton", 30, false},
                                           IqCase{"ThirtyClosedThenPaid", 6, "adNextButton", 30, true},
                                           IqCase{"FiftyPaidThenClosed", 1, "adNextButton2", 50, false},
                                           IqCase{"FiftyClosedThenPaid", 4, "adNextButton2", 50, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RewardTest, ABonusVideoThatPaysGivesTheBonusLevelMarkedAsTaken) {
    BootWithVideo();
    mm->bonusLevelPanel->SetActive(true);
    Cur()->SetActive(false);
    mm->TakeBonusLevel();
    EXPECT_FALSE(Shown(mm->bonusLevelPanel));
    EXPECT_EQ(mm->bonusLevelNumer, 0);  // nothing until it pays
    ads->Pay();
    EXPECT_EQ(Cur(), mm->bonusLevels->GetChild(0));
    EXPECT_TRUE(Cur()->ActiveSelf());
    EXPECT_TRUE(mm->isBonusNow);
    EXPECT_TRUE(Logged("RewardedVideoAdRewardedEvent RV_SPECIAL_LEVEL"));
}

TEST_F(RewardTest, ABonusVideoThatFailsToShowGivesTheLevelWithoutTheVideo) {
    // The engine's own ad stand-in: every show fails.
    BootTest();
    SetVideoAvailable(true);
    Cur()->SetActive(false);
    mm->bonusLevelPanel->SetActive(true);
    mm->TakeBonusLevel();
    EXPECT_TRUE(Logged("RewardedVideoAdShowFailedEvent 509"));
    EXPECT_EQ(Cur(), mm->bonusLevels->GetChild(0));
    EXPECT_TRUE(Cur()->ActiveSelf());
    EXPECT_FALSE(mm->isBonusNow);
    EXPECT_EQ(LabelText(), "LEVEL 2");
}

TEST_F(RewardTest, AHintOrIqVideoThatFailsToShowPaysNothing) {
    InstallScriptedAds()->failCode = 3;
    BootTest(12, {"ShadowLevelManager"}, 3);
    SetVideoAvailable(true);
    WinCurrent();
    ASSERT_EQ(WaitForNextControl(), mm->adNextButton);
    const int before = Stored("perCurStatus");
    mm->GetIQ30();
    mm->TakeHint();
    StepSeconds(1.f);
    EXPECT_EQ(Stored("perCurStatus"), before);
    EXPECT_EQ(Line(2)->rec.hints, 0);
    EXPECT_TRUE(Shown(mm->adNextButton));  // the controls stay as they are
    EXPECT_TRUE(Logged("RewardedVideoAdShowFailedEvent 3"));
}

TEST_F(RewardTest, TakingTheOfferAfterTheVideoWentAwayStillGivesTheBonusLevel) {
    InstallScriptedAds();
    store->values = {{"SAVELEVEL", 7}, {"SAVEBONUSLEVEL", 1}};
    BootTest();
    SetVideoAvailable(true);
    WinCurrent();
    GoOn();
    ASSERT_TRUE(Shown(mm->bonusLevelPanel));
    SetVideoAvailable(false);
    Click("bonusLevelPanel/Card/Accept");
    EXPECT_TRUE(ads->shows.empty());
    EXPECT_EQ(Cur()->Parent(), mm->bonusLevels);
    EXPECT_TRUE(Cur()->ActiveSelf());
    EXPECT_FALSE(mm->isBonusNow);
}

TEST_F(RewardTest, EveryAdEventWritesItsLogLine) {
    InstallScriptedAds();
    BootTest();
    SetVideoAvailable(true);
    mm->GetIQ50();  // the scripted show reports opened and started
    ads->onClicked("Extra_Bonus_IQ");
    ads->onEnded();
    ads->Pay();
    ads->Close();
    Step();
    for (const char* line : {"ShowRewarded", "RewardedVideoAdOpenedEvent", "RewardedVideoAdStartedEvent",
                             "RewardedVideoAdClickedEvent Extra_Bonus_IQ", "RewardedVideoAdEndedEvent",
                             "RewardedVideoAdRewardedEvent Extra_Bonus_IQ", "RewardedVideoAdClosedEvent",
                             "OnReadyEvent"})
        EXPECT_TRUE(Logged(line)) << line;
}

}  // namespace
