#pragma once
#include <map>
#include <string>

#include "engine/Render.h"
#include "engine/World.h"

namespace content {
struct Content;
}
class MainManager;

// What the parts of the scene builder share while the one scene is built.
struct SceneContext {
    engine::World& world;
    const content::Content& content;
    // Picture names of the catalog and the emoji each stands for (UTF-8).
    const std::map<std::string, std::string>& pictures;
    MainManager* main = nullptr;
    engine::GameObject* canvas = nullptr;     // the root UI canvas
    engine::GameObject* boardLayer = nullptr; // UI layer for level boards, under the HUD and panels

    // The sprite of a catalog picture (registered on first use); stops with a clear error for an
    // unknown name.
    const engine::Sprite* Picture(const std::string& name) const;
    // The left or right half of a catalog picture; with span > 0 cut to the box of its square it
    // is drawn on (see Sprite::box).
    const engine::Sprite* PictureHalf(const std::string& name, engine::Sprite::Part part, const engine::ArtBox& box = {},
                                      float span = 0) const;
    // A shape the backend paints: "rounded", "circle", "ring", "star", "check", "cross".
    const engine::Sprite* Shape(const std::string& name, float width = 128, float height = 128) const;
    // The tutorials' pointing hand, an emoji drawn as the pictures are.
    const engine::Sprite* Hand() const;
};
