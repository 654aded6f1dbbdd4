/*
 * Polls the current level each frame and, when it changes or starts or stops being active, swaps
 * the label's line and pops it in.
 */
#include "presentation/Guide.h"

#include "engine/Tween.h"
#include "engine/UI.h"
#include "presentation/Words.h"

using namespace engine;

void Guide::Update() {
    const GameObject* level = currentLevel ? currentLevel() : nullptr;
    // Between levels (offers, prompts) the line says nothing.
    const bool playing = level && level->ActiveInHierarchy();
    if (level == shownFor_ && playing == shown_) return;
    shownFor_ = level;
    shown_ = playing;
    auto* label = gameObject()->GetComponent<Text>();
    if (!label) return;
    const auto it = playing ? lines.find(level) : lines.end();
    if (it == lines.end()) {
        label->text.clear();
        label->textId.clear();
        return;
    }
    SetText(label, it->second);
    GameObject* o = gameObject();
    // A pop still running would go on driving the scale against the new one.
    KillTweens(o);
    o->SetLocalScale({0.6f, 0.6f, 1});
    TweenLocalScale(o, {1, 1, 1}, 0.3f);
}
