#pragma once
#include <string>

#include "engine/platform/SimulatedAds.h"
#include "progression/ProgressionFixture.h"
#include "scene/ServicesScene.h"
#include "services/VideoScript.h"

// The real scene with the service panels and the simulated video service in `mode`, installed in
// every world the test makes (RestartProgram included), so videos are watched as a player does:
// through the overlay and its close control.
class ServicesFixture : public ProgressionFixture {
protected:
    // Adds the service panels and the video stand-in to a scene's options.
    GameSceneOptions WithServices(GameSceneOptions o) {
        auto inner = o.addLevels;
        o.addLevels = [this, inner](SceneContext& ctx) {
            if (inner) inner(ctx);
            auto a = std::make_unique<engine::SimulatedAds>(mode);
            a->payOrder = payOrder;
            a->payGap = payGap;
            sim = a.get();
            seen_ = 0;
            ctx.world.services().ads = std::move(a);  // before VideoScript subscribes
            BuildServicePanels(ctx);
        };
        return o;
    }
    // Builds the scene and runs its first frame; when one runs already, starts the program again
    // (a new world on the stored values as they are now), so a table of cases can boot per case.
    void BootWith(GameSceneOptions o) {
        if (mm) RestartProgram(WithServices(std::move(o)));
        else Boot(WithServices(std::move(o)));
    }
    // Test levels (see TestLevels.h), starting at simple level `startLevel` when > 0.
    void BootServices(int startLevel = 0, int simple = 12) {
        GameSceneOptions o = TestLevelOptions(simple);
        o.startLevel = startLevel;
        BootWith(o);
    }

    VideoScript* Video() const { return VideoScript::_instance; }
    bool VideoReady() const { return Video() && Video()->isRevardedAvailable; }
    void WaitForVideoReady() { ASSERT_TRUE(StepUntil([&] { return VideoReady(); })); }
    bool OverlayShown() const { return Shown("VideoPanel"); }
    std::string OverlayTitle() const { return TextOf(Find("VideoPanel/Title")); }
    // Waits out the countdown and presses the close control.
    void WatchAndClose() {
        ASSERT_TRUE(StepUntil([&] { return OverlayShown(); }, 1)) << "no video on screen";
        ASSERT_TRUE(StepUntil([&] { return Shown("VideoClose"); }, 5)) << "no close control";
        Click("VideoClose");
    }
    // Names of the stand-in's recorded events since the last call, without the asks.
    std::vector<std::string> NewAdEvents() {
        std::vector<std::string> out;
        for (; seen_ < sim->events.size(); ++seen_) {
            const std::string& n = sim->events[seen_].name;
            if (n != "Show" && n != "Mode") out.push_back(n);
        }
        return out;
    }

    engine::AdsMode mode = engine::AdsMode::Available;
    engine::SimulatedAds::PayOrder payOrder = engine::SimulatedAds::PayOrder::PaidThenClosed;
    float payGap = 0.2f;
    engine::SimulatedAds* sim = nullptr;

private:
    size_t seen_ = 0;
};
