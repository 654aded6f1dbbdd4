// One press, one operation: a control whose operation waits for the SDK or the video service
// takes no second press until that has answered, however fast the presses come and on every
// input path (mouse clicks delivered whole in one frame, touches, script taps).
#include <algorithm>
#include <string>
#include <vector>

#include "ProgressionFixture.h"
#include "automation/Script.h"
#include "services/SettingScript.h"
#include "services/VideoScript.h"

namespace {

using engine::GameObject;
using engine::Vector2;

// How the second press follows the first.
enum class Gesture {
    ClickPerFrame,  // press and release in one frame, twice in consecutive frames (a mouse)
    TouchPerFrame,  // the same with a finger (a slow frame on a touch screen)
    TouchTaps,      // finger down and up in their own frames, twice back to back
    ScriptTaps,     // two script taps at the same time: the player runs them one after another
};

enum class Control { Next, NoThanksAd, Restart, AdNext, AdNext2, Hint, BonusOffer, Privacy };
const char* kControlNames[] = {"nextButton", "noThanksAd",       "restartButton", "adNextButton",
                               "adNextButton2", "hintButton", "bonusOfferAccept", "privacyButton"};

class OnePressTest : public ProgressionFixture {
protected:
    int Count(const std::string& event) const {
        const auto e = SdkEvents();
        return static_cast<int>(std::count(e.begin(), e.end(), event));
    }
    int Shows() const { return static_cast<int>(ads->shows.size()); }
    void WaitShown(GameObject* o) {
        ASSERT_TRUE(StepUntil([&] { return Shown(o); })) << o->name << " never came";
        StepSeconds(0.35f);  // its pop ends
    }
    // Brings the control on screen through the flow and returns it.
    GameObject* BringUp(Control c) {
        InstallScriptedAds();
        BootTest(12, {"ShadowLevelManager", "MemoLevelManager"}, c == Control::NoThanksAd || c == Control::AdNext ? 3 : 0);
        SetVideoAvailable(true);
        switch (c) {
            case Control::Next: WinCurrent(); WaitShown(mm->nextButton); return mm->nextButton;
            case Control::NoThanksAd: WinCurrent(); WaitShown(mm->noThanksAd); return mm->noThanksAd;
            case Control::Restart: FailCurrent(); WaitShown(mm->restartButton); return mm->restartButton;
            case Control::AdNext: WinCurrent(); WaitShown(mm->adNextButton); return mm->adNextButton;
            case Control::AdNext2:
                mm->isBonusNow = true;  // as for a level taken through the bonus offer
                WinCurrent();
                WaitShown(mm->adNextButton2);
                return mm->adNextButton2;
            case Control::Hint: mm->hintButton->SetActive(true); return mm->hintButton;
            case Control::BonusOffer:
                mm->curLevelObj->SetActive(false);
                mm->bonusLevelPanel->SetActive(true);
                StepSeconds(1.f);  // its card's grow-in
                return Find("bonusLevelPanel/Card/Accept");
            case Control::Privacy:
                Find("settingsPanel")->SetActive(true);
                StepSeconds(1.f);  // its grow-in
                return Find("settingsPanel/privacyButton");
        }
        return nullptr;
    }
    // How many times the control's operation ran.
    int Operations(Control c) const {
        switch (c) {
            case Control::Next: return Count("LevelCompleted 1");
            case Control::NoThanksAd: return Count("LevelCompleted 3");
            case Control::Restart: return Count("LevelFailed 1");
            case Control::Privacy: return world().platform().urlsOpened;  // a browser page each
            default: return Shows();
        }
    }
    int LevelsStarted() const {
        int n = 0;
        for (const std::string& e : SdkEvents()) n += e.rfind("LevelStarted", 0) == 0;
        return n;
    }

