#pragma once
#include <functional>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {
class CanvasGroup;
class Image;
}  // namespace engine
class ScreenFit;

// Moving the field out of the way of what stands over it, for the win and fail screens.
namespace fieldview {
// The field's drawn pictures (the roots' sprites and images, the level's, the board's) on the
// canvas as they stand now, in canvas units from the canvas centre, y up; false when none.
bool Measure(const ScreenFit& fit, const std::vector<engine::GameObject*>& field, const engine::GameObject* level,
             const engine::GameObject* board, engine::Vector2& lo, engine::Vector2& hi);
// After fit.Apply(): draws the field's canvas point p, as it stands in play, at centre + z (p - from).
void StepBack(ScreenFit& fit, engine::GameObject* board, engine::Vector2 from, engine::Vector2 centre, float z);
}  // namespace fieldview

// The fail screen keeps the marked field in sight, so the player can study what was wrong
// before trying again: the verdict and the status card stand at the top of the play area, the
// restart control at its bottom, and while the verdict grows the field steps back (moves, and
// shrinks only as far as it must) into the band between them. The HUD fades out under the
// verdict, and the screen is dimmed lightly, so right and wrong marks keep their colours.
class FailView : public engine::ComponentT<FailView> {
public:
    const char* TypeName() const override { return "FailView"; }
    void Update() override;
    void AfterScreenResize() override;

    void Show();  // the fail screen comes up
    void Hide();  // the restart clears it
    bool Shown() const { return shown_; }
    // The field's scale on screen now: 1 in play, less while it has stepped back.
    float FieldScale() const;

    ScreenFit* fit = nullptr;
    // World objects whose pictures make up the field (the shared boards, the field's card) and
    // the level being played, whose own pictures count too.
    std::vector<engine::GameObject*> field;
    std::function<engine::GameObject*()> level;
    engine::GameObject* board = nullptr;  // the canvas layer of the dragged pieces
    engine::GameObject* banner = nullptr;
    engine::GameObject* status = nullptr;
    engine::GameObject* restart = nullptr;
    engine::Image* dim = nullptr;
    engine::CanvasGroup* hud = nullptr;  // fades out under the verdict, which takes its place
    engine::CanvasGroup* statusFade = nullptr;  // the status card fades in as the field makes room

    static constexpr float kSeconds = 0.4f;     // as long as the verdict grows
    static constexpr float kMargin = 30;        // canvas units from the play area's edges
    static constexpr float kGap = 20;           // between the verdict, the card and the field
    static constexpr float kBannerHeight = 170;  // the verdict as grown
    static constexpr float kStatusScale = 0.8f;
    static constexpr float kDimAlpha = 0.22f;

private:
    void Plan();   // where the field goes, at the screen's shape now
    void Place();  // everything where it is at t_
    // The field's pictures on the canvas at its play size and place (canvas units from the
    // canvas centre, y up); false when nothing is drawn.
    bool MeasureField(engine::Vector2& lo, engine::Vector2& hi) const;

    bool shown_ = false;
    float t_ = 0;  // seconds since Show
    float zoom_ = 1;
    engine::Vector2 from_, to_;  // the field's centre in play and stepped back
    float dimAlpha_ = -1;        // the dim's own alpha, kept while lightened
};
