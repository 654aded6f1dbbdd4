#pragma once
#include <functional>
#include <string>
#include <unordered_map>

#include "engine/Object.h"

namespace engine {
class Text;
}

// The one line of guidance over the field: says what the level being played asks, and pops in
// whenever a new level comes. Sits on a text label.
class Guide : public engine::ComponentT<Guide> {
public:
    const char* TypeName() const override { return "Guide"; }
    void Update() override;

    // The level object being played, or none (handed in when the scene is built).
    std::function<const engine::GameObject*()> currentLevel;
    // The text id of each level object's line (set when the scene is built); none: the label
    // stays empty.
    std::unordered_map<const engine::GameObject*, std::string> lines;

private:
    const engine::GameObject* shownFor_ = nullptr;
    bool shown_ = false;
};
