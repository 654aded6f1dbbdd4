// The page's pointer events into the engine's input: page ids and touch flags, canvas pixels
// flipped with the height of the frame that takes them, the browser's cancels, and the order of
// pointers, keys and a hidden page kept. The per-frame rules themselves are PointerTracker's.
#include <gtest/gtest.h>

#include "engine/PointerInput.h"

using namespace engine;
using Phase = PointerInput::Phase;

TEST(PointerInputTest, TouchPointersAreFingersFlippedWithTheFramesHeight) {
    PointerInput in;
    InputState s;
    in.Pointer(17, true, Phase::Down, 100, 300);
    in.Pointer(1, false, Phase::Move, 7, 9);  // the mouse: no finger, and not the pointer now
    in.Fill(s, 1000);
    ASSERT_EQ(s.touches.size(), 1u);
    EXPECT_EQ(s.touches[0].fingerId, 0) << "the page's id is not the engine's";
    EXPECT_EQ(s.touches[0].phase, TouchPhase::Began);
    EXPECT_EQ(s.touches[0].position, Vector2(100, 700));
    EXPECT_TRUE(s.buttonDown);
    EXPECT_EQ(s.pointer, Vector2(100, 700));

    // The canvas grew before the next frame: the same canvas pixel is higher up from the bottom.
    in.Pointer(17, true, Phase::Move, 100, 300);
    in.Fill(s, 1600);
    ASSERT_EQ(s.touches.size(), 1u);
    EXPECT_EQ(s.touches[0].position, Vector2(100, 1300));

    in.Pointer(17, true, Phase::Cancel, 100, 300);
    in.Fill(s, 1600);
    ASSERT_EQ(s.touches.size(), 1u);
    EXPECT_EQ(s.touches[0].phase, TouchPhase::Canceled) << "the browser took the finger";
    EXPECT_TRUE(s.buttonUp);
}

TEST(PointerInputTest, MouseAndPenPressAndABrowserCancelReleasesThem) {
    PointerInput in;
    InputState s;
    in.Pointer(1, false, Phase::Down, 300, 100);
    in.Fill(s, 1000);
    EXPECT_TRUE(s.buttonDown && s.buttonHeld);
    EXPECT_TRUE(s.touches.empty());
    EXPECT_EQ(s.pointer, Vector2(300, 900));
    in.Pointer(1, false, Phase::Cancel, 320, 100);
    in.Fill(s, 1000);
    EXPECT_TRUE(s.buttonUp);
    EXPECT_FALSE(s.buttonHeld);
    EXPECT_EQ(s.pointer, Vector2(320, 900));
}

// Keys and a hidden page keep their place among the pointer events: a finger that lands and
// then the page hides is let go, not left held.
TEST(PointerInputTest, KeysAndHidingKeepTheirOrderAmongPointers) {
    PointerInput in;
    InputState s;
    in.Pointer(3, true, Phase::Down, 10, 10);
    in.CancelAll();
    in.Key("escape");
    in.Fill(s, 1000);
    EXPECT_FALSE(s.buttonHeld);
    ASSERT_EQ(s.touches.size(), 1u);
    EXPECT_EQ(s.touches[0].phase, TouchPhase::Canceled);
    EXPECT_TRUE(s.KeyDown("escape"));
    in.Fill(s, 1000);
    EXPECT_TRUE(s.touches.empty());
    EXPECT_TRUE(s.keysDown.empty());
}
