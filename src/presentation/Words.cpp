/*
 * Fills labels by text id and keeps the id and arguments on them, so that after a change of
 * language a walk down from the root objects can word each label again and flip the mirrored
 * holders.
 */
#include "presentation/Words.h"

#include "engine/UI.h"
#include "engine/World.h"

using namespace engine;

void SetText(Text* label, const std::string& id, content::TextArgs args) {
    if (!label) return;
    label->textId = id;
    label->textArgs = std::move(args);
    label->text = content::Say(id, label->textArgs);
}

void MirrorInRtl::Apply(bool rtl) {
    // Flipping twice would restore the first layout, so a call that brings no change of direction
    // must stop here.
    if (rtl == mirrored) return;
    mirrored = rtl;
    for (GameObject* child : gameObject()->Children()) {
        RectTransform* r = child->Rect();
        if (!r) continue;
        const Vector2 at = r->AnchoredPosition();
        const float minX = r->anchorMin.x;
        // Anchors from 0 to 0.25 become 0.75 to 1; minX is saved because anchorMin.x is
        // overwritten first.
        r->anchorMin.x = 1 - r->anchorMax.x;
        r->anchorMax.x = 1 - minX;
        r->SetAnchoredPosition({-at.x, at.y});
        if (auto* t = child->GetComponent<Text>(); t && t->align != Text::Align::Center)
            t->align = t->align == Text::Align::Left ? Text::Align::Right : Text::Align::Left;
    }
}

namespace {
void Refresh(GameObject* o, bool rtl) {
    for (auto& c : o->Components()) {
        if (auto* t = dynamic_cast<Text*>(c.get()); t && !t->textId.empty()) t->text = content::Say(t->textId, t->textArgs);
        else if (auto* m = dynamic_cast<MirrorInRtl*>(c.get())) m->Apply(rtl);
    }
    for (GameObject* child : o->Children()) Refresh(child, rtl);
}
}  // namespace

void RefreshTexts(World& world) {
    const bool rtl = content::Words::Active().Rtl();
    for (GameObject* root : world.Roots()) Refresh(root, rtl);
}
