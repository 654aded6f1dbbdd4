#pragma once
#include <cstdint>
#include <vector>

#include "engine/Object.h"

namespace engine {
class Text;
struct Sprite;
}  // namespace engine

// The stars counter: mirrors the stored "STARS" and shows it on the text label of its object.
class StarCount : public engine::ComponentT<StarCount> {
public:
    static StarCount* _instance;

    const char* TypeName() const override { return "StarCount"; }
    bool UsesUpdate() const override { return false; }
    void OnDisable() override;
    ~StarCount() override;
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    // Adds stars, stores them and shows the new count; a few stars then fly from the middle of
    // the screen to the counter, and a "+n" beside it counts up as they land.
    void AddStars(int32_t addStars);

    int32_t stars = 0;

    // Scene data for the flight (each optional): the layer the stars fly on, the counter's
    // picture they fly to, the "+n" label and the star picture.
    engine::GameObject* flyLayer = nullptr;
    engine::GameObject* icon = nullptr;
    engine::Text* gain = nullptr;
    const engine::Sprite* starSprite = nullptr;
    // Stars in flight for one win.
    static int Flying(int32_t addStars);

private:
    void ShowStars();
    void Fly(int32_t addStars);
    void Land(int32_t addStars, int landed, int of);
    std::vector<engine::ObjRef> flying_;
};
