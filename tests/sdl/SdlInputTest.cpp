// SDL's event stream into the engine's frame input: the y flip, press and release in one frame,
// touch phases, the first finger as the primary pointer, no double counting, keys.
#include <gtest/gtest.h>

#include "engine/sdl/SdlInput.h"

using engine::InputState;
using engine::SdlInput;
using engine::TouchPhase;

namespace {

class SdlInputTest : public ::testing::Test {
protected:
    // A 100 x 200 point window drawn at twice the pixels, as on a high-DPI screen.
    engine::ScreenSpace space{200, 400, 100, 200};
    SdlInput input;
    InputState state;

    void Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.which = which;
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.which = which;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        EXPECT_TRUE(input.Handle(e, space));
    }
    void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        EXPECT_TRUE(input.Handle(e, space));
    }
    void Key(SDL_Keycode k, bool repeat = false) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = k;
        e.key.repeat = repeat;
        EXPECT_TRUE(input.Handle(e, space));
    }
    const InputState& Frame() {
        input.Fill(state);
        return state;
    }
};

TEST_F(SdlInputTest, MousePositionsArePixelsFromTheBottomLeft) {
    Mouse(SDL_MOUSEMOTION, 10, 20);
    EXPECT_EQ(Frame().pointer, (engine::Vector2{20, 360}));
    Finger(SDL_FINGERDOWN, 7, 0.25f, 0.75f);
    const InputState& s = Frame();
    ASSERT_EQ(s.touches.size(), 1u);
    EXPECT_EQ(s.touches[0].position, (engine::Vector2{50, 100}));
}

TEST_F(SdlInputTest, QuickClicksShowPressAndReleaseAndASecondClickWaitsAFrame) {
    Mouse(SDL_MOUSEBUTTONDOWN, 10, 10);
    Mouse(SDL_MOUSEBUTTONUP, 10, 10);
    Mouse(SDL_MOUSEBUTTONDOWN, 30, 30);
    Mouse(SDL_MOUSEBUTTONUP, 30, 30);
    struct Want {
        bool down, held, up;
        float x;
    };
    const Want frames[] = {{true, false, true, 20}, {true, false, true, 60}, {false, false, false, 60}};
    for (const Want& w : frames) {
        const InputState& s = Frame();
        EXPECT_EQ(s.buttonDown, w.down);
        EXPECT_EQ(s.buttonHeld, w.held);
        EXPECT_EQ(s.buttonUp, w.up);
        EXPECT_EQ(s.pointer.x, w.x);
    }
}

TEST_F(SdlInputTest, AFingerGoesThroughThePhasesAndIsThePrimaryPointer) {
    Finger(SDL_FINGERDOWN, 42, 0.5f, 0.5f);
    // SDL's mouse copy of the same touch must not count again.
    Mouse(SDL_MOUSEBUTTONDOWN, 50, 100, SDL_TOUCH_MOUSEID);
    struct Step {
        std::function<void()> events;
        TouchPhase phase;
        bool down, held, up;
    };
    const Step steps[] = {
        {[] {}, TouchPhase::Began, true, true, false},
        {[] {}, TouchPhase::Stationary, false, true, false},
        {[&] { Finger(SDL_FINGERMOTION, 42, 0.6f, 0.5f); }, TouchPhase::Moved, false, true, false},
        {[] {}, TouchPhase::Stationary, false, true, false},
        {[&] {
             Finger(SDL_FINGERUP, 42, 0.6f, 0.5f);
             Mouse(SDL_MOUSEBUTTONUP, 60, 100, SDL_TOUCH_MOUSEID);
         },
         TouchPhase::Ended, false, false, true},
    };
    bool first = true;
    for (const Step& st : steps) {
        if (!first) st.events();
        first = false;
        const InputState& s = Frame();
        ASSERT_EQ(s.touches.size(), 1u);
        EXPECT_EQ(s.touches[0].fingerId, 0);
        EXPECT_EQ(s.touches[0].phase, st.phase) << engine::TouchPhaseName(st.phase);
        EXPECT_EQ(s.buttonDown, st.down);
        EXPECT_EQ(s.buttonHeld, st.held);
        EXPECT_EQ(s.buttonUp, st.up);
    }
    EXPECT_NEAR(state.pointer.x, 120, 1e-3);
    EXPECT_NEAR(state.pointer.y, 200, 1e-3);
    const InputState& after = Frame();
    EXPECT_TRUE(after.touches.empty());
    EXPECT_FALSE(after.buttonDown || after.buttonHeld || after.buttonUp);
}

