#pragma once
#include "engine/World.h"

// A small scene that shows every kind of render data a backend draws: colour emoji sprites, a
// silhouette, left and right halves, plain, dashed and dotted lines, rounded panels, a fill bar,
// text labels, a fading canvas group, both tutorial fingers moving, confetti, and two things to
// drag (a piece on the canvas, and lines drawn on the sky). Built with the engine API only.
struct DemoScene {
    engine::GameObject* camera = nullptr;
    engine::GameObject* canvas = nullptr;
    engine::GameObject* smile = nullptr;       // a colour emoji in the world
    engine::GameObject* cat = nullptr;         // a colour emoji in the world ...
    engine::GameObject* silhouette = nullptr;  // ... and the same picture tinted (0, 0, 0, 0.5)
    engine::GameObject* title = nullptr;       // the "LEVEL 1" label
    engine::GameObject* piece = nullptr;       // a UI piece that can be dragged
    engine::GameObject* fillBar = nullptr;
    engine::GameObject* fadeGroup = nullptr;
    engine::GameObject* burst = nullptr;       // confetti on the canvas
};

struct DemoOptions {
    // Nothing moves on its own (fill bar, fade, fingers), for a static screen.
    bool still = false;
};

// Colours the tests look for.
namespace demo {
inline constexpr engine::Color kTitleColor{0.46f, 0.2f, 0.86f, 1};
inline constexpr engine::Color kDrawnLineColor{1.f, 0.2f, 0.62f, 1};
}  // namespace demo

// Builds the demo into a world that has no scene yet. The world's screen size should already be
// the window's.
DemoScene BuildDemoScene(engine::World& world, const DemoOptions& options = {});
