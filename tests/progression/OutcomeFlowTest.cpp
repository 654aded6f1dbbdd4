// The win, fail, restart and next-level flow, through the real scene with test levels.
#include <cstdio>
#include <fstream>

#include "ProgressionFixture.h"
#include "progression/StarCount.h"
#include "progression/Status.h"

namespace {

using engine::Vector3;

// Each test sets stored values, boots the scene with test levels, wins or fails the current level
// through its own component, then steps frames and compares screens, counters, the store and SDK
// events with game time. Stored values and the scripted ad service go in before the boot, while
// video availability is reported after it. Delays are measured from t0, read just before the
// outcome. Time tolerances are given in frames, because a change can only be seen at a frame
// boundary. Leaving a screen takes two steps: the click tells the SDK, and the next frame carries
// on.
constexpr float kFrame = 1.f / 60.f;
// The win plays children 0 and 1 at once; child 2 plays only when the win brings a promotion. The
// result is used without a null check, so child i must exist and hold a particle system.
engine::ParticleSystem* Fier(MainManager* mm, int i) {
    return mm->fier->GetChild(i)->GetComponent<engine::ParticleSystem>();
}

class OutcomeFlowTest : public ProgressionFixture {};

TEST_F(OutcomeFlowTest, FirstRunStartsLevelOneAndTellsTheSdk) {
    BootTest();
    EXPECT_EQ(LabelText(), "LEVEL 1");
    EXPECT_EQ(Cur(), mm->levels->GetChild(0));
    EXPECT_TRUE(Cur()->ActiveSelf());
    EXPECT_EQ(Line(0)->rec.enabledWith, std::vector<int>{0});  // saw the counter before the increase
    EXPECT_EQ(mm->levelNumer, 1);
    const auto events = SdkEvents();
    EXPECT_EQ(std::count(events.begin(), events.end(), "LevelStarted 1"), 1);
    EXPECT_TRUE(services().publishing.IsInitialized());
    // front() on an empty vector is undefined, so the test has to stop here instead of carrying on
    // as EXPECT would.
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front(), "Initialize") << "the SDK is initialised before it hears of a level";
    for (int i = 1; i < mm->levels->ChildCount(); ++i) EXPECT_FALSE(mm->levels->GetChild(i)->ActiveSelf());
}

TEST_F(OutcomeFlowTest, WinTimelineOfALevelThatDoesNotReachAHundred) {
    BootTest();
    const double t0 = world().timeExact();
    WinCurrent();
    // At once: counters, stars, the two win bursts; nothing of the win screen yet.
    EXPECT_EQ(Stored("SAVELEVEL"), 1);
    EXPECT_EQ(Stored("SAVEBONUSLEVEL"), 0);
    // Only the presence of the key is checked, not its value.
    EXPECT_TRUE(HasStored("SAVEVALENTINE"));
    EXPECT_EQ(Stored("STARS"), 10);
    EXPECT_EQ(StarCount::_instance->stars, 10);
    EXPECT_EQ(Fier(mm, 0)->playCount, 1);
    EXPECT_EQ(Fier(mm, 1)->playCount, 1);
    EXPECT_EQ(Fier(mm, 2)->playCount, 0);
    // Stops about 0.967 s after the win, two frames short of the 1 s delay, so that frame rounding
    // cannot bring the screen in early.
    StepSeconds(1.f - 2 * kFrame);
    EXPECT_FALSE(Shown(mm->status));
    EXPECT_FALSE(Shown(mm->greenWin));

    StepUntil([&] { return Shown(mm->greenWin); });
    EXPECT_NEAR(world().timeExact() - t0, 1.0, 1.5 * kFrame);
    EXPECT_TRUE(Shown(mm->status));
    EXPECT_TRUE(Shown(mm->darkPanel));
    EXPECT_EQ(TextOf(mm->status->Find("StatusTitle")), "Baby");
    EXPECT_EQ(Stored("perCurStatus"), 10);

    // The comparison is exact, so the growth has to land on 5 itself, not merely near it. It takes
    // 0.4 s from the moment the picture shows.
    StepUntil([&] { return mm->greenWin->LocalScale() == Vector3(5, 5, 1); });
    EXPECT_NEAR(world().timeExact() - t0, 1.4, 1.5 * kFrame);

    // The returned seconds count from this call, not from the win, so they are dropped and t0
    // stays the base for the next check.
    SecondsUntil([&] { return Shown(mm->nextButton); });
    EXPECT_NEAR(world().timeExact() - t0, 1.7, 2.5 * kFrame);
    EXPECT_FALSE(Shown(mm->adNextButton));
    EXPECT_FALSE(Shown(mm->adNextButton2));
    // The pop: 1.1 at 0.2 s, back to 1 at 0.3 s.
    StepUntil([&] { return mm->nextButton->LocalScale().x >= 1.1f - 1e-4f; });
    EXPECT_NEAR(world().timeExact() - t0, 1.9, 2.5 * kFrame);
    // The peak is at 0.2 s of the pop, so this ends near 0.35 s, past the 0.3 s at which the scale
    // is back to 1.
    StepSeconds(0.15f);
    EXPECT_FLOAT_EQ(mm->nextButton->LocalScale().x, 1.f);
    EXPECT_EQ(TextOf(mm->status->Find("StatusBar/StatusPercent")), "10%");
    // No video control, so no "No, thanks" ever.
    StepSeconds(2.f);
    EXPECT_FALSE(Shown(mm->noThanksAd));
}

