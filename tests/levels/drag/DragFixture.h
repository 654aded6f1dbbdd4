#pragma once
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "content/Content.h"
#include "engine/Render.h"
#include "engine/UI.h"
#include "engine/platform/Services.h"
#include "input/CanvasFingerGo.h"
#include "levels/drag/DragDrop.h"
#include "levels/drag/ItemSlot.h"
#include "progression/MainManager.h"
#include "scene/SceneContext.h"
#include "levels/drag/DragScene.h"
#include "support/SceneFixture.h"
#include "levels/drag/HalfKind.h"
#include "levels/drag/RowKind.h"
#include "levels/drag/ShadowKind.h"
#include "levels/drag/SortKind.h"

// The drag-and-drop boards and one level of each kind, built by the scene builder into a small
// headless scene with a MainManager whose outcome flow runs (its start-up does not: the tests
// activate the levels themselves, as the level choice would).
class DragFixture : public SceneFixture {
protected:
    DragFixture() {
        for (const char* n : {"cat", "dog", "cow", "car", "bus", "van", "apple", "pear", "plum", "kiwi", "carrot",
                              "pea", "corn", "leek", "m1", "m2", "m3", "m4", "c1", "c2", "c3", "c4", "e1", "e2", "e3",
                              "e4"})
            content.pictures[n] = std::string("\xF0\x9F\x98\x80") + n;  // any text stands for the art here
        content.List<content::ShadowLevel>() = {{{"cat", "dog", "cow"}}};
        // The halves' boxes as the font draws them (racing car, bus, and a van all in its top left).
        auto cut = [](std::array<int, 4> l, std::array<int, 4> r) {
            content::HalfCut c;
            for (size_t k = 0; k < 4; ++k) c.left[k] = l[k] / 136.f, c.right[k] = r[k] / 136.f;
            c.whole = 0.89f;
            return c;
        };
        content.List<content::HalfLevel>() = {{{"car", "bus", "van"},
                                               {cut({5, 89, 68, 128}, {68, 70, 131, 128}),
                                                cut({5, 44, 68, 129}, {68, 44, 130, 128}),
                                                cut({10, 10, 40, 40}, {68, 10, 90, 30})}}};
        content.List<content::SortLevel>() = {{{"apple", "pear", "plum", "kiwi"}, {"carrot", "pea", "corn", "leek"}}};
        content.List<content::RowLevel>() = {{{{"m1", "m2", "m3", "m4"}, {"c1", "c2", "c3", "c4"}, {"e1", "e2", "e3", "e4"}}}};

        world.BeginBuild();
        main = world.Create("MainManager")->AddComponent<MainManager>();
        main->SetEnabled(false);  // no start-up level choice
        main->canvas = canvas;
        main->bonusLevels = world.Create("bonusLevels");
        main->fier = world.Create("fier");
        for (int i = 0; i < 2; ++i) world.Create("Fier", main->fier)->AddComponent<engine::ParticleSystem>();
        main->greenWin = world.Create("greenWin");
        main->restartButton = world.Create("restartButton");
        main->darkPanel = world.Create("darkPanel");
        for (engine::GameObject* o : {main->greenWin, main->restartButton, main->darkPanel}) o->SetActive(false);

        engine::GameObject* layer = world.Create("boardLayer", canvasObj);
        layer->AddComponent<engine::RectTransform>()->Stretch();
        engine::GameObject* finger = world.Create("canvasFinger", canvasObj);
        finger->AddComponent<engine::RectTransform>()->sizeDelta = {150, 150};
        finger->AddComponent<CanvasFingerGo>();
        main->canvasFinger = finger;

        SceneContext ctx{world, content, content.pictures};
        ctx.main = main;
        ctx.canvas = canvasObj;
        ctx.boardLayer = layer;
        BuildDragLevels(ctx);
        world.EndBuild();
        finger->SetActive(false);
        Step();
    }

    // Activates a level as the level choice does: the level sees bonusLevelNumer before it is counted.
    engine::GameObject* Play(const std::string& name, int bonusLevelNumer = 10) {
        engine::GameObject* level = main->bonusLevels->Find(name);
        EXPECT_NE(level, nullptr) << name;
        main->bonusLevelNumer = bonusLevelNumer;
        main->curLevelObj = level;
        level->SetActive(true);
        main->bonusLevelNumer = bonusLevelNumer + 1;
        Step();
        return level;
    }

    // Presses at a, moves to b in even steps and lets go there.
    void DragTo(engine::GameObject* piece, engine::Vector2 to) { Drag(ScreenOf(piece), to, 10); }
    void DragTo(engine::GameObject* piece, engine::GameObject* target) { DragTo(piece, ScreenOf(target)); }

    int Wins() const { return main->fier->GetChild(0)->GetComponent<engine::ParticleSystem>()->playCount; }
    bool FailShown() const { return main->restartButton->ActiveSelf(); }
    int Haptics() { return world.services().haptics.lightImpacts; }

    static std::vector<engine::GameObject*> Named(engine::GameObject* parent, const std::string& name) {
        std::vector<engine::GameObject*> out;
        for (engine::GameObject* c : parent->Children())
            if (c->name == name && !c->IsDestroyPending()) out.push_back(c);
        return out;
    }
    static std::vector<engine::GameObject*> Marks(engine::GameObject* parent) { return Named(parent, "FailedMark"); }
    // Drag copies: children drawn by a canvas of their own above the rest.
    static int DragCopies(engine::GameObject* parent) {
        int n = 0;
        for (engine::GameObject* c : parent->Children())
            if (auto* cv = c->GetComponent<engine::Canvas>(); cv && cv->overrideSorting && !c->IsDestroyPending()) ++n;
        return n;
    }
    static float Alpha(engine::GameObject* o) { return o->GetComponent<engine::CanvasGroup>()->alpha; }
    static engine::Image* Img(engine::GameObject* o) { return o->GetComponent<engine::Image>(); }
    static const engine::Sprite* SpriteOf(engine::GameObject* o) { return Img(o)->sprite; }
    // The catalog picture a sprite shows, without its half mark.
    static std::string Base(const engine::Sprite* s) {
        std::string n = s ? s->name : "";
        if (n.size() > 2 && n[n.size() - 2] == '#') n.resize(n.size() - 2);
        return n;
    }

    engine::GameObject* Slot(int j) const { return j == 1 ? main->shadow1 : j == 2 ? main->shadow2 : main->shadow3; }
    engine::GameObject* Container(int k) const {
        return k == 1 ? main->dragDrop1 : k == 2 ? main->dragDrop2 : main->dragDrop3;
    }
    engine::GameObject* Piece(int k) const { return Container(k)->GetChild(1); }

    content::Content content;
    MainManager* main = nullptr;
};

// Screen positions compared to the pixel.
inline ::testing::AssertionResult Near(engine::Vector2 a, engine::Vector2 b) {
    if (std::abs(a.x - b.x) <= 1 && std::abs(a.y - b.y) <= 1) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ") is not at (" << b.x << ", " << b.y << ")";
}
#define EXPECT_AT(actual, expected) EXPECT_TRUE(Near((actual), (expected)))
