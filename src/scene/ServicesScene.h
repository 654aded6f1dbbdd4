#pragma once

struct SceneContext;

// The service panels of the game screen, built under ctx.canvas above the HUD: the rating prompt
// (TapStar, replacing the scene's stand-in as ctx.main->ratingPanel), the thank-you panel, the
// settings panel with its dimming background and the settings control that opens it, the
// AnalyticsManager object, and the overlay of the simulated rewarded video on a canvas of its own
// above everything. Call it once while the scene is being built; a second call does nothing.
void BuildServicePanels(SceneContext& ctx);

// The notice at the bottom of the play area that progress is not being saved (SaveNotice), drawn
// above every panel but the video overlay. Call it after every other canvas part is built.
void BuildSaveNotice(SceneContext& ctx);
