#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Math.h"

namespace engine {
class World;
class GameObject;
class Component;
struct ObjRef;
struct Sprite;
}  // namespace engine

namespace automation {

// The state of a running game as one JSON object: time (of the last frame run), frame (frames
// run), seed, screen, objects (every active object depth first), settings, sdk, ads, haptics,
// sounds (effects played, with their game time), music (the loop sounding) and log. Screen positions are pixels
// with the origin at the top left, y down.
nlohmann::json DumpState(engine::World& world, uint64_t seed);

// The screen position of an object's centre in pixels, origin top left, y down: UI objects from
// their screen rectangle, world objects through the main camera.
engine::Vector2 ScreenPositionOf(engine::World& world, const engine::GameObject& o);

// The size in screen pixels at which a world object's sprite is drawn; zero without one.
engine::Vector2 SpriteScreenSize(engine::World& world, const engine::GameObject& o);

// One object's entry of "objects" (without its children).
nlohmann::json DumpObject(engine::World& world, const engine::GameObject& o);

// The fields a dump shows for a component: its scene data and the state worth reading. Knows
// the engine's and the game's shared components by type and asks the level kinds
// (LevelKind::dump) about the rest; an empty object for types nobody knows. (DumpFields.cpp)
nlohmann::json ComponentFields(const engine::Component& c);

// How component fields show sprites, objects and one-character codes: names (null for none),
// paths, and "" for a zero code.
nlohmann::json SpriteNames(const std::vector<const engine::Sprite*>& sprites);
nlohmann::json SpriteName(const engine::Sprite* s);
nlohmann::json ObjectName(const engine::GameObject* o);
nlohmann::json ObjectName(const engine::ObjRef& r);
nlohmann::json ObjectPath(const engine::GameObject* o);
std::string CodeText(char16_t c);

// Writes JSON to a file (pretty-printed); false with a one-line error when it cannot.
bool WriteJsonFile(const std::string& file, const nlohmann::json& j, std::string& error);

}  // namespace automation
