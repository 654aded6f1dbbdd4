#pragma once

#include "engine/Object.h"

// The thank-you panel shown after a rating of one to three stars.
class ThankYou : public engine::ComponentT<ThankYou> {
public:
    const char* TypeName() const override { return "ThankYou"; }
    bool UsesUpdate() const override { return false; }
    // Hides the panel and goes on to the next simple level, so a low rating never leaves the
    // player without a level.
    void RatingClose();
};