TEST_F(OutcomeFlowTest, ReachingAHundredDelaysTheNextControlAndPromotes) {
    // A win adds 10, so 95 would become 105. The stored percent then restarts at 0, without
    // carrying the 5 over, and numStatus goes up by one.
    store->values["perCurStatus"] = 95;
    BootTest();
    const double t0 = world().timeExact();
    WinCurrent();
    SecondsUntil([&] { return Shown(mm->nextButton); });
    // A promotion holds the control back by 0.6 s: 2.3 s instead of the usual 1.7 s.
    EXPECT_NEAR(world().timeExact() - t0, 2.3, 2.5 * kFrame);
    EXPECT_TRUE(Status::morethan100);
    EXPECT_EQ(Stored("numStatus"), 1);
    EXPECT_EQ(Stored("perCurStatus"), 0);
    EXPECT_EQ(Fier(mm, 2)->playCount, 1);
}

// Which next control a win offers: (level number played, taken through a video, video now, control).
struct NextChoice {
    // Passed to BootTest as the start level; when the bonus is taken, the number actually won is
    // one higher.
    int level;
    bool bonusThroughVideo;
    bool video;
    const char* control;
    bool noThanks;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// NextChoice.
void PrintTo(const NextChoice& c, std::ostream* os) {
    *os << "level " << c.level << (c.bonusThroughVideo ? " +bonus by video" : "") << (c.video ? " video" : " no video")
        << " -> " << c.control;
}

// The fixture already brings the GoogleTest base class, so only the parameter interface is added;
// TestWithParam would bring a second one.
class NextControlChoice : public ProgressionFixture, public ::testing::WithParamInterface<NextChoice> {};

TEST_P(NextControlChoice, FollowsLevelNumberVideoAndBonus) {
    const NextChoice c = GetParam();
    InstallScriptedAds();
    BootTest(12, {"ShadowLevelManager"}, c.level);
    SetVideoAvailable(c.video);
    if (c.bonusThroughVideo) {
        // GetBonusLevel is called directly here, so the level being left is switched off by hand
        // first. WinCurrent then acts on the bonus level.
        mm->curLevelObj->SetActive(false);
        mm->GetBonusLevel(true);
    }
    ASSERT_EQ(mm->GetFullNumer(), c.level + (c.bonusThroughVideo ? 1 : 0));
    const double t0 = world().timeExact();
    WinCurrent();
    engine::GameObject* control = WaitForNextControl();
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->name, c.control);
    // The result is ignored because some cases expect no such control. The control above comes at
    // about 1.7 s, so 3 s more reaches well past the 3.2 s at which "No, thanks" is due.
    StepUntil([&] { return Shown(mm->noThanksAd); }, 3.f);
    if (c.noThanks) EXPECT_NEAR(world().timeExact() - t0, 3.2, 2.5 * kFrame);
    else EXPECT_FALSE(Shown(mm->noThanksAd));
}

// Level 7 is won twice with a video ready: reached plainly it offers nextButton, reached as 6 plus
// a bonus by video it offers adNextButton2. The last case shows that a bonus taken by video is not
// enough when no video is ready at the win.
INSTANTIATE_TEST_SUITE_P(Cases, NextControlChoice,
                         ::testing::Values(NextChoice{6, false, true, "adNextButton", true},
                                           NextChoice{7, false, true, "nextButton", false},
                                           NextChoice{6, false, false, "nextButton", false},
                                           NextChoice{3, false, true, "adNextButton", true},
                                           NextChoice{6, true, true, "adNextButton2", true},  // level 7
                                           NextChoice{9, true, false, "nextButton", false}));

