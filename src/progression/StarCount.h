#pragma once
#include <cstdint>
#include <vector>

#include "engine/Object.h"

namespace engine {
struct Sprite;
}  // namespace engine

// The stars counter: mirrors the stored "STARS" and shows it on the text label of its object.
// `stars` changes at once; the label counts up to it as the stars of a win land on the counter.
class StarCount : public engine::ComponentT<StarCount> {
public:
    static StarCount* _instance;

    const char* TypeName() const override { return "StarCount"; }
    void Update() override;
    void OnDisable() override;
    ~StarCount() override;
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    // Adds stars and stores them; a few stars then fly from the middle of the screen to the
    // counter and the label counts up as they land (at once when nothing can fly).
    void AddStars(int32_t addStars);

    int32_t stars = 0;
    // The number the label shows now: `stars` once the flight is over.
    int32_t Shown() const { return shown_; }

    // Scene data for the flight (each optional): the layer the stars fly on, the counter's
    // picture they fly to and the star picture.
    engine::GameObject* flyLayer = nullptr;
    engine::GameObject* icon = nullptr;
    const engine::Sprite* starSprite = nullptr;
    // Stars in flight for one win.
    static int Flying(int32_t addStars);

private:
    void ShowStars();
    // Starts the flight; false when nothing can fly.
    bool Fly(int32_t before, int32_t gained);
    void Land(int32_t before, int32_t gained, int landed, int of);
    void Settle();
    std::vector<engine::ObjRef> flying_;
    int inFlight_ = 0;
    int32_t shown_ = 0;  // on the label
    int32_t goal_ = 0;   // what the label counts up to: the stars landed so far
};
