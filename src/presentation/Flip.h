#pragma once
#include "engine/Object.h"

// A card turning over: drawn squashed to its edge and opened out again with its new face (the
// face itself changes at once, as the rules say). Only the drawing changes, so the card is hit
// by taps as before; removes itself when done.
class Flip : public engine::ComponentT<Flip> {
public:
    const char* TypeName() const override { return "Flip"; }
    void Update() override;
    void OnDisable() override;

    // Turns o over (restarting a turn that runs).
    static void Start(engine::GameObject* o, float seconds = 0.18f);

    float seconds = 0.18f;
    float elapsed = 0;
};