    // Presses the control twice as the gesture says, then lets every answer come.
    void PressTwice(GameObject* control, Gesture g) {
        const Vector2 at = ScreenOf(control);
        switch (g) {
            case Gesture::ClickPerFrame:
            case Gesture::TouchPerFrame:
                input.touchMode = g == Gesture::TouchPerFrame;
                for (int i = 0; i < 2; ++i) {
                    input.Down(at);
                    input.Up(at);
                    Step();
                }
                break;
            case Gesture::TouchTaps:
                input.touchMode = true;
                for (int i = 0; i < 2; ++i) Tap(at);
                break;
            case Gesture::ScriptTaps: {
                const int h = world().screenHeight;
                const std::string line = "0 tap " + std::to_string(static_cast<int>(at.x)) + " " +
                                         std::to_string(static_cast<int>(static_cast<float>(h) - at.y)) + "\n";
                std::vector<automation::ScriptCommand> commands;
                std::string error;
                ASSERT_TRUE(automation::ParseScript(line + line, commands, error)) << error;
                for (auto& c : commands) c.time = world().timeExact();
                automation::ScriptPlayer player;
                player.Add(commands);
                while (!player.Idle()) {
                    player.Feed(world().timeExact(), input, h);
                    Step();
                }
                break;
            }
        }
        StepSeconds(0.5f);
    }
};

class OnePress : public OnePressTest, public ::testing::WithParamInterface<std::tuple<Control, Gesture>> {};

TEST_P(OnePress, TwoQuickPressesRunTheOperationOnce) {
    const auto& [c, gesture] = GetParam();
    GameObject* control = BringUp(c);
    ASSERT_TRUE(Shown(control));
    const int started = LevelsStarted();
    PressTwice(control, gesture);
    EXPECT_EQ(Operations(c), 1);
    EXPECT_LE(LevelsStarted() - started, 1) << "one continuation starts one level, not two";
}

std::string CaseName(const ::testing::TestParamInfo<std::tuple<Control, Gesture>>& info) {
    static const char* gestures[] = {"ClickPerFrame", "TouchPerFrame", "TouchTaps", "ScriptTaps"};
    return std::string(kControlNames[static_cast<int>(std::get<0>(info.param))]) + "_" +
           gestures[static_cast<int>(std::get<1>(info.param))];
}

INSTANTIATE_TEST_SUITE_P(ControlsAndGestures, OnePress,
                         ::testing::Combine(::testing::Values(Control::Next, Control::NoThanksAd, Control::Restart,
                                                              Control::AdNext, Control::AdNext2, Control::Hint,
                                                              Control::BonusOffer, Control::Privacy),
                                            ::testing::Values(Gesture::ClickPerFrame, Gesture::TouchPerFrame, Gesture::TouchTaps,
                                                              Gesture::ScriptTaps)),
                         CaseName);

// Once the answer has come the controls work again: the next win's NEXT, the next fail's
// restart, the next video.
TEST_F(OnePressTest, ControlsTakePressesAgainOnceTheirOperationHasRun) {
    InstallScriptedAds();
    BootTest();
    SetVideoAvailable(true);

    mm->hintButton->SetActive(true);
    PressTwice(mm->hintButton, Gesture::ClickPerFrame);
    EXPECT_EQ(Shows(), 1);
    ads->Pay();
    ads->Close();
    Step();
    Click(mm->hintButton);
    EXPECT_EQ(Shows(), 2) << "a watched video frees the video controls";
    ads->Close();  // closed without pay: a late paid event may still come
    StepSeconds(VideoScript::kLatePayWait / 2);
    Click(mm->hintButton);
    EXPECT_EQ(Shows(), 2);
    StepSeconds(VideoScript::kLatePayWait);
    Click(mm->hintButton);
    EXPECT_EQ(Shows(), 3) << "an unpaid video frees them once a late pay can no longer come";
    ads->failCode = 509;
    ads->Close();
    StepSeconds(VideoScript::kLatePayWait * 1.5f);
    Click(mm->hintButton);
    Click(mm->hintButton);
    EXPECT_EQ(Shows(), 5) << "a video that fails to show leaves nothing pending";
    mm->hintButton->SetActive(false);

    WinCurrent();
    WaitShown(mm->nextButton);
    PressTwice(mm->nextButton, Gesture::ClickPerFrame);
    EXPECT_EQ(LastSdkEvent(), "LevelStarted 2");
    FailCurrent();
    WaitShown(mm->restartButton);
    PressTwice(mm->restartButton, Gesture::ClickPerFrame);
    EXPECT_EQ(Line(1)->rec.restarts, 1);
    FailCurrent();
    WaitShown(mm->restartButton);
    Click(mm->restartButton);
    StepSeconds(0.2f);
    EXPECT_EQ(Line(1)->rec.restarts, 2);
    WinCurrent();
    WaitShown(mm->nextButton);
    Click(mm->nextButton);
    StepSeconds(0.2f);
    EXPECT_EQ(Count("LevelCompleted 2"), 1);
    EXPECT_TRUE(Shown(mm->ratingPanel)) << "what follows the second level";
}

// A page link rests after a press, then opens its page again.
TEST_F(OnePressTest, ThePrivacyLinkOpensAgainAfterItsRest) {
    GameObject* link = BringUp(Control::Privacy);
    const int before = world().platform().urlsOpened;
    Click(link);
    StepSeconds(static_cast<float>(SettingScript::kLinkRest) / 2);
    Click(link);
    EXPECT_EQ(world().platform().urlsOpened - before, 1);
    StepSeconds(static_cast<float>(SettingScript::kLinkRest) / 2 + 0.1f);
    Click(link);
    EXPECT_EQ(world().platform().urlsOpened - before, 2);
}

}  // namespace
