/*
 * Plays tweens on scene objects through the fixture's frames and checks where the values stand at
 * chosen times. Each test starts its tweens, steps the world past the moments of interest, then
 * compares the values with counters or times that the callbacks recorded. Those callbacks hold
 * references to the test's locals, so the locals must outlive every step that can run one.
 */
#include <gtest/gtest.h>

#include "engine/Tween.h"
#include "support/SceneFixture.h"

using namespace engine;

class TweenTest : public SceneFixture {};

TEST_F(TweenTest, EasesToAnAbsoluteTargetAndTakesItsStartValueAfterTheDelay) {
    GameObject* o = world.Create("o");
    o->SetPosition({0, 0, 0});
    int completed = 0, killed = 0;
    TweenPosition(o, {2, 0, 0}, 1.f).SetDelay(0.5f).OnComplete([&] { ++completed; }).OnKill([&] { ++killed; });
    StepSeconds(0.25f);
    o->SetPosition({1, 0, 0});  // moved during the delay: the tween starts from here
    StepSeconds(0.25f);
    Step();  // the frame at 0.5 s takes the start value
    EXPECT_EQ(o->Position().x, 1.f);
    StepSeconds(0.5f);
    // Half-way in time with ease-out quad: 1 + (2 - 1) * 0.75.
    EXPECT_NEAR(o->Position().x, 1.75f, 0.03f);
    // A delay of 0.5 s plus a duration of 1 s ends the tween at 1.5 s; with the single Step above,
    // this check falls one frame after that.
    StepSeconds(0.5f);
    EXPECT_EQ(o->Position(), Vector3(2, 0, 0));
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(killed, 1) << "the kill step runs after completion too";
}

TEST_F(TweenTest, KillingAllTweensOfAnObjectRunsNoCompletionButRunsKillSteps) {
    GameObject* o = world.Create("o");
    int completed = 0, killed = 0;
    TweenLocalScale(o, {2, 2, 2}, 1.f).OnComplete([&] { ++completed; }).OnKill([&] { ++killed; });
    TweenPosition(o, {5, 0, 0}, 1.f).OnComplete([&] { ++completed; });
    StepSeconds(0.5f);
    const Vector3 mid = o->LocalScale();
    // Both tweens count here, yet killed ends at 1 because only the scale tween was given a kill
    // step.
    EXPECT_EQ(KillTweens(o), 2);
    StepSeconds(1.f);
    EXPECT_EQ(o->LocalScale(), mid);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(killed, 1);
}

TEST_F(TweenTest, CompletionChainsRunBackToBackAndTweensDieWithTheirObject) {
    GameObject* o = world.Create("o");
    std::vector<float> completedAt;
    std::function<void()> leg = [&] {
        completedAt.push_back(world.time());
        // The first two calls find sizes 1 and 2 and start legs to x = 1 and x = 2; the third
        // finds 3 and ends the chain.
        if (completedAt.size() < 3) TweenPosition(o, {static_cast<float>(completedAt.size()), 0, 0}, 0.5f).OnComplete(leg);
    };
    TweenPosition(o, {0, 1, 0}, 0.5f).OnComplete(leg);
    StepSeconds(2.f);
    ASSERT_EQ(completedAt.size(), 3u);
    // The tolerance is far below a frame of 1/60 s, so a leg that began one frame late would fail:
    // the second would end near 1.017.
    EXPECT_NEAR(completedAt[0], 0.5f, 1e-4);
    EXPECT_NEAR(completedAt[1], 1.0f, 1e-4);
    EXPECT_NEAR(completedAt[2], 1.5f, 1e-4);

    GameObject* gone = world.Create("gone");
    bool done = false;
    TweenLocalScale(gone, {3, 3, 3}, 0.5f).OnComplete([&] { done = true; });
    world.Destroy(gone);
    // Twice the tween's length, so one that outlived its object would have completed by now.
    StepSeconds(1.f);
    EXPECT_FALSE(done);
    EXPECT_EQ(world.tweens.RunningCount(), 0u);
}

TEST_F(TweenTest, FloatFillAndAlphaTweens) {
    GameObject* ui = MakeUiImage("img", {100, 100}, {50, 50});
    auto* img = ui->GetComponent<Image>();
    auto* group = ui->AddComponent<CanvasGroup>();
    float value = 10;
    TweenFloat(&value, nullptr, [&] { return value; }, [&](float v) { value = v; }, 20, 0.2f);
    TweenFill(img, 0.25f, 0.2f);
    TweenAlpha(img, 0.f, 0.2f);
    TweenAlpha(group, 0.5f, 0.2f);
    // This outlasts the 0.2 s tweens, and the float checks are exact, so the last update must land
    // on the target itself.
    StepSeconds(0.25f);
    EXPECT_EQ(value, 20);
    EXPECT_EQ(img->fillAmount, 0.25f);
    EXPECT_EQ(img->color.a, 0.f);
    EXPECT_EQ(group->alpha, 0.5f);
}
