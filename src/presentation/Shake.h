#pragma once
#include "engine/Math.h"
#include "engine/Object.h"

// A brief side-to-side shake of its object, for a wrong move; goes idle when done. Only the
// drawing moves (GameObject::drawOffset): where the object is for input, slots, ray casts and
// hint lines stays put all along.
class Shake : public engine::ComponentT<Shake> {
public:
    const char* TypeName() const override { return "Shake"; }
    void Update() override;
    void OnDisable() override;
    // A copy (a piece picked up again mid-shake) starts at rest.
    void Remap(const engine::CloneMap&) override { elapsed = seconds; }

    // Shakes o (restarting a shake that runs): `amplitude` in the object's local units.
    static void Start(engine::GameObject* o, float amplitude = 14, float seconds = 0.32f);
    // The offset across at `t` of `seconds`: four swings dying away, 0 at both ends.
    static float Swing(float amplitude, float t, float seconds);

    float amplitude = 14;
    float seconds = 0.32f;
    float elapsed = 0;
};
