#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/World.h"

namespace content {
struct Texts;
}

// The small window a second copy of the game shows when another copy already runs on the same
// data directory: one line saying so and a control that closes it (Enter, Space and Escape
// close it too). The texts follow the language in use; the world's screen size should already
// be the window's.
struct BusyScene {
    engine::GameObject* message = nullptr;
    engine::GameObject* close = nullptr;
};
BusyScene BuildBusyScene(engine::World& world, std::function<void()> onClose);

// The message speaks `chosen` (--lang) when the texts have it, else the language the player chose
// in the running copy's settings, else the first of `preferred` (the system's). The settings are
// read from dataDir without its lock and left exactly as they are; the world keeps that copy.
void StartBusyLanguage(engine::World& world, const content::Texts& texts, const std::string& chosen,
                       const std::vector<std::string>& preferred, const std::string& dataDir);
