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

// What a scene built with GameSceneOptions::rest has still to build, one part a call, in the
// order a whole build makes them: once done, the scene is the one a whole build makes. Lives as
// long as the scene's world.
class SceneRest {
public:
    bool Done() const { return next_ >= parts_.size(); }
    // Builds the next part; nothing once done.
    void BuildNext();
    // Builds every part left.
    void Finish();
    void Add(std::function<void()> part) { parts_.push_back(std::move(part)); }

private:
    std::vector<std::function<void()>> parts_;
    size_t next_ = 0;
};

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
    // When set, what the first screen does not show (the bonus kinds' boards and levels, the
    // bonus order, the daily puzzle's kinds, the album's pages) is left to it, for the frames
    // after the first; a bonus level asked for before then has it all built at once.
    SceneRest* rest = nullptr;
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
