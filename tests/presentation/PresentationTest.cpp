/*
 * Tests the components that size the camera, scale objects and take screenshots. Most expected
 * values follow from a short formula, and the scaling tests give their objects unequal sides to
 * show which side is used. Components are either called directly or driven by stepping the scene's
 * world.
 */
#include <gtest/gtest.h>

#include "presentation/CameraSize.h"
#include "presentation/CameraSizeToHeight.h"
#include "presentation/ScaleAtStart.h"
#include "presentation/ScalePingPong.h"
#include "presentation/ScreenShotMaker.h"
#include "support/SceneFixture.h"

using namespace engine;

class PresentationTest : public SceneFixture {};

TEST_F(PresentationTest, CameraSizeDividesTheWidthByTheRootOfTheAspect) {
    struct C { float aspect, size; };
    // The size is GameWidth / sqrt(aspect): 3 / 0.75 = 4, 3 / (2/3) = 4.5 and 3 / 1 = 3.
    for (C c : {C{9.f / 16, 4}, C{4.f / 9, 4.5f}, C{1, 3}}) {
        camera->fixedAspect = c.aspect;
        auto* cs = world.Create("fit")->AddComponent<CameraSize>();
        cs->GameWidth = 3;
        cs->GameHeight = 6;
        cs->SetCameraSize();
        EXPECT_NEAR(camera->orthographicSize, c.size, 1e-5) << c.aspect;
        EXPECT_FLOAT_EQ(cs->ScreenHeight, 3 / c.aspect);
        EXPECT_FLOAT_EQ(cs->ScreenAspect, c.aspect);
        EXPECT_FLOAT_EQ(cs->GameAspect, 0.5f);
    }
}

TEST_F(PresentationTest, CameraSizeToHeightOnceAndOnlyWhenAsked) {
    auto* fit = cameraObj->AddComponent<CameraSizeToHeight>();
    fit->spriteHeight = 1920;
    fit->calculateSize = true;
    fit->CalculateSize();
    // 1920 / 200 = 9.6.
    EXPECT_FLOAT_EQ(camera->orthographicSize, 9.6f);
    // A size the component would not produce itself, so a second computation would show.
    camera->orthographicSize = 2;
    fit->CalculateSize();
    EXPECT_FLOAT_EQ(camera->orthographicSize, 2) << "computed at most once";
}

TEST_F(PresentationTest, ScaleAtStartGrowsInFromItsOwnWidth) {
    world.BeginBuild();
    GameObject* o = world.Create("panel");
    o->SetLocalScale({2, 3, 1});
    o->AddComponent<ScaleAtStart>();
    world.EndBuild();
    // The factors 0.7, 1.1 and 1 apply to the width of 2, giving 1.4, 2.2 and 2. The height of 3
    // is dropped: all three axes end up equal.
    EXPECT_EQ(o->LocalScale(), Vector3(1.4f, 1.4f, 1.4f));
    StepSeconds(0.5f);
    Step();
    EXPECT_NEAR(o->LocalScale().x, 2.2f, 1e-4);
    StepSeconds(0.5f);
    EXPECT_EQ(o->LocalScale(), Vector3(2, 2, 2));
}

TEST_F(PresentationTest, ScalePingPongIsATriangleWave) {
    // The factor climbs from 0.9 to 1.0 in 0.4 s and falls back in the next 0.4 s, a slope of 0.25
    // per second. The second argument shifts the time: 0.9 + 0.25 * 0.2 = 0.95.
    EXPECT_NEAR(ScalePingPong::Factor(0, 0.2f), 0.95f, 1e-5);
    EXPECT_NEAR(ScalePingPong::Factor(0.01f, 0.2f), 0.9525f, 1e-4) << "growing";
    EXPECT_NEAR(ScalePingPong::Factor(0, 0), 0.9f, 1e-5);
    EXPECT_NEAR(ScalePingPong::Factor(0.4f, 0), 1.0f, 1e-5);
    EXPECT_NEAR(ScalePingPong::Factor(0.8f, 0), 0.9f, 1e-5);
    EXPECT_NEAR(ScalePingPong::Factor(-0.4f, 0), 1.0f, 1e-5) << "negative times wrap too";
    GameObject* o = world.Create("o");
    o->SetLocalScale({2, 5, 1});
    o->AddComponent<ScalePingPong>()->x = 0.2f;
    Step();
    // 2 * 0.95: the height also follows the original width, not its own 5.
    EXPECT_NEAR(o->LocalScale().y, 1.9f, 1e-4);
}

TEST_F(PresentationTest, ScreenshotKeyNumbersFilesFromOne) {
    world.Create("shots")->AddComponent<ScreenShotMaker>();
    for (int i = 0; i < 3; ++i) {
        input.Key("s");
        Step();
    }
    Step();
    EXPECT_EQ(world.platform().screenshotsRequested, 3);
    EXPECT_EQ(world.platform().lastScreenshot, "Screenshot3.png");
    EXPECT_EQ(world.log.Count("ScreenShotDone"), 3);
}
