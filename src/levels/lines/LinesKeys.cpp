// What the keyboard can reach on a line-joining level: its pictures. A join picks one end, then
// the other, and draws the line from the first to the second as a finger drags it.
#include "levels/lines/LinesKeys.h"

#include "automation/KeyTargets.h"
#include "engine/World.h"
#include "levels/lines/LevelManager.h"

using namespace engine;

void LinesKeyTargets(World& world, GameObject* level, std::vector<KeyTarget>& out) {
    auto* lm = level ? level->GetComponent<LevelManager>() : nullptr;
    GameObject* field = lm ? lm->currentField : nullptr;
    if (!field || !field->ActiveInHierarchy()) return;
    for (GameObject* p : field->Children())
        if (p->tag == "Smile" && p->ActiveInHierarchy() && automation::Reachable(world, *p))
            out.push_back(automation::TargetOn(world, *p, KeyTarget::Role::End));
}
