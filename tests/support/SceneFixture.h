#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/Camera.h"
#include "engine/Render.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "engine/headless/HeadlessInput.h"
#include "support/FrameDriver.h"

// A small headless scene: a world with an in-memory store, a main camera and a root canvas,
// injected pointer input at world or screen positions, and stepping by frames or seconds.
class SceneFixture : public ::testing::Test, public FrameDriver<SceneFixture> {
protected:
    friend class FrameDriver<SceneFixture>;
    engine::World& DrivenWorld() { return world; }
    engine::HeadlessInput& DrivenInput() { return input; }

    SceneFixture() {
        world.MakeCurrent();
        world.random.Seed(12345);
        cameraObj = world.Create("Main Camera");
        cameraObj->tag = "MainCamera";
        cameraObj->SetLocalPosition({0, 0, -10});
        camera = cameraObj->AddComponent<engine::Camera>();
        camera->orthographicSize = 5;
        canvasObj = world.Create("Canvas");
        canvasObj->AddComponent<engine::RectTransform>();
        canvas = canvasObj->AddComponent<engine::Canvas>();
        canvas->FitScreen(world.screenWidth, world.screenHeight);
    }

    engine::Vector2 ScreenOfWorld(engine::Vector3 p) const { return camera->WorldToScreenPoint(p); }
    // Screen position of an object's centre: UI objects are in screen pixels already.
    engine::Vector2 ScreenOf(const engine::GameObject* o) const {
        return o->Rect() ? o->Position().xy() : ScreenOfWorld(o->Position());
    }

    void TapWorld(engine::Vector3 p) { Tap(ScreenOfWorld(p)); }
    void DragWorld(engine::Vector3 a, engine::Vector3 b, int frames = 10) {
        Drag(ScreenOfWorld(a), ScreenOfWorld(b), frames);
    }

    // A UI element under the canvas with a rectangle and an image.
    engine::GameObject* MakeUiImage(const std::string& name, engine::Vector2 pos, engine::Vector2 size,
                                    engine::GameObject* parent = nullptr) {
        engine::GameObject* o = world.Create(name, parent ? parent : canvasObj);
        auto* r = o->AddComponent<engine::RectTransform>();
        r->sizeDelta = size;
        o->AddComponent<engine::Image>();
        o->SetPosition({pos.x, pos.y, 0});
        return o;
    }

    bool Logged(const std::string& line) const { return world.log.Contains(line); }

    engine::World world;
    engine::HeadlessInput input;
    engine::GameObject* cameraObj;
    engine::Camera* camera;
    engine::GameObject* canvasObj;
    engine::Canvas* canvas;
};
