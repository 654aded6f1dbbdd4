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

// Both pointers stand where their fingertip touches, so their glide runs exactly between the
// two points they are given, a full cycle every 1.7 s, whatever the canvas scale.
TEST_F(FingerTest, BothPointersGlideExactlyBetweenTheirTwoPointsEvery1_7Seconds) {
    struct Case {
        const char* pointer;
        int width, height;  // the screen, which sets the canvas scale
        Vector3 from, to;
    };
    for (const Case c : {Case{"world", 1080, 1920, {0, 0, 0}, {2, 0, 0}}, Case{"world", 540, 960, {-1, 2, 0}, {1.5f, -0.5f, 0}},
                         Case{"canvas", 1080, 1920, {100, 200, 0}, {300, 0, 0}},
                         Case{"canvas", 540, 960, {100, 200, 0}, {300, 0, 0}}}) {
        SCOPED_TRACE(std::string(c.pointer) + " " + std::to_string(c.width) + "x" + std::to_string(c.height));
        world.screenWidth = c.width;
        world.screenHeight = c.height;
        Step();
        const bool onCanvas = std::string(c.pointer) == "canvas";
        GameObject* o = onCanvas ? canvasFingerObj : fingerObj;
        if (onCanvas) canvasFinger->SetPoint(c.from, c.to);
        else finger->SetPoint(c.from, c.to);
        ExpectNear(o->Position(), c.from);
        StepSeconds(0.85f);
        Step();
        ExpectNear(o->Position(), c.to);
        StepSeconds(0.85f);
        ExpectNear(o->Position(), c.from);
        if (onCanvas) canvasFinger->Kill();
        else finger->Kill();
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
