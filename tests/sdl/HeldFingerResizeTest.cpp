// A finger held on the game's window while the window fills the display (F11) and comes back:
// the backend moves it to where it now is in the window, as it does the mouse, so a dragged
// piece stays under the fingertip. SDL's dummy video driver, events pushed as a touch screen
// sends them.
#include <SDL.h>
#include <stdlib.h>

#include "engine/World.h"
#include "engine/sdl/SdlBackend.h"
#include "sdl/RunSupport.h"

using namespace engine;

namespace {

void Push(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

void PushF11() {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_F11;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

// The window's top left on the display and its size, in points.
SDL_Rect Place(const SdlBackend& b, bool fullscreen) {
    if (!fullscreen) {
        const auto p = b.WindowedPlace();
        return p ? SDL_Rect{p->x, p->y, p->width, p->height} : SDL_Rect{};
    }
    SDL_Rect r{};
    SDL_GetDisplayBounds(0, &r);
    return r;
}

TEST(HeldFinger, StaysUnderTheFingertipWhenTheWindowFillsTheDisplayAndComesBack) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    SdlBackend backend;
    SdlOptions o;
    o.vsync = false;
    o.width = 360;
    o.height = 640;
    std::string error;
    ASSERT_EQ(backend.Init(o, error), SdlBackend::InitResult::Ok) << error;
    World world;
    backend.UpdateScreenSize(world);
    const SDL_Rect before = Place(backend, false);
    ASSERT_EQ(before.w, 360);

    // Pressed at a quarter across, a third down: that point of the display, in points.
    const float fx = 0.25f, fy = 1.f / 3;
    const float displayX = static_cast<float>(before.x) + fx * static_cast<float>(before.w);
    const float displayY = static_cast<float>(before.y) + fy * static_cast<float>(before.h);
    Push(SDL_FINGERDOWN, 4, fx, fy);
    ASSERT_TRUE(backend.PumpInput(world));
    ASSERT_EQ(world.input.touches.size(), 1u);
    EXPECT_TRUE(world.input.buttonDown);

    // Where the held finger must be in engine pixels for a window at r.
    auto want = [&](const SDL_Rect& r) {
        const float sx = static_cast<float>(world.screenWidth) / static_cast<float>(r.w);
        const float sy = static_cast<float>(world.screenHeight) / static_cast<float>(r.h);
        return Vector2{(displayX - static_cast<float>(r.x)) * sx,
                       static_cast<float>(world.screenHeight) - (displayY - static_cast<float>(r.y)) * sy};
    };
    EXPECT_NEAR(world.input.touches[0].position.x, want(before).x, 0.5f);
    EXPECT_NEAR(world.input.touches[0].position.y, want(before).y, 0.5f);

    for (bool fullscreen : {true, false}) {
        SCOPED_TRACE(fullscreen ? "filled the display" : "back as a window");
        PushF11();
        ASSERT_TRUE(backend.PumpInput(world));
        const SDL_Rect r = Place(backend, fullscreen);
        ASSERT_EQ(world.screenWidth, r.w) << "the window did not change as asked";
        ASSERT_EQ(world.input.touches.size(), 1u);
        const Touch& t = world.input.touches[0];
        EXPECT_EQ(t.phase, TouchPhase::Moved);
        EXPECT_NEAR(t.position.x, want(r).x, 0.5f);
        EXPECT_NEAR(t.position.y, want(r).y, 0.5f);
        EXPECT_TRUE(world.input.buttonHeld);
        EXPECT_EQ(world.input.pointer, t.position) << "what the finger drags follows it";
    }

    Push(SDL_FINGERUP, 4, fx, fy);
    ASSERT_TRUE(backend.PumpInput(world));
    EXPECT_TRUE(world.input.buttonUp);
}

}  // namespace
