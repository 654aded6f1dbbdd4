#pragma once
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {
struct Sprite;
}

// A level field (world objects, or a board of canvas objects) with two arrangements: as built, for the tall field of a portrait screen, and
// laid across the wide field a landscape screen has between its HUD columns (the card
// PlayLayout::kWideCard wide). Each part keeps both its local places and scales; the field takes
// the one its screen asks for when it is shown and whenever the screen changes shape, so a level
// in play keeps its state and only moves.
class WideField : public engine::ComponentT<WideField> {
public:
    const char* TypeName() const override { return "WideField"; }
    bool UsesUpdate() const override { return false; }
    void OnEnable() override { Apply(); }
    void OnScreenResize() override { Apply(); }
    void Apply();

    // Records a part's wide place and scale (local, as its parent sees them); its place and
    // scale now are its tall ones. The field itself may be a part. Without a scale the part's
    // scale is left alone.
    void Add(engine::GameObject* part, engine::Vector2 widePlace, float wideScale);
    void Add(engine::GameObject* part, engine::Vector2 widePlace) { Add(part, widePlace, 0); }

    bool Wide() const { return wide_; }
    // Laid wide, and something of it is on screen.
    bool Shown() const;

private:
    struct Part {
        engine::ObjRef object;
        engine::Vector3 tallPlace, widePlace;
        engine::Vector3 tallScale, wideScale;
        bool scales;  // false: its scale is its own (an animated card), only its place changes
    };
    void Place(const Part& p) const;
    std::vector<Part> parts_;
    bool wide_ = false;
};

// The card behind the field: as built, or the wide card while a wide field is shown.
class FieldCard : public engine::ComponentT<FieldCard> {
public:
    const char* TypeName() const override { return "FieldCard"; }
    void Update() override { Refresh(); }
    void Refresh();

    // What holds the shared fields and boards, some of them WideFields.
    std::vector<engine::GameObject*> roots;
    const engine::Sprite* tall = nullptr;
    const engine::Sprite* wide = nullptr;
};
