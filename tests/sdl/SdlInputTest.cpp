// SDL's event stream into the engine's frame input: window points and touch fractions into
// engine pixels (y up, high-DPI), SDL's made-up copies dropped, keys by name, and fingers held
// while the window moves or changes size. The per-frame rules themselves are PointerTracker's.
#include <gtest/gtest.h>

#include "engine/sdl/SdlInput.h"

using engine::InputState;
using engine::SdlInput;
using engine::TouchPhase;
using engine::Vector2;

namespace {

// A 100 x 200 point window at 300, 100 on the display, drawn at twice the pixels (high-DPI).
constexpr engine::ScreenSpace kSpace{200, 400, 100, 200, 300, 100};

SDL_Event MouseEvent(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.which = which;
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.which = which;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

SDL_Event FingerEvent(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID device = 1) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event KeyEvent(SDL_Keycode k, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = k;
    e.key.repeat = repeat;
    return e;
}

class SdlInputTest : public ::testing::Test {
protected:
    SdlInput input;
    InputState state;
    void Send(const SDL_Event& e, const engine::ScreenSpace& space = kSpace) { EXPECT_TRUE(input.Handle(e, space)); }
    const InputState& Frame() {
        input.Fill(state);
        return state;
    }
};

TEST_F(SdlInputTest, PositionsArePixelsFromTheBottomLeft) {
    Send(MouseEvent(SDL_MOUSEMOTION, 10, 20));
    EXPECT_EQ(Frame().pointer, (Vector2{20, 360}));
    Send(MouseEvent(SDL_MOUSEBUTTONDOWN, 30, 40));
    EXPECT_EQ(Frame().pointer, (Vector2{60, 320}));
    Send(FingerEvent(SDL_FINGERDOWN, 7, 0.25f, 0.75f));
    const InputState& s = Frame();
    ASSERT_EQ(s.touches.size(), 1u);
    EXPECT_EQ(s.touches[0].position, (Vector2{50, 100}));
}

// Events SDL makes up from other ones, or that are no press of the game's: none may show.
TEST_F(SdlInputTest, MadeUpCopiesAndOtherButtonsCountForNothing) {
    const struct {
        const char* what;
        SDL_Event event;
    } cases[] = {
        {"mouse press copied from a touch", MouseEvent(SDL_MOUSEBUTTONDOWN, 50, 100, SDL_TOUCH_MOUSEID)},
        {"mouse motion copied from a touch", MouseEvent(SDL_MOUSEMOTION, 50, 100, SDL_TOUCH_MOUSEID)},
        {"right button", MouseEvent(SDL_MOUSEBUTTONDOWN, 50, 100, 0, SDL_BUTTON_RIGHT)},
        {"middle button", MouseEvent(SDL_MOUSEBUTTONDOWN, 50, 100, 0, SDL_BUTTON_MIDDLE)},
        {"touch copied from the mouse", FingerEvent(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID)},
        {"held key repeating", KeyEvent(SDLK_h, true)},
    };
    for (const auto& c : cases) {
        SdlInput fresh;
        InputState s;
        EXPECT_TRUE(fresh.Handle(c.event, kSpace)) << c.what;
        fresh.Fill(s);
        EXPECT_FALSE(s.buttonDown || s.buttonHeld) << c.what;
        EXPECT_TRUE(s.touches.empty()) << c.what;
        EXPECT_TRUE(s.keysDown.empty()) << c.what;
        EXPECT_EQ(s.pointer, Vector2{}) << c.what;
    }
    SDL_Event other{};
    other.type = SDL_WINDOWEVENT;
    EXPECT_FALSE(input.Handle(other, kSpace)) << "not an input event";
}

TEST_F(SdlInputTest, KeysArriveOnceByLowerCaseName) {
    Send(KeyEvent(SDLK_s));
    Send(KeyEvent(SDLK_ESCAPE));
    Send(KeyEvent(SDLK_s, true));
    EXPECT_EQ(Frame().keysDown, (std::set<std::string>{"s", "escape"}));
    EXPECT_TRUE(Frame().keysDown.empty());
    EXPECT_EQ(SdlInput::KeyName(SDLK_AC_BACK), "escape");
    EXPECT_EQ(SdlInput::KeyName(SDLK_SPACE), "space");
}

TEST_F(SdlInputTest, LosingFocusLetsFingersAndTheMouseGo) {
    Send(FingerEvent(SDL_FINGERDOWN, 5, 0.5f, 0.5f));
    Frame();
    input.CancelAll();
    const InputState& s = Frame();
    ASSERT_EQ(s.touches.size(), 1u);
    EXPECT_EQ(s.touches[0].phase, TouchPhase::Canceled);
    EXPECT_TRUE(s.buttonUp);
    Send(MouseEvent(SDL_MOUSEBUTTONDOWN, 10, 10));
    EXPECT_TRUE(Frame().buttonDown);
    input.CancelAll();
    EXPECT_TRUE(Frame().buttonUp);
    EXPECT_FALSE(state.buttonHeld);
}

// Where a finger held still is after the window changed under it: it stays at the same place on
// the display, as the mouse does. Window at 300, 100 and 100 x 200 points first (pixels twice).
struct WindowChange {
    const char* name;
    engine::ScreenSpace after;
    Vector2 want;  // engine pixels of the finger pressed at 0.5, 0.25 of the first window
};

// The finger is at display point 350, 150: window point 50, 50 of the first window.
const WindowChange kChanges[] = {
    {"taller", {200, 600, 100, 300, 300, 100}, {100, 500}},
    {"wider to the left", {400, 400, 200, 200, 250, 100}, {200, 300}},
    {"moved", {200, 400, 100, 200, 320, 90}, {60, 280}},
    {"fullscreen", {1280, 1024, 1280, 1024, 0, 0}, {350, 874}},
    {"less dense", {100, 200, 100, 200, 300, 100}, {50, 150}},
};

TEST_F(SdlInputTest, AFingerHeldWhileTheWindowChangesStaysWhereItIsOnTheDisplay) {
    for (const WindowChange& c : kChanges) {
        SCOPED_TRACE(c.name);
        SdlInput in;
        InputState s;
        in.Handle(FingerEvent(SDL_FINGERDOWN, 9, 0.5f, 0.25f), kSpace);
        in.Fill(s);
        ASSERT_EQ(s.touches.size(), 1u);
        EXPECT_EQ(s.touches[0].position, (Vector2{100, 300}));
        in.WindowChanged(c.after);
        in.Fill(s);
        ASSERT_EQ(s.touches.size(), 1u);
        EXPECT_EQ(s.touches[0].phase, TouchPhase::Moved);
        EXPECT_EQ(s.touches[0].position, c.want);
        EXPECT_EQ(s.pointer, c.want) << "the finger is the pointer; what it drags follows it";
        EXPECT_TRUE(s.buttonHeld);
        // Its next motion is a fraction of the new window again.
        in.Handle(FingerEvent(SDL_FINGERMOTION, 9, 0.5f, 0.5f), c.after);
        in.WindowChanged(c.after);
        in.Fill(s);
        ASSERT_EQ(s.touches.size(), 1u);
        EXPECT_EQ(s.touches[0].position, c.after.FromNormalized(0.5f, 0.5f));
    }
}

TEST_F(SdlInputTest, OnlyFingersStillHeldAreMovedByAWindowChange) {
    const engine::ScreenSpace after = kChanges[0].after;
    Send(FingerEvent(SDL_FINGERDOWN, 1, 0.5f, 0.25f));  // the pointer
    Send(FingerEvent(SDL_FINGERDOWN, 2, 0.5f, 0.75f));  // a second finger
    Send(FingerEvent(SDL_FINGERDOWN, 3, 0.1f, 0.1f));
    Frame();
    Send(FingerEvent(SDL_FINGERUP, 3, 0.1f, 0.1f));
    Frame();
    input.WindowChanged(kSpace);  // the same window: nothing moved
    const InputState& same = Frame();
    ASSERT_EQ(same.touches.size(), 2u);
    EXPECT_EQ(same.touches[0].phase, TouchPhase::Stationary);
    EXPECT_EQ(same.touches[1].phase, TouchPhase::Stationary);

    input.WindowChanged(after);
    const InputState& s = Frame();
    ASSERT_EQ(s.touches.size(), 2u) << "the lifted finger stays lifted";
    EXPECT_EQ(s.touches[0].position, (Vector2{100, 500}));
    EXPECT_EQ(s.touches[1].position, (Vector2{100, 300}));
    EXPECT_EQ(s.pointer, (Vector2{100, 500}));
}

}  // namespace
