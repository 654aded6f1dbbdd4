#pragma once
#include <cstdint>
#include <vector>

#include "progression/Album.h"

namespace content {
struct Content;
}
struct SceneContext;

// The themes of the album from the content's knowledge of the pictures, each holding the
// pictures of that theme that some level shows (so every theme can be completed).
std::vector<album::Theme> AlbumThemes(const content::Content& content);

// The daily puzzle's HUD control, its line under the win banner and its note, and the album
// panel (opened from the settings panel), wired to the scene's MainManager. today < 0: the local
// date.
// later: the daily puzzle's kinds and the album's pages are left to FinishDailyAndAlbum, once
// every level object is built (until then no daily level is chosen and the album is empty).
void BuildDailyAndAlbum(SceneContext& ctx, int32_t today, bool later = false);
void FinishDailyAndAlbum(const SceneContext& ctx);
