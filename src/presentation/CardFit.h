#pragma once
#include "engine/Object.h"

// Sizes a card to what it shows each time it is shown: the card's height becomes its active
// children's extent plus `padding` above and below, and the children move together so that
// they sit in the middle. A card whose rows come and go (a control shown only sometimes) thus
// never keeps an empty band.
class CardFit : public engine::ComponentT<CardFit> {
public:
    const char* TypeName() const override { return "CardFit"; }
    bool UsesUpdate() const override { return false; }
    void OnEnable() override { Fit(); }
    void Fit();

    float padding = 40;  // canvas units
};
