// A control that leaves the win or fail screen, pressed at once, never cuts short the moment of
// a new IQ title: the screen goes on only once the new title and "New title!" have been shown,
// and then at once, taking the title's confetti with the screen it leaves; without a promotion
// the press acts in its own frame as before.
#include <algorithm>
#include <string>

#include "ProgressionFixture.h"
#include "services/VideoScript.h"

namespace {

using engine::GameObject;

enum class Via { Next, AdNext, Restart };

struct MomentCase {
    const char* name;
    Via press;
    int startLevel;      // 3: the next control comes with an IQ video
    int storedPercent;   // of "Baby" before the outcome
    float pressAfter;    // seconds after the control shows
    bool promotes;
};

void PrintTo(const MomentCase& c, std::ostream* os) { *os << c.name; }

class PromotionMoment : public ProgressionFixture, public ::testing::WithParamInterface<MomentCase> {
protected:
    GameObject* Control(Via p) const {
        return p == Via::Next ? mm->nextButton : p == Via::AdNext ? mm->adNextButton : mm->restartButton;
    }
    // The screen has gone on: the SDK was told, or the video was asked for.
    bool Left(Via p) const {
        const auto e = SdkEvents();
        if (p == Via::AdNext) return !ads->shows.empty();
        const std::string what = p == Via::Next ? "LevelCompleted" : "LevelFailed";
        return std::any_of(e.begin(), e.end(), [&](const std::string& s) { return s.rfind(what, 0) == 0; });
    }
    // The new title is on the panel and "New title!" has popped in to its size.
    bool NewTitleShown() const {
        GameObject* badge = mm->status->Find("NewTitle");
        return TextOf(mm->status->Find("StatusTitle")) == "Newbie" && Shown(badge) &&
               std::fabs(badge->LocalScale().x - 1.f) < 1e-3f;
    }
};

TEST_P(PromotionMoment, AQuickPressWaitsForTheNewTitleAndNoLonger) {
    const MomentCase& c = GetParam();
    InstallScriptedAds();
    store->values["perCurStatus"] = c.storedPercent;
    BootTest(12, {"ShadowLevelManager"}, c.startLevel);
    SetVideoAvailable(true);
    if (c.press == Via::Restart) FailCurrent();
    else WinCurrent();
    GameObject* control = Control(c.press);
    ASSERT_TRUE(StepUntil([&] { return Shown(control); })) << control->name << " never came";
    StepSeconds(c.pressAfter);
    ASSERT_FALSE(NewTitleShown()) << "the case presses before the moment is over";
    Click(control);
    const double pressed = world().timeExact();
    double shownAt = -1;
    ASSERT_TRUE(StepUntil([&] {
        if (shownAt < 0 && NewTitleShown()) shownAt = world().timeExact();
        return Left(c.press);
    }, 3.f)) << "the press was lost";
    if (!c.promotes) {
        EXPECT_LE(world().timeExact() - pressed, 1e-6) << "a press without a promotion acts in its own frame";
        EXPECT_LT(shownAt, 0);
        return;
    }
    EXPECT_TRUE(NewTitleShown()) << "the screen went on before the new title was shown";
    ASSERT_GE(shownAt, 0);
    EXPECT_LE(world().timeExact() - shownAt, 2.5 / 60) << "and then waited longer than the moment";
    auto* titleBurst = mm->fier->GetChild(2)->GetComponent<engine::ParticleSystem>();
    ASSERT_TRUE(titleBurst->IsPlaying()) << "the case goes on while the title's confetti falls";
    // Once: a second press while it waited changes nothing.
    Click(control);
    if (c.press != Via::AdNext) {
        // The title's confetti belongs to the screen being left: it is gone from the next level
        // or the restarted one.
        Step();  // the continuation, if the press's frames did not run it yet
        ASSERT_FALSE(Shown(c.press == Via::Next ? mm->greenWin : mm->redFail)) << "the screen did not go on";
        for (GameObject* o : mm->fier->Children())
            EXPECT_FALSE(o->GetComponent<engine::ParticleSystem>()->IsPlaying()) << o->name << " still falls";
    }
    StepSeconds(0.5f);
    const auto e = SdkEvents();
    if (c.press == Via::AdNext) EXPECT_EQ(ads->shows.size(), 1u);
    else EXPECT_EQ(std::count(e.begin(), e.end(), c.press == Via::Next ? "LevelCompleted 1" : "LevelFailed 1"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PromotionMoment,
    ::testing::Values(MomentCase{"NextTheMomentItShows", Via::Next, 0, 95, 0, true},
                      MomentCase{"NextAsThePictureGrows", Via::Next, 0, 90, 0.05f, true},
                      MomentCase{"IqVideoTheMomentItShows", Via::AdNext, 3, 95, 0, true},
                      // A run that ended at a full bar promotes on the next screen it shows, the fail screen too.
                      MomentCase{"RestartOverAFullBar", Via::Restart, 0, 100, 0, true},
                      MomentCase{"NextWithoutAPromotion", Via::Next, 0, 40, 0, false},
                      MomentCase{"RestartWithoutAPromotion", Via::Restart, 0, 40, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
