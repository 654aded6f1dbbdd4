#pragma once
#include <functional>
#include <vector>

#include "engine/Object.h"

// Pops a new level's pictures in, one after another, when the level appears. Only how big they
// are drawn changes (GameObject::drawScale): where they are, their colliders and every timing
// of the level stay as they are, so a tap during the pop lands as it would without it.
class PopIn : public engine::ComponentT<PopIn> {
public:
    const char* TypeName() const override { return "PopIn"; }
    void Update() override;
    void OnDisable() override;

    // The level object being played, or none (handed in when the scene is built).
    std::function<const engine::GameObject*()> currentLevel;
    // Where the levels' pictures are: the boards in the world and on the canvas (scene data).
    std::vector<engine::GameObject*> boards;
    static constexpr float kEach = 0.3f;     // one picture's pop
    static constexpr float kStagger = 0.05f;  // between one picture and the next
    static constexpr size_t kMost = 12;       // pictures past these appear at once

private:
    void Collect();
    void Finish();
    const engine::GameObject* level_ = nullptr;
    std::vector<engine::ObjRef> targets_;
    float elapsed_ = 0;
};