TEST_F(SdlInputTest, ATapWithinOneFrameShowsBeganThenEnded) {
    Finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f);
    Finger(SDL_FINGERUP, 3, 0.5f, 0.5f);
    const InputState& a = Frame();
    ASSERT_EQ(a.touches.size(), 1u);
    EXPECT_EQ(a.touches[0].phase, TouchPhase::Began);
    EXPECT_TRUE(a.buttonDown);
    const InputState& b = Frame();
    ASSERT_EQ(b.touches.size(), 1u);
    EXPECT_EQ(b.touches[0].phase, TouchPhase::Ended);
    EXPECT_TRUE(b.buttonUp);
}

// A quick second tap: the first finger lifts and the next lands before the frame runs. The new
// finger presses the button a frame after the release instead of being taken for a second finger.
TEST_F(SdlInputTest, AFingerLandingAsTheLastOneLiftsStillPresses) {
    Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f);
    Frame();
    Finger(SDL_FINGERUP, 1, 0.5f, 0.5f);
    Finger(SDL_FINGERDOWN, 2, 0.25f, 0.25f);
    const InputState& up = Frame();
    EXPECT_TRUE(up.buttonUp);
    EXPECT_FALSE(up.buttonDown);
    const InputState& down = Frame();
    EXPECT_TRUE(down.buttonDown);
    EXPECT_TRUE(down.buttonHeld);
    EXPECT_EQ(down.pointer, (engine::Vector2{50, 300})) << "the new finger is the pointer";
}

TEST_F(SdlInputTest, SecondFingersGetTheirOwnNumbersAndDoNotMoveThePointer) {
    Finger(SDL_FINGERDOWN, 100, 0.1f, 0.1f);
    Frame();
    Finger(SDL_FINGERDOWN, 200, 0.9f, 0.9f);
    const InputState& two = Frame();
    ASSERT_EQ(two.touches.size(), 2u);
    EXPECT_EQ(two.touches[0].phase, TouchPhase::Stationary);
    EXPECT_EQ(two.touches[1].fingerId, 1);
    EXPECT_EQ(two.touches[1].phase, TouchPhase::Began);
    EXPECT_FALSE(two.buttonDown) << "only the first finger is the primary button";
    Finger(SDL_FINGERMOTION, 200, 0.8f, 0.8f);
    EXPECT_EQ(Frame().pointer, (engine::Vector2{20, 360}));
    // The first finger lifts; a new one takes its free number but not the primary role.
    Finger(SDL_FINGERUP, 100, 0.1f, 0.1f);
    EXPECT_TRUE(Frame().buttonUp);
    Finger(SDL_FINGERDOWN, 300, 0.5f, 0.5f);
    const InputState& again = Frame();
    ASSERT_EQ(again.touches.size(), 2u);
    EXPECT_EQ(again.touches[1].fingerId, 0);
    EXPECT_FALSE(again.buttonDown || again.buttonHeld);
}

TEST_F(SdlInputTest, LosingFocusCancelsTouchesAndReleasesThePrimaryButton) {
    Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f);
    Frame();
    input.CancelTouches();
    const InputState& s = Frame();
    ASSERT_EQ(s.touches.size(), 1u);
    EXPECT_EQ(s.touches[0].phase, TouchPhase::Canceled);
    EXPECT_TRUE(s.buttonUp);
    EXPECT_FALSE(s.buttonHeld);
    EXPECT_TRUE(Frame().touches.empty());
}

TEST_F(SdlInputTest, KeysArriveOnceByLowerCaseName) {
    Key(SDLK_s);
    Key(SDLK_ESCAPE);
    Key(SDLK_h, true);  // held down: no new press
    const InputState& s = Frame();
    EXPECT_EQ(s.keysDown, (std::set<std::string>{"s", "escape"}));
    EXPECT_TRUE(Frame().keysDown.empty());
    EXPECT_EQ(SdlInput::KeyName(SDLK_AC_BACK), "escape");
}

}  // namespace
