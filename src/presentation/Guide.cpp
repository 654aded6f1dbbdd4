#include "presentation/Guide.h"

#include "engine/Tween.h"
#include "engine/UI.h"
#include "presentation/Words.h"
#include "progression/MainManager.h"

using namespace engine;

void Guide::Update() {
    const MainManager* mm = MainManager::_instance;
    const GameObject* level = mm ? mm->curLevelObj : nullptr;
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
    KillTweens(o);
    o->SetLocalScale({0.6f, 0.6f, 1});
    TweenLocalScale(o, {1, 1, 1}, 0.3f);
}