TEST_F(OutcomeFlowTest, NextWaitsForTheSdkThenChoosesTheFollowingLevel) {
    BootTest();
    WinCurrent();
    ASSERT_NE(WaitForNextControl(), nullptr);
    // Lets the 0.3 s pop of the control finish before the click.
    StepSeconds(0.4f);
    const int taps = services().haptics.lightImpacts;
    Click(mm->nextButton);  // the click's frame: the SDK is told, the screen stays
    EXPECT_EQ(LastSdkEvent(), "LevelCompleted 1");
    EXPECT_TRUE(Shown(mm->greenWin));
    EXPECT_TRUE(mm->levels->GetChild(0)->ActiveSelf());
    Step();  // the continuation
    EXPECT_FALSE(mm->levels->GetChild(0)->ActiveSelf());
    EXPECT_TRUE(mm->levels->GetChild(1)->ActiveSelf());
    EXPECT_EQ(LabelText(), "LEVEL 2");
    EXPECT_EQ(LastSdkEvent(), "LevelStarted 2");
    EXPECT_EQ(services().haptics.lightImpacts, taps + 1);
    for (auto* o : {mm->status, mm->greenWin, mm->nextButton, mm->darkPanel, mm->hintButton})
        EXPECT_FALSE(Shown(o)) << o->name;
    // Back at its starting size, the picture can grow to 5 again on the next win.
    EXPECT_EQ(mm->greenWin->LocalScale(), Vector3(1, 1, 1));
}

TEST_F(OutcomeFlowTest, FailShowsTheFailScreenAndRestartsInPlaceAfterTheSdk) {
    BootTest();
    WinCurrent();
    GoOn();  // level 2 now, level 1 stored
    ASSERT_EQ(LabelText(), "LEVEL 2");
    // A copy of the whole store, so that a write to any key by the fail or the restart shows up in
    // the comparisons below.
    const auto storedBefore = store->values;
    const double t0 = world().timeExact();
    FailCurrent();
    EXPECT_EQ(Line(1)->rec.changeColors, 1);  // at once
    EXPECT_EQ(store->values, storedBefore);
    StepUntil([&] { return Shown(mm->redFail); });
    EXPECT_NEAR(world().timeExact() - t0, 1.0, 1.5 * kFrame);
    EXPECT_TRUE(Shown(mm->darkPanel));
    EXPECT_TRUE(Shown(mm->status));
    EXPECT_EQ(TextOf(mm->status->Find("StatusBar/StatusPercent")), "10%");  // the stored status, unchanged
    EXPECT_FALSE(Shown(mm->restartButton));
    StepUntil([&] { return Shown(mm->restartButton); });
    EXPECT_NEAR(world().timeExact() - t0, 1.4, 1.5 * kFrame);
    EXPECT_EQ(mm->redFail->LocalScale(), Vector3(5, 5, 1));

    const int taps = services().haptics.lightImpacts;
    StepSeconds(0.1f);
    Click(mm->restartButton);
    EXPECT_EQ(LastSdkEvent(), "LevelFailed 2");
    EXPECT_TRUE(Shown(mm->redFail));  // waits for the continuation
    EXPECT_EQ(Line(1)->rec.restarts, 0);
    Step();
    EXPECT_EQ(Line(1)->rec.restarts, 1);
    EXPECT_TRUE(Cur()->ActiveSelf());
    EXPECT_EQ(Cur(), mm->levels->GetChild(1));
    for (auto* o : {mm->status, mm->redFail, mm->restartButton, mm->darkPanel}) EXPECT_FALSE(Shown(o)) << o->name;
    EXPECT_EQ(mm->redFail->LocalScale(), Vector3(1, 1, 1));
    EXPECT_EQ(services().haptics.lightImpacts, taps + 1);
    EXPECT_EQ(LabelText(), "LEVEL 2");
    EXPECT_EQ(mm->levelNumer, 2);
    EXPECT_EQ(store->values, storedBefore);
    EXPECT_EQ(Line(1)->rec.enabledWith.size(), 1u);  // restarted, not re-enabled
}

