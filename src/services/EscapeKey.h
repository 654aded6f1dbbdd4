#pragma once
#include <utility>
#include <vector>

#include "engine/Object.h"

// The Escape key (and a phone's back key) closes the topmost open panel of those it knows by
// pressing its close control, so it does exactly what that control does; with no panel open, or
// while the topmost one offers no close control (a video still running, an offer whose
// "No, thanks" is not there yet), it does nothing at all, and never reaches a panel underneath.
// A stray key press never leaves a level or the game.
class EscapeKey : public engine::ComponentT<EscapeKey> {
public:
    const char* TypeName() const override { return "EscapeKey"; }
    void Update() override;

    struct Panel {
        engine::GameObject* object;   // open while shown
        engine::GameObject* control;  // its close control (a Button), pressed while shown
    };
    // Panels on one canvas. The topmost is the one drawn last: a nested canvas's own sorting
    // order first, then the place among the root canvas's children.
    std::vector<Panel> panels;

    // The open panel the key acts on, or null.
    const Panel* Topmost() const;

private:
    static std::pair<int, int> DrawRank(const engine::GameObject* o);
};
