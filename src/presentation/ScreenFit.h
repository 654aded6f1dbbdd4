#pragma once
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {
class Camera;
class World;
class Canvas;
}  // namespace engine

// The one layout rule of the game screen, for every screen shape. In canvas units (the canvas
// is scaled so the 1080 x 1920 reference fits inside the safe area), with y up from the
// canvas centre. Two arrangements:
// - portrait (and square, and any screen too narrow for the next one): the play area is the
//   safe area narrowed to 3:4 at most and centred; the HUD is a band of kHudHeight along its
//   top; the field fills the rest down to kBottomMargin above its bottom, and its content is
//   centred in it at one size (1 world unit is kUnitsPerWorld canvas units, so the reference
//   shows 10 world units from top to bottom);
// - landscape (a safe area wide enough for a HUD column on each side of the field): the field
//   takes the whole height but kBottomMargin at the top and bottom, its content grown by
//   fieldZoom so that it fills that height as the portrait field fills its own; the HUD stands
//   in two narrow columns beside it, grown by hudScale so that its controls stay thumb-sized on
//   a phone turned sideways, and the field takes the width between them (a level whose field
//   has a wide arrangement, WideField, lays its pictures out across kWideCard); the panels over
//   the game grow to use the height as well.
struct PlayLayout {
    static constexpr float kReferenceWidth = 1080, kReferenceHeight = 1920;
    static constexpr float kMaxAspect = 3.f / 4.f;
    static constexpr float kHudHeight = 300;
    static constexpr float kBottomMargin = 40;
    static constexpr float kUnitsPerWorld = 192;
    // The room beside a portrait-wide field that makes a screen landscape, at hudScale 1.
    static constexpr float kHudColumn = 560;
    // A landscape HUD column's width at hudScale 1: a control and its margins (the level's pill
    // is narrowed to fit).
    static constexpr float kNarrowColumn = 330;
    // The field's card in world units: as built, and laid across a wide field.
    static constexpr float kCardWidth = 5.2f, kCardHeight = 7.3f, kWideCard = 9.0f;
    // The most the HUD and the panels grow sideways: a control of 100 units is then 11 % of the
    // screen's height, 44 points on a phone 390 points high.
    static constexpr float kMostLandscapeGrowth = 2.2f;
    // The win and fail screens as built, from the top of the grown banner to the bottom of the
    // last control, in canvas units from the reference's centre.
    static constexpr float kOutcomeTop = 740, kOutcomeBottom = -620;
    // Along the bottom of the safe area, kept clear of grown panels for a notice.
    static constexpr float kNoticeBand = 130;
    // The least a HUD control measures across: on a phone 376 points wide, 44 points.
    static constexpr float kHudControl = 126;

    float scale = 1;          // screen pixels per canvas unit
    engine::Vector2 canvas;   // the whole screen in canvas units
    engine::Vector2 safeCentre, safeSize;
    engine::Vector2 playCentre, playSize;
    float hudCentreY = 0;     // the HUD band's centre (portrait)
    engine::Vector2 fieldCentre, fieldSize;
    bool landscape = false;
    bool wideField = false;   // landscape, and the fields take their wide arrangements
    float fieldZoom = 1;      // the field's content, world and board, against the reference
    float hudScale = 1;
    float hudColumnWidth = 0;  // landscape: each column's width in canvas units
    float panelGrowth = 1;     // how much a panel may grow, at most, if the screen holds it
    // The win and fail screens over the field: how much they grow, and where the middle of
    // their extent as built (kOutcomeTop to kOutcomeBottom) stands.
    float outcomeGrowth = 1;
    engine::Vector2 outcomeCentre;

    // The layout of a screen of width x height pixels with the given safe insets.
    static PlayLayout For(int width, int height, const engine::Insets& safe = {});
    // Where the panels over the game may reach, in canvas units from the canvas centre.
    struct Room {
        float left, bottom, right, top;
    };
    Room PanelRoom() const;
    // How much a panel of this extent grows on this screen: panelGrowth, or less where it would
    // not fit its room; never less than 1.
    float PanelScale(float width, float height) const;
};

// Applies PlayLayout to the game screen when the scene wakes and whenever the screen changes
// shape: the camera's size and position (so the world's field lands in the field), the HUD and
// the controls in it, the canvas objects that stand over the field, and the panels. Positions
// of pinned objects are anchored positions as built; the field's followers keep their offset
// from the field's designed centre, grown with the field.
class ScreenFit : public engine::ComponentT<ScreenFit> {
public:
    const char* TypeName() const override { return "ScreenFit"; }
    bool UsesUpdate() const override { return false; }
    void Awake() override { Apply(); }
    void OnScreenResize() override { Apply(); }
    void Apply();
    // Grows one panel as far as the screen holds it, as it now stands.
    void FitPanel(engine::GameObject* panel);

    // Remembers the current anchored positions of the HUD's children, the followers and the
    // panels.
    void Capture();

    engine::Camera* camera = nullptr;
    engine::Canvas* canvas = nullptr;
    engine::GameObject* hud = nullptr;
    // The canvas layer holding the level boards: it grows with the field's content.
    engine::GameObject* board = nullptr;
    std::vector<engine::GameObject*> followers;
    // Cards and screens over the game, grown in landscape as far as the screen holds them.
    std::vector<engine::GameObject*> panels;
    // Where the field's content is centred: in the world, and on the canvas as built.
    engine::Vector2 worldFieldCentre{0, -0.2f};
    float designFieldCentreY = -0.2f * PlayLayout::kUnitsPerWorld;

    PlayLayout layout;  // as last applied

    // How much the win and fail screens are grown on the world's screen now (1 without a fit).
    static float OutcomeGrowth(engine::World& w);

private:
    struct Pin {
        engine::ObjRef object;
        std::string name;
        engine::Vector2 anchor, anchored, size;
        bool followsField;
    };
    void PlaceHud();
    // A panel, and for a full-screen holder the cards and controls in it with their places as
    // built: they grow about the holder's centre, which itself stays the size of the screen.
    // A part has a second place for a wide screen where its holder has WidePlaces.
    struct PanelPart {
        engine::ObjRef object;
        engine::Vector2 built, wide;
    };
    struct PanelPin {
        engine::ObjRef panel;
        engine::Vector2 built;
        std::vector<PanelPart> parts;
    };
    std::vector<Pin> pins_;
    std::vector<PanelPin> panels_;
    float outcomeGrowth_ = 1;  // as applied to the followers' scales
};

// The places of a full-screen panel's parts on a landscape screen, as built (in the holder's
// units, before ScreenFit grows them): a screen made of stacked parts lays them side by side.
class WidePlaces : public engine::ComponentT<WidePlaces> {
public:
    const char* TypeName() const override { return "WidePlaces"; }
    bool UsesUpdate() const override { return false; }
    std::vector<std::pair<engine::GameObject*, engine::Vector2>> places;
};

// Measures a panel again each time it is shown, once its card has fitted the rows it shows.
class PanelFitHook : public engine::ComponentT<PanelFitHook> {
public:
    const char* TypeName() const override { return "PanelFitHook"; }
    bool UsesUpdate() const override { return false; }
    void OnEnable() override;
    ScreenFit* fit = nullptr;
    engine::ObjRef panel;
};
