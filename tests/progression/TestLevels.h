#pragma once
#include <string>
#include <vector>

#include "engine/Object.h"
#include "progression/LevelInterfaces.h"
#include "progression/MainManager.h"
#include "scene/GameScene.h"
#include "scene/SceneContext.h"

// Stand-ins for level components in flow tests: they report Win or Fail when told and record
// what the flow asked of them.
struct LevelRecord {
    std::vector<int> enabledWith;  // the counter of its kind seen by each enabling step
    int restarts = 0;
    int changeColors = 0;
    int hints = 0;
};

// Stands for the line-joining level (wins with 1 s, recoloured on a fail, takes hints).
class TestLineLevel : public engine::ComponentT<TestLineLevel>, public ILineLevel {
public:
    const char* TypeName() const override { return "TestLineLevel"; }
    bool UsesUpdate() const override { return false; }
    void OnEnable() override { rec.enabledWith.push_back(MainManager::_instance->levelNumer); }
    void Restart() override { ++rec.restarts; }
    void ChangeColors() override { ++rec.changeColors; }
    void TakeHint() override { ++rec.hints; }
    void Win() { MainManager::_instance->Win(1.0f); }
    void Fail() { MainManager::_instance->Fail(); }
    LevelRecord rec;
};

// Stands for a bonus kind; its TypeName is the kind it plays, so the bonus order can sort it.
class TestBonusLevel : public engine::ComponentT<TestBonusLevel>, public IRestartableLevel {
public:
    explicit TestBonusLevel(std::string k = "ShadowLevelManager", bool restartable = true)
        : kind(std::move(k)), canRestart(restartable) {}
    const char* TypeName() const override { return kind.c_str(); }
    bool UsesUpdate() const override { return false; }
    void OnEnable() override { rec.enabledWith.push_back(MainManager::_instance->bonusLevelNumer); }
    void Restart() override { ++rec.restarts; }
    void Win() { MainManager::_instance->Win(1.0f); }
    void Fail() { MainManager::_instance->Fail(); }
    std::string kind;
    bool canRestart;
    LevelRecord rec;
};

// Scene options with test levels instead of the content's: `simple` line levels named
// "Simple0", "Simple1", ... and one bonus level per kind named "Bonus0", "Bonus1", ...
inline GameSceneOptions TestLevelOptions(int simple = 12, std::vector<std::string> bonusKinds = {"ShadowLevelManager", "MemoLevelManager"}) {
    GameSceneOptions o;
    o.buildLevelKinds = false;
    o.addLevels = [simple, bonusKinds](SceneContext& ctx) {
        for (int i = 0; i < simple; ++i)
            ctx.world.Create("Simple" + std::to_string(i), ctx.main->levels)->AddComponent<TestLineLevel>();
        for (size_t i = 0; i < bonusKinds.size(); ++i)
            ctx.world.Create("Bonus" + std::to_string(i), ctx.main->bonusLevels)
                ->AddComponent<TestBonusLevel>(bonusKinds[i]);
    };
    return o;
}
