#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/World.h"

namespace content {
struct Content;
}
class MainManager;
struct SceneContext;

// Choices for building the game scene; the defaults build the game as shipped.
struct GameSceneOptions {
    // Build every level kind of the table (LevelKinds()) with its content.
    bool buildLevelKinds = true;
    // Runs after the level kinds are built and before the bonus levels are put in order; tests
    // add level objects of their own here.
    std::function<void(SceneContext&)> addLevels;
    // MainManager::startLevel: when > 0, play starts at that simple level.
    int startLevel = 0;
    // The language to speak, a code of content/lang/languages.json (--lang); empty: the one
    // chosen in the settings, else the first of preferredLanguages the game speaks, else English.
    std::string language;
    // The system's languages, most preferred first (POSIX locales or BCP 47 tags).
    std::vector<std::string> preferredLanguages;
    // The day number the daily puzzle takes as today (--today); < 0: the local date.
    int32_t today = -1;
};

// Builds the one scene (camera, canvas, HUD, panels, pointers, MainManager and its level
// containers), inside world.BeginBuild()/EndBuild(). Returns the scene's MainManager.
MainManager* BuildGameScene(engine::World& world, const content::Content& content,
                            const GameSceneOptions& options = {});

// The bonus kinds' component names in their turns (BonusKinds()): every kind's tutorial is met
// once, then the kinds round-robin.
const std::vector<std::string>& BonusKindOrder();
// Puts the children of bonusLevels in the order of BonusKindOrder: one of each kind present,
// then again one of each, and so on; kinds not in the list follow in order of first appearance.
void OrderBonusLevels(engine::GameObject* bonusLevels);
// The type name of the level component on a level object ("" when none is known).
std::string LevelKindOf(const engine::GameObject* levelObj);
