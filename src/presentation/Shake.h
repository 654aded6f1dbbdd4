#pragma once
#include "engine/Math.h"
#include "engine/Object.h"

// A brief side-to-side shake of its object, for a wrong move; removes itself when done. The
// object ends where it would be without the shake, even when something moves it meanwhile.
class Shake : public engine::ComponentT<Shake> {
public:
    const char* TypeName() const override { return "Shake"; }
    void Update() override;
    void OnDisable() override;

    // Shakes o (restarting a shake that runs): `amplitude` in the object's local units.
    static void Start(engine::GameObject* o, float amplitude = 14, float seconds = 0.32f);

    float amplitude = 14;
    float seconds = 0.32f;
    float elapsed = 0;

private:
    void Offset(float x);
    float applied = 0;  // the offset now added to the object's position
    engine::Vector3 placed{1e9f, 1e9f, 0};  // where the last swing put it
};