TEST_F(OutcomeFlowTest, AFailedLevelWithoutARestartOnlyClearsTheFailScreen) {
    GameSceneOptions o = TestLevelOptions(6, {});
    // The original function is copied out before the member is replaced. Calling o.addLevels from
    // inside the new lambda would make it call itself without end.
    auto add = o.addLevels;
    o.addLevels = [add](SceneContext& ctx) {
        add(ctx);
        // A level kind that can fail but has no restart of its own.
        struct FailOnly : engine::ComponentT<FailOnly> {
            const char* TypeName() const override { return "MemoLevelManager"; }
            bool UsesUpdate() const override { return false; }
        };
        ctx.world.Create("FailOnly", ctx.main->bonusLevels)->AddComponent<FailOnly>();
    };
    store->values["SAVELEVEL"] = 4;  // the next level is bonus level 5
    Boot(o);
    ASSERT_EQ(Cur()->name, "FailOnly");
    // Called on the manager because FailCurrent expects one of the two test level components, and
    // this level has neither.
    mm->Fail();
    ASSERT_TRUE(StepUntil([&] { return Shown(mm->restartButton); }));
    Click(mm->restartButton);
    Step();
    EXPECT_FALSE(Shown(mm->redFail));
    EXPECT_FALSE(Shown(mm->darkPanel));
    EXPECT_TRUE(Cur()->ActiveSelf());
}

TEST_F(OutcomeFlowTest, StarsAreTenForALineLevelAndThirtyForOthers) {
    store->values["STARS"] = 95;
    store->values["SAVELEVEL"] = 4;  // level 5 is the bonus level
    BootTest();
    // Makes sure the 30-star branch is the one tested: 95 + 30 = 125, then the line level adds 10
    // for 135.
    ASSERT_FALSE(CurIsSimple());
    EXPECT_EQ(TextOf(Find("Stars")), "95");
    WinCurrent();
    EXPECT_EQ(StarCount::_instance->stars, 125);
    EXPECT_EQ(Stored("STARS"), 125);
    GoOn();
    EXPECT_EQ(TextOf(Find("Stars")), "125") << "the counter has counted up by the next level";
    ASSERT_TRUE(CurIsSimple());
    WinCurrent();
    EXPECT_EQ(StarCount::_instance->stars, 135);
    EXPECT_EQ(Stored("STARS"), 135);
    // The total and the store change at once, but the label counts up over time and needs these
    // seconds to reach 135.
    StepSeconds(2.f);
    EXPECT_EQ(TextOf(Find("Stars")), "135");
}

TEST_F(OutcomeFlowTest, HapticsFollowTheStoredSwitch) {
    // -1 stands for no stored key, which must leave haptics on, just as 1 does; only a stored 0
    // turns them off.
    for (int vibro : {-1, 0, 1}) {
        if (vibro >= 0) store->values["Vibro"] = vibro;
        else store->values.erase("Vibro");
        RestartProgram(TestLevelOptions());
        EXPECT_EQ(services().haptics.on, vibro != 0) << vibro;
        const int before = services().haptics.lightImpacts;
        mm->DoHapticLight();
        EXPECT_EQ(services().haptics.lightImpacts - before, vibro != 0 ? 1 : 0);
    }
}

TEST_F(OutcomeFlowTest, SdkEventsAreRecordedAsJsonLinesWithTheFullLevelNumberOnly) {
    const std::string file = ::testing::TempDir() + "publishing-record.jsonl";
    // Lines left by an earlier run would otherwise be able to mix with the ones read back below.
    std::remove(file.c_str());
    // Set before the boot, since Initialize and the first LevelStarted are sent during it.
    services().publishing.recordFile = file;
    // Five plain levels and one bonus level are done, 6 in all, so the full number of the next is
    // 7; neither separate counter may appear in the events.
    store->values = {{"SAVELEVEL", 5}, {"SAVEBONUSLEVEL", 1}};  // level 7 next
    BootTest();
    WinCurrent();
    GoOn();
    FailCurrent();
    ASSERT_TRUE(StepUntil([&] { return Shown(mm->restartButton); }));
    Click(mm->restartButton);
    Step();
    // Read while the program is still running, so each event must have reached the file by now,
    // not only at shutdown.
    std::ifstream in(file);
    std::vector<std::string> got;
    for (std::string line; std::getline(in, line);) {
        const auto j = nlohmann::json::parse(line);
        if (j["event"] == "Initialize") continue;
        EXPECT_EQ(j["data"].size(), 1u) << line;  // the level number and nothing else
        got.push_back(j["event"].get<std::string>() + " " + std::to_string(j["data"]["level"].get<int>()));
    }
    // Order matters too. The fail is reported only when restart is pressed, and restarting in
    // place sends no second "LevelStarted 8".
    EXPECT_EQ(got, (std::vector<std::string>{"LevelStarted 7", "LevelCompleted 7", "LevelStarted 8", "LevelFailed 8"}));
    std::remove(file.c_str());
}

}  // namespace
