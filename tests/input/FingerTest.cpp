#include <gtest/gtest.h>

#include "engine/UI.h"
#include "input/CanvasFingerGo.h"
#include "input/FingerGo.h"
#include "support/SceneFixture.h"

using namespace engine;

namespace {
class FingerTest : public SceneFixture {
protected:
    FingerTest() {
        fingerObj = world.Create("finger");
        finger = fingerObj->AddComponent<FingerGo>();
        canvasFingerObj = world.Create("canvasFinger", canvasObj);
        canvasFingerObj->AddComponent<RectTransform>();
        canvasFinger = canvasFingerObj->AddComponent<CanvasFingerGo>();
    }
    static void ExpectNear(Vector3 a, Vector3 b) {
        EXPECT_NEAR(a.x, b.x, 1e-4);
        EXPECT_NEAR(a.y, b.y, 1e-4);
        EXPECT_NEAR(a.z, b.z, 1e-4);
    }
    GameObject *fingerObj, *canvasFingerObj;
    FingerGo* finger;
    CanvasFingerGo* canvasFinger;
};
}  // namespace

TEST_F(FingerTest, FirstInstanceIsTheSingleton) {
    EXPECT_EQ(FingerGo::_instance, finger);
    EXPECT_EQ(CanvasFingerGo::_instance, canvasFinger);
    world.Create("second")->AddComponent<FingerGo>();
    EXPECT_EQ(FingerGo::_instance, finger);
}

TEST_F(FingerTest, WorldPointerGlidesBetweenOffsetPointsEvery1_7Seconds) {
    finger->SetPoint({0, 0, 0}, {2, 0, 0});
    ExpectNear(fingerObj->Position(), {1.1f, -0.38f, 0});
    StepSeconds(0.85f);
    Step();
    ExpectNear(fingerObj->Position(), {1.9f, -0.38f, 0});
    StepSeconds(0.85f);
    ExpectNear(fingerObj->Position(), {1.1f, -0.38f, 0});
}

// The start is 40 canvas units right and below the first point whatever the screen's size: in
// pixels that is 40 times the canvas scale.
TEST_F(FingerTest, CanvasPointerStartsOffsetInCanvasUnitsAndEndsOnTheSecondPoint) {
    struct Case {
        int width, height;
        float pixelsPer40;
    };
    for (const Case c : {Case{1080, 1920, 40}, Case{540, 960, 20}, Case{1620, 2880, 60}, Case{720, 1920, 26.6667f}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        world.screenWidth = c.width;
        world.screenHeight = c.height;
        Step();
        canvasFinger->SetPoint({100, 200, 0}, {300, 0, 0});
        ExpectNear(canvasFingerObj->Position(), {100 + c.pixelsPer40, 200 - c.pixelsPer40, 0});
        StepSeconds(0.85f);
        Step();
        ExpectNear(canvasFingerObj->Position(), {300, 0, 0});
        canvasFinger->Kill();
    }
}

TEST_F(FingerTest, DeactivatingStopsWhereItIsAndKeepsF) {
    finger->f = 2;
    finger->SetPoint({0, 0, 0}, {2, 0, 0});
    StepSeconds(0.4f);
    fingerObj->SetActive(false);
    const Vector3 at = fingerObj->Position();
    EXPECT_TRUE(finger->stop);
    fingerObj->SetActive(true);
    StepSeconds(1.f);
    EXPECT_EQ(fingerObj->Position(), at) << "resting until a new call";
    EXPECT_EQ(finger->f, 2);
}

TEST_F(FingerTest, TapPulsesAndKeepsPulsingWhileGliding) {
    finger->scB = {0.9f, 0.9f, 0.9f};  // a caller's override is used by the pulse
    finger->SetPointTap({1, 1, 0});
    EXPECT_EQ(fingerObj->Position(), Vector3(1, 1, 0));
    StepSeconds(0.5f);
    Step();
    ExpectNear(fingerObj->LocalScale(), {0.9f, 0.9f, 0.9f});
    finger->SetPointTapTo({3, 1, 0});
    StepSeconds(0.5f);  // the pulse is back at its small scale in the frame at 1.0 s
    ExpectNear(fingerObj->LocalScale(), {0.4f, 0.4f, 0.4f});
    Step();  // the glide, started a frame after 0.5 s, arrives a frame later
    ExpectNear(fingerObj->Position(), {3, 1, 0});
    StepSeconds(0.5f - kDt);
    ExpectNear(fingerObj->LocalScale(), {0.9f, 0.9f, 0.9f});
    fingerObj->SetActive(false);
    fingerObj->SetActive(true);
    EXPECT_EQ(finger->scB, Vector3(0.7f, 0.7f, 0.7f)) << "activation resets the pulse scales";
}
