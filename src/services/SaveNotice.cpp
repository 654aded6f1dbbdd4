#include "services/SaveNotice.h"

#include <algorithm>

#include "content/Texts.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "presentation/ScreenFit.h"
#include "presentation/Words.h"

using engine::Settings;
using engine::Vector2;

const char* SaveTroubleTextId(Settings::Trouble trouble) {
    switch (trouble) {
        case Settings::Trouble::DiskFull: return "save.why.full";
        case Settings::Trouble::ReadOnly: return "save.why.read_only";
        case Settings::Trouble::InUse: return "save.why.in_use";
        case Settings::Trouble::Unlocked: return "save.why.unlocked";
        case Settings::Trouble::OtherTab: return "save.why.other_tab";
        case Settings::Trouble::None:
        case Settings::Trouble::Other: break;
    }
    return "save.why.other";
}

void SaveNotice::Update() {
    const Settings::Trouble now = world().settings().SaveTrouble();
    if (now == shown) return;
    shown = now;
    if (now != Settings::Trouble::None) {
        SetText(reason, SaveTroubleTextId(now));
        Place();  // the language, and with it the side words start from, may have changed
    }
    if (banner) banner->SetActive(now != Settings::Trouble::None);
}

void SaveNotice::Place() {
    engine::RectTransform* r = gameObject()->Rect();
    if (!r) return;
    engine::World& w = world();
    const PlayLayout l = PlayLayout::For(w.screenWidth, w.screenHeight, w.safeArea);
    r->anchorMin = r->anchorMax = {0.5f, 0.5f};
    const float bottom = l.safeCentre.y - l.safeSize.y / 2;
    // Beside a landscape field the band along the bottom is wide and low: both lines go side by
    // side in larger words, so that a phone turned sideways shows them at a size one can read.
    const bool wide = l.landscape;
    r->sizeDelta = {wide ? l.safeSize.x - 2 * kGap : std::min(kWidth, l.playSize.x - 2 * kGap), kHeight};
    r->SetAnchoredPosition({wide ? l.safeCentre.x : l.playCentre.x, bottom + kGap + kHeight / 2});
    using Align = engine::Text::Align;
    auto lay = [](engine::Text* t, Vector2 from, Vector2 to, float size, Align align) {
        if (!t || !t->gameObject()->Rect()) return;
        engine::RectTransform* tr = t->gameObject()->Rect();
        tr->anchorMin = from;
        tr->anchorMax = to;
        tr->sizeDelta = {-40, -8};
        tr->SetAnchoredPosition({0, 0});
        t->fontSize = size;
        t->align = align;
    };
    if (wide) {
        // Read as one line from the start side: the title ends where the reason begins.
        constexpr float split = 0.45f;
        if (content::Words::Active().Rtl()) {
            lay(title, {1 - split, 0}, {1, 1}, 60, Align::Left);
            lay(reason, {0, 0}, {1 - split, 1}, 46, Align::Right);
        } else {
            lay(title, {0, 0}, {split, 1}, 60, Align::Right);
            lay(reason, {split, 0}, {1, 1}, 46, Align::Left);
        }
    } else {
        lay(title, {0, 0.5f}, {1, 1}, 38, Align::Center);
        lay(reason, {0, 0}, {1, 0.5f}, 30, Align::Center);
    }
}
