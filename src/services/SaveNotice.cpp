#include "services/SaveNotice.h"

#include <algorithm>

#include "engine/UI.h"
#include "engine/World.h"
#include "presentation/ScreenFit.h"
#include "presentation/Words.h"

using engine::Settings;

const char* SaveTroubleTextId(Settings::Trouble trouble) {
    switch (trouble) {
        case Settings::Trouble::DiskFull: return "save.why.full";
        case Settings::Trouble::ReadOnly: return "save.why.read_only";
        case Settings::Trouble::InUse: return "save.why.in_use";
        case Settings::Trouble::Unlocked: return "save.why.unlocked";
        case Settings::Trouble::None:
        case Settings::Trouble::Other: break;
    }
    return "save.why.other";
}

void SaveNotice::Update() {
    const Settings::Trouble now = world().settings().SaveTrouble();
    if (now == shown) return;
    shown = now;
    if (now != Settings::Trouble::None) SetText(reason, SaveTroubleTextId(now));
    if (banner) banner->SetActive(now != Settings::Trouble::None);
}

void SaveNotice::Place() {
    engine::RectTransform* r = gameObject()->Rect();
    if (!r) return;
    engine::World& w = world();
    const PlayLayout l = PlayLayout::For(w.screenWidth, w.screenHeight, w.safeArea);
    r->anchorMin = r->anchorMax = {0.5f, 0.5f};
    r->sizeDelta = {std::min(kWidth, l.playSize.x - 2 * kGap), kHeight};
    r->SetAnchoredPosition({l.playCentre.x, l.playCentre.y - l.playSize.y / 2 + kGap + kHeight / 2});
}
