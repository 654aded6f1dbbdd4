#pragma once
#include <functional>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"

class ScreenFit;

// The win screen's controls stand at the bottom of the screen, clear of the notice band, with
// the video offer's "No, thanks" under its control; where the won field would lie under them,
// the field steps back (moves up, and shrinks only as far as it must) while the verdict grows,
// so no picture of it is covered by a control.
class WinView : public engine::ComponentT<WinView> {
public:
    const char* TypeName() const override { return "WinView"; }
    void Update() override;
    void AfterScreenResize() override;

    void Show();  // the verdict comes up
    void Hide();  // the next level clears it
    bool Shown() const { return shown_; }

    ScreenFit* fit = nullptr;
    std::vector<engine::GameObject*> field;  // as FailView's
    std::function<engine::GameObject*()> level;
    engine::GameObject* board = nullptr;
    engine::GameObject* banner = nullptr;  // the verdict: the view ends with it
    // The controls that go on, in one place, and the one offered under them with a video.
    std::vector<engine::GameObject*> controls;
    engine::GameObject* under = nullptr;
    // Whether this win offers a video (its control then stands over `under`).
    std::function<bool()> offer;

    static constexpr float kSeconds = 0.4f;  // as long as the verdict grows
    static constexpr float kGap = 20;        // canvas units between the field and a control
    static constexpr float kUnderGap = 40;   // between a control and `under`, as built

private:
    void Plan();
    void Place();

    bool shown_ = false;
    bool offered_ = false;
    float t_ = 0;
    float zoom_ = 1;
    engine::Vector2 from_, to_;
};
