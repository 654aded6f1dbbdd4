#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/Content.h"
#include "engine/Physics.h"
#include "engine/Render.h"
#include "engine/World.h"
#include "engine/platform/Services.h"
#include "input/FingerGo.h"
#include "input/Pointing.h"
#include "levels/tap/ConstructorLevelManager.h"
#include "progression/MainManager.h"
#include "progression/StarCount.h"
#include "scene/SceneContext.h"
#include "levels/tap/TapScene.h"
#include "support/SceneFixture.h"
#include "levels/tap/ConstructorKind.h"
#include "levels/tap/DrawKind.h"
#include "levels/tap/MemoKind.h"

// A small scene for the tap levels: a MainManager with the containers, panels and pointer these
// levels and the outcome flow touch, the tap fields and level objects from BuildTapLevels with
// the content below, and helpers to show a level at a given bonus-level counter and tap objects.
class TapFixture : public SceneFixture {
public:
    // One memory level, two constructor levels (the first: a snowman from a snowflake, Piece2,
    // and a carrot, Piece4) and the six drawings with the stroke counts of the game's content.
    static content::Content SampleContent() {
        content::Content c;
        c.pictures = {{"dog", "\xF0\x9F\x90\x95"},    {"cat", "\xF0\x9F\x90\x88"},
                      {"rabbit", "\xF0\x9F\x90\x87"}, {"snowman", "\xE2\x98\x83"},
                      {"snowflake", "\xE2\x9D\x84"},  {"carrot", "\xF0\x9F\xA5\x95"},
                      {"sun", "\xE2\x98\x80"},        {"apple", "\xF0\x9F\x8D\x8E"},
                      {"fish", "\xF0\x9F\x90\x9F"}};
        c.List<content::MemoLevel>() = {{{"dog", "cat", "rabbit"}}};
        c.List<content::ConstructorLevel>() = {{"snowman", {"sun", "snowflake", "apple", "carrot", "fish"}, 1, 3},
                         {"snowman", {"carrot", "sun", "apple", "fish", "snowflake"}, 4, 0}};
        c.List<content::DrawLevel>() = {{"house", 4}, {"face", 5}, {"cat", 6}, {"flower", 5}, {"tree", 3}, {"fish", 4}};
        return c;
    }

protected:
    TapFixture() : content(SampleContent()) {
        ConstructorLevelManager::isFirst = false;  // each test says whether it wants a first run
    }

    // Builds the scene; call once the content is as the test wants it.
    void Build() {
        world.BeginBuild();
        engine::GameObject* mainObj = world.Create("MainManager");
        main = mainObj->AddComponent<MainManager>();
        main->fields = world.Create("fields");
        main->levels = world.Create("levels");
        main->bonusLevels = world.Create("bonusLevels");
        main->finger = world.Create("finger");
        main->finger->AddComponent<FingerGo>();
        main->finger->SetActive(false);
        for (engine::GameObject** panel : {&main->darkPanel, &main->greenWin, &main->redFail, &main->restartButton}) {
            *panel = world.Create("panel", canvasObj);
            (*panel)->SetActive(false);
        }
        main->greenWin->name = "greenWin";
        main->redFail->name = "redFail";
        world.Create("Stars")->AddComponent<StarCount>();
        SceneContext ctx{world, content, content.pictures, main, canvasObj, canvasObj};
        BuildTapLevels(ctx);
        world.EndBuild();
        Step();  // MainManager starts (no simple levels here, so it chooses nothing)
    }

    engine::GameObject* Level(const std::string& name) const { return main->bonusLevels->Find(name); }
    engine::GameObject* Field(const std::string& name) const { return main->fields->Find(name); }

    // Shows a bonus level as the level choice does: activated while the counter still reads
    // `counter`, then the counter goes up.
    void Show(engine::GameObject* level, int counter) {
        main->bonusLevelNumer = counter;
        main->curLevelObj = level;
        level->SetActive(true);
        main->bonusLevelNumer = counter + 1;
    }

    void TapObj(const engine::GameObject* o) { TapWorld(o->Position()); }

    static bool RendererOn(const engine::GameObject* o) {
        const auto* r = o->GetComponent<engine::SpriteRenderer>();
        return r && r->IsEnabled();
    }
    static void ExpectNear(engine::Vector3 a, engine::Vector3 b, float eps = 1e-3f) {
        EXPECT_NEAR(a.x, b.x, eps);
        EXPECT_NEAR(a.y, b.y, eps);
        EXPECT_NEAR(a.z, b.z, eps);
    }

    int Haptics() { return world.services().haptics.lightImpacts; }
    int Stars() const { return StarCount::_instance ? StarCount::_instance->stars : -1; }
    bool Won() const { return main->greenWin->ActiveSelf(); }
    bool FailShown() const { return main->redFail->ActiveSelf(); }
    engine::GameObject* Finger() const { return main->finger; }

    content::Content content;
    MainManager* main = nullptr;
};
