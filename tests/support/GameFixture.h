#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/Content.h"
#include "engine/Camera.h"
#include "engine/Render.h"
#include "engine/Settings.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "engine/headless/HeadlessInput.h"
#include "support/FrameDriver.h"
#include "engine/platform/Services.h"
#include "input/InputController.h"
#include "progression/MainManager.h"
#include "scene/GameScene.h"
#include "scene/SceneContext.h"

// A rewarded-video service driven by the test: Show records the placement and nothing else;
// the test then fires the events it wants, in the order it wants.
class ScriptedAds : public engine::RewardedAds {
public:
    void Show(const std::string& placement) override {
        lastPlacement = placement;
        shows.push_back(placement);
        if (failCode) {
            if (onShowFailed) onShowFailed(failCode);
            return;
        }
        if (onOpened) onOpened();
        if (onStarted) onStarted();
    }
    void Pay() { if (onRewarded) onRewarded(lastPlacement); }
    void Close() { if (onClosed) onClosed(); }
    std::vector<std::string> shows;
    int failCode = 0;  // non-zero: every show fails with this code
};

// The real game scene, headless, with an in-memory store.
//
//   Boot();                          // build the scene and run the first frame (start-up)
//   EXPECT_EQ(LabelText(), "LEVEL 1");
//   Click("nextButton");             // tap a visible control at its screen position
//   StepSeconds(1.7f);               // let delayed calls and tweens run
//   RestartProgram();                // a new world sharing a copy of the stored settings
//
// Build options (GameSceneOptions) let a test leave out the real level kinds or add level
// objects of its own (options.addLevels runs inside the build, before bonus levels are ordered).
// Everything else about the scene is the game's own.
class GameFixture : public ::testing::Test, public FrameDriver<GameFixture> {
protected:
    friend class FrameDriver<GameFixture>;
    engine::World& DrivenWorld() { return *world_; }
    engine::HeadlessInput& DrivenInput() { return input; }

    GameFixture() { NewWorld(); }
    ~GameFixture() override {
        InputController::ClearSubscribers();
        world_.reset();
    }

    // The content of content/, loaded once per test binary.
    static const content::Content& Content() {
        static const content::Content c = content::LoadContent(FP_CONTENT_DIR);
        return c;
    }

    // Builds the scene; the first Step() then runs start-up (the first level is chosen).
    void Build(const GameSceneOptions& options = {}) {
        mm = BuildGameScene(*world_, Content(), options);
    }
    // Builds the scene and runs the first frame.
    void Boot(const GameSceneOptions& options = {}) {
        Build(options);
        Step();
    }
    // Ends this run of the program and starts another on a copy of the stored settings.
    void RestartProgram(const GameSceneOptions& options = {}) {
        auto values = store->values;
        InputController::ClearSubscribers();
        world_.reset();
        NewWorld();
        store->values = values;
        Boot(options);
    }

    // ---- Time and input: FrameDriver (Step, StepSeconds, StepUntil, Press, MoveTo, Release, Tap, Drag) ----
    // Screen position of an object's centre (UI objects are in pixels, world objects projected).
    engine::Vector2 ScreenOf(const engine::GameObject* o) const {
        return o->Rect() ? o->Position().xy() : world().MainCamera()->WorldToScreenPoint(o->Position());
    }
    void TapObject(const engine::GameObject* o) { Tap(ScreenOf(o)); }
    void DragObjects(const engine::GameObject* a, const engine::GameObject* b, int frames = 10) {
        Drag(ScreenOf(a), ScreenOf(b), frames);
    }
    // Taps a control by object name; the test fails when it is not shown.
    void Click(const std::string& name) { Click(Find(name)); }
    void Click(const engine::GameObject* control) {
        ASSERT_NE(control, nullptr);
        ASSERT_TRUE(control->ActiveInHierarchy()) << control->Path() << " is hidden";
        TapObject(control);
    }

    // ---- State ----
    engine::World& world() const { return *world_; }
    engine::Services& services() const { return world_->services(); }
    // The first object with that name, depth first from the roots. A path ("ratingPanel/Card/Close")
    // starts at the first object named like its first part.
    engine::GameObject* Find(const std::string& name) const {
        if (const size_t slash = name.find('/'); slash != std::string::npos) {
            engine::GameObject* head = Find(name.substr(0, slash));
            return head ? head->Find(name.substr(slash + 1)) : nullptr;
        }
        std::function<engine::GameObject*(engine::GameObject*)> walk = [&](engine::GameObject* o) -> engine::GameObject* {
            if (o->name == name) return o;
            for (auto* c : o->Children())
                if (auto* f = walk(c)) return f;
            return nullptr;
        };
        for (auto* r : world().Roots())
            if (auto* f = walk(r)) return f;
        return nullptr;
    }
    bool Shown(const engine::GameObject* o) const { return o && o->ActiveInHierarchy(); }
    bool Shown(const std::string& name) const { return Shown(Find(name)); }
    // The text of the label on an object, or of its first labelled child.
    static std::string TextOf(const engine::GameObject* o) {
        if (!o) return "";
        if (auto* t = o->GetComponent<engine::Text>()) return t->text;
        for (auto* c : o->Children())
            if (auto* t = c->GetComponent<engine::Text>()) return t->text;
        return "";
    }
    std::string LabelText() const { return TextOf(mm->levelLabel); }
    int Stored(const std::string& key) const { return store->Get(key); }
    bool HasStored(const std::string& key) const { return store->Has(key); }
    // Publishing-SDK calls as "LevelStarted 1", "LevelCompleted 1", ... in order.
    std::vector<std::string> SdkEvents() const {
        std::vector<std::string> out;
        for (auto& r : services().publishing.calls)
            out.push_back(r.data.contains("level") ? r.name + " " + std::to_string(r.data["level"].get<int>()) : r.name);
        return out;
    }
    std::string LastSdkEvent() const {
        auto e = SdkEvents();
        return e.empty() ? "" : e.back();
    }
    bool Logged(const std::string& line) const { return world().log.Contains(line); }
    // Replaces the ad service by a ScriptedAds; call before Build (VideoScript subscribes then).
    // Kept across RestartProgram.
    ScriptedAds* InstallScriptedAds() {
        useScriptedAds_ = true;
        auto a = std::make_unique<ScriptedAds>();
        ads = a.get();
        services().ads = std::move(a);
        return ads;
    }
    // Reports rewarded-video availability as the ad service does.
    void SetVideoAvailable(bool available) {
        auto& ads = *services().ads;
        ASSERT_TRUE(ads.onAvailabilityChanged) << "nothing subscribed to the ad service";
        ads.onAvailabilityChanged(available);
    }

    MainManager* mm = nullptr;
    ScriptedAds* ads = nullptr;  // set by InstallScriptedAds
    engine::MemorySettings* store = nullptr;
    engine::HeadlessInput input;

private:
    void NewWorld() {
        world_ = std::make_unique<engine::World>();
        world_->MakeCurrent();
        world_->random.Seed(12345);
        auto s = std::make_unique<engine::MemorySettings>();
        store = s.get();
        world_->SetSettings(std::move(s));
        input = engine::HeadlessInput{};
        mm = nullptr;
        ads = nullptr;
        if (useScriptedAds_) InstallScriptedAds();
    }
    bool useScriptedAds_ = false;
    std::unique_ptr<engine::World> world_;
};
