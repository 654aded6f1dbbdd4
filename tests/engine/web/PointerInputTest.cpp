/*
 * Feeds raw pointer and key events to a PointerInput and checks the InputState that each Fill
 * makes of them. One Fill stands for one frame: events queued since the last call become touches,
 * button flags and keys. The tests pass the same InputState to Fill again and again, so whatever
 * lasts a single frame must be gone from it after the next call. Finger ids, the primary pointer
 * and held presses carry over from frame to frame inside PointerInput.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/web/PointerInput.h"

using namespace engine;
using Phase = PointerInput::Phase;

namespace {

// Raw y grows downwards and Fill turns it over against this height, so a raw y of 532 comes out as
// 2532 - 532 = 2000.
constexpr int kHeight = 2532;

struct Seen {
    int32_t id;
    TouchPhase phase;
    float x, y;
};

std::vector<Seen> Touches(const InputState& s) {
    std::vector<Seen> out;
    for (const Touch& t : s.touches) out.push_back({t.fingerId, t.phase, t.position.x, t.position.y});
    return out;
}

// Exact float comparison holds here because the tests use whole-number coordinates, which a float
// stores without rounding.
bool operator==(const Seen& a, const Seen& b) {
    return a.id == b.id && a.phase == b.phase && a.x == b.x && a.y == b.y;
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// Seen; otherwise a failure prints raw bytes.
void PrintTo(const Seen& s, std::ostream* os) {
    *os << "{" << s.id << " " << TouchPhaseName(s.phase) << " " << s.x << "," << s.y << "}";
}

}  // namespace

TEST(PointerInputTest, FingersGetEngineIdsPhasesAndPositionsWithYUp) {
    PointerInput in;
    InputState s;
    in.Pointer(17, true, Phase::Down, 100, 2532 - 200);
    in.Fill(s, kHeight);
    EXPECT_EQ(Touches(s), (std::vector<Seen>{{0, TouchPhase::Began, 100, 200}}));
    EXPECT_TRUE(s.buttonDown);
    EXPECT_EQ(s.pointer, Vector2(100, 200));

    in.Pointer(23, true, Phase::Down, 500, 532);
    in.Pointer(17, true, Phase::Move, 110, 2532 - 210);
    in.Fill(s, kHeight);
    EXPECT_EQ(Touches(s), (std::vector<Seen>{{0, TouchPhase::Moved, 110, 210}, {1, TouchPhase::Began, 500, 2000}}));
    EXPECT_FALSE(s.buttonDown) << "a second finger is not a second press";
    EXPECT_EQ(s.pointer, Vector2(110, 210)) << "the first finger stays the primary pointer";

    in.Pointer(17, true, Phase::Up, 110, 2532 - 210);
    in.Fill(s, kHeight);
    EXPECT_EQ(Touches(s), (std::vector<Seen>{{0, TouchPhase::Ended, 110, 210}, {1, TouchPhase::Stationary, 500, 2000}}));
    EXPECT_TRUE(s.buttonUp);
    EXPECT_FALSE(s.buttonHeld);

    // Pointer 17 was reported Ended in the previous frame, which frees id 0 for pointer 31.
    // Pointer 23 keeps id 1 and its place ahead of the newcomer.
    in.Pointer(31, true, Phase::Down, 10, 2522);
    in.Pointer(23, true, Phase::Cancel, 500, 532);
    in.Fill(s, kHeight);
    EXPECT_EQ(Touches(s), (std::vector<Seen>{{1, TouchPhase::Canceled, 500, 2000}, {0, TouchPhase::Began, 10, 10}}))
        << "a lifted finger's number is given again";
    EXPECT_FALSE(s.buttonDown) << "a finger that lands while another is down does not press";
}

TEST(PointerInputTest, AQuickTapShowsBothPhasesAndASecondTapWaitsItsTurn) {
    PointerInput in;
    InputState s;
    // Both taps are queued before the first Fill, so the four events have to be spread over four
    // frames; the fifth shows that nothing is left.
    for (int k = 0; k < 2; ++k) {
        in.Pointer(5 + k, true, Phase::Down, 40, 40);
        in.Pointer(5 + k, true, Phase::Up, 40, 40);
    }
    std::vector<std::vector<TouchPhase>> phases;
    std::vector<std::pair<bool, bool>> buttons;
    for (int frame = 0; frame < 5; ++frame) {
        in.Fill(s, kHeight);
        std::vector<TouchPhase> p;
        for (const Touch& t : s.touches) p.push_back(t.phase);
        phases.push_back(p);
        buttons.push_back({s.buttonDown, s.buttonUp});
    }
    using T = TouchPhase;
    EXPECT_EQ(phases, (std::vector<std::vector<T>>{{T::Began}, {T::Ended}, {T::Began}, {T::Ended}, {}}));
    EXPECT_EQ(buttons, (std::vector<std::pair<bool, bool>>{{true, false}, {false, true}, {true, false}, {false, true}, {false, false}}));
}

TEST(PointerInputTest, MouseAndPenPressWhileFingersTakeOverAndCancelLetsEverythingGo) {
    PointerInput in;
    InputState s;
    in.Pointer(1, false, Phase::Down, 300, 300);
    in.Pointer(1, false, Phase::Up, 320, 300);
    in.Fill(s, kHeight);
    EXPECT_TRUE(s.buttonDown && s.buttonUp) << "a click within one frame shows both";
    EXPECT_TRUE(s.touches.empty()) << "the mouse is no finger";

    // This frame uses up the finger's own press, so a buttonDown in the next one could come only
    // from the mouse.
    in.Pointer(2, true, Phase::Down, 50, 50);
    in.Fill(s, kHeight);
    in.Pointer(1, false, Phase::Down, 900, 900);  // a mouse press while a finger is the pointer
    in.Pointer(1, false, Phase::Move, 900, 900);
    in.Fill(s, kHeight);
    EXPECT_FALSE(s.buttonDown);
    EXPECT_EQ(s.pointer, Vector2(50, 2532 - 50));

    in.CancelAll();
    in.Fill(s, kHeight);
    ASSERT_EQ(s.touches.size(), 1u);
    EXPECT_EQ(s.touches[0].phase, TouchPhase::Canceled);
    EXPECT_TRUE(s.buttonUp) << "the page hid: the held pointer is released";
    EXPECT_FALSE(s.buttonHeld);
    // The cancelled touch is reported for one frame and then dropped.
    in.Fill(s, kHeight);
    EXPECT_TRUE(s.touches.empty());
}

TEST(PointerInputTest, KeysArriveInTheirFrame) {
    PointerInput in;
    InputState s;
    in.Key("escape");
    in.Key("s");
    in.Fill(s, kHeight);
    EXPECT_TRUE(s.KeyDown("escape") && s.KeyDown("s"));
    in.Fill(s, kHeight);
    EXPECT_TRUE(s.keysDown.empty());
}
