#pragma once
#include <string>

#include "content/Texts.h"
#include "engine/Object.h"

namespace engine {
class Text;
class World;
}  // namespace engine

// Sets a label to the text of id in the language in use, and keeps the id so that the label
// follows a later change of language.
void SetText(engine::Text* label, const std::string& id, content::TextArgs args = {});

// Mirrors the places of its children (left for right) while the language is written right to
// left, so the HUD reads from the right; the children's own contents keep their places.
class MirrorInRtl : public engine::ComponentT<MirrorInRtl> {
public:
    const char* TypeName() const override { return "MirrorInRtl"; }
    bool UsesUpdate() const override { return false; }
    void Apply(bool rtl);
    bool mirrored = false;
};

// After a change of language: every label with a text id takes its text again, and every
// MirrorInRtl holder follows the language's direction.
void RefreshTexts(engine::World& world);
