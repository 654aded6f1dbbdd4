#pragma once
#include <functional>

#include "engine/World.h"

// The small window a second copy of the game shows when another copy already runs on the same
// data directory: one line saying so and a control that closes it (Enter, Space and Escape
// close it too). The texts follow the language in use; the world's screen size should already
// be the window's.
struct BusyScene {
    engine::GameObject* message = nullptr;
    engine::GameObject* close = nullptr;
};
BusyScene BuildBusyScene(engine::World& world, std::function<void()> onClose);
