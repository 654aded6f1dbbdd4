/*
 * Places a card's active cells row by row, then derives the pager's height, the card's width and
 * the corner controls from that grid. CardFit runs last because it measures the children where
 * they now stand.
 */
#include "presentation/GridFit.h"

#include <algorithm>

#include "engine/UI.h"
#include "engine/World.h"
#include "presentation/CardFit.h"
#include "presentation/ScreenFit.h"
#include "presentation/Words.h"

using namespace engine;

void GridFit::Arrange() {
    World& w = world();
    const int n = PlayLayout::For(w.screenWidth, w.screenHeight, w.safeArea).landscape ? wideColumns : columns;
    if (n <= 0) return;
    const MirrorInRtl* m = gameObject()->GetComponent<MirrorInRtl>();
    const float flip = m && m->mirrored ? -1.f : 1.f;
    const float top = (anchor && anchor->Rect() ? anchor->Rect()->AnchoredPosition().y : 0) - below;
    int i = 0;
    for (GameObject* cell : cells) {
        RectTransform* r = cell ? cell->Rect() : nullptr;
        if (!r || !cell->ActiveSelf()) continue;
        const int col = i % n, row = i / n;
        // Counted only for cells that are shown, so hidden ones leave no hole.
        ++i;
        r->SetAnchoredPosition({flip * (static_cast<float>(col) - static_cast<float>(n - 1) / 2) * step.x,
                                top - static_cast<float>(row) * step.y});
    }
    // Five cells in two columns give (5 - 1) / 2 = 2, the third row; with no cells it stays at the
    // first.
    const float last = top - static_cast<float>(std::max(0, (i - 1) / n)) * step.y;
    for (const auto& [o, gap] : under)
        if (o && o->Rect()) o->Rect()->SetAnchoredPosition({o->Rect()->AnchoredPosition().x, last - gap});
    RectTransform* card = gameObject()->Rect();
    if (!card) return;
    // Four columns with a step of 400 and sides of 100 make 1700, with cell centres at -600, -200,
    // 200 and 600.
    const float width = static_cast<float>(n) * step.x + sides;
    card->SetSize({width, card->Size().y});
    for (const auto& [o, inset] : corners)
        if (o && o->Rect()) o->Rect()->SetAnchoredPosition({flip * (width / 2 - inset), o->Rect()->AnchoredPosition().y});
    if (auto* fit = gameObject()->GetComponent<CardFit>()) fit->Fit();
}

void GridFit::AfterScreenResize() {
    Arrange();
    // The grown size follows the new extent at once.
    if (auto* hook = gameObject()->GetComponent<PanelFitHook>()) hook->OnEnable();
}
