// A still screen sleeps until the next thing the world has timed: the wait must be exactly the
// time to it, and the frames run on waking must reach the frame in which it happens, no later.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

#include "engine/StillWait.h"
#include "engine/platform/Services.h"
#include "engine/platform/SimulatedAds.h"
#include "support/SceneFixture.h"

using namespace engine;

namespace {

constexpr double kNever = std::numeric_limits<double>::infinity();

class Timer : public ComponentT<Timer> {
public:
    const char* TypeName() const override { return "Timer"; }
};

class StillWaitTest : public SceneFixture {
protected:
    Timer* timer() {
        if (!timer_) timer_ = world.Create("timer")->AddComponent<Timer>();
        return timer_;
    }
    Timer* timer_ = nullptr;
};

}  // namespace

// Each case sets up one timed thing after a second of frames and says when it is due; the wait
// planned from it, then the frames run on waking, must make it happen in the last of those frames.
TEST_F(StillWaitTest, ASleepEndsInTheFrameWhereTheNextTimedThingHappens) {
    struct Case {
        const char* what;
        double due;  // seconds from the next frame
        std::function<std::function<bool()>(World&, Timer*)> setUp;  // returns whether it happened
    };
    const Case cases[] = {
        {"a delayed call", 2.5,
         [](World&, Timer* timer) {
             auto done = std::make_shared<bool>(false);
             timer->Invoke("later", 2.5f, [done] { *done = true; });
             return [done] { return *done; };
         }},
        {"the earlier of two delayed calls", 0.75,
         [](World&, Timer* timer) {
             auto done = std::make_shared<int>(0);
             timer->Invoke("late", 4.f, [done] { *done += 10; });
             timer->Invoke("early", 0.75f, [done] { *done += 1; });
             return [done] { return *done > 0; };
         }},
        {"a tween waiting out its delay", 1.2,
         [](World&, Timer* timer) {
             auto started = std::make_shared<bool>(false);
             TweenFloat(timer, nullptr, [started] { return *started = true, 0.f; }, [](float) {}, 1.f, 0.5f).SetDelay(1.2f);
             return [started] { return *started; };
         }},
        {"a video becoming available", 0.5,
         [](World& w, Timer*) {
             auto ads = std::make_unique<SimulatedAds>();
             auto seen = std::make_shared<bool>(false);
             ads->onAvailabilityChanged = [seen](bool v) { *seen = v; };
             ads->Tick(w.timeExact());
             ads->SetMode(AdsMode::Available);
             w.services().ads = std::move(ads);
             return [seen] { return *seen; };
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World& w = world;
        w.services().ads = std::make_unique<RewardedAds>();
        Step(60);  // the screen has been still for a second
        EXPECT_EQ(w.SecondsToNextDue(), kNever) << "nothing is timed yet";
        const std::function<bool()> happened = c.setUp(w, timer());
        // Starts from the setting up run in the next frame; a still screen comes after it.
        Step();
        ASSERT_FALSE(happened());
        const double due = w.SecondsToNextDue();
        EXPECT_NEAR(due, c.due - 1.0 / 60, 1e-4);
        const int ms = StillSleepMs(due, kNever);
        EXPECT_EQ(ms, static_cast<int>(std::ceil(due * 1000 - 1e-6))) << "slept other than the time to it";
        const int64_t frames = StillFramesOnWaking(ms / 1000.0, due, 60);
        for (int64_t i = 1; i < frames; ++i) {
            Step();
            ASSERT_FALSE(happened()) << "it happened before the wait was over, in frame " << i << " of " << frames;
        }
        Step();
        EXPECT_TRUE(happened()) << "the frames run on waking did not reach it";
        timer()->CancelInvoke("late");
    }
}

TEST_F(StillWaitTest, WorkForTheNextFrameMeansNoSleep) {
    Step(10);
    EXPECT_EQ(world.SecondsToNextDue(), kNever);
    GameObject* o = world.Create("moving");
    TweenPosition(o, {1, 0, 0}, 2.f);
    Step();
    EXPECT_EQ(world.SecondsToNextDue(), 0) << "a running tween";
    StepSeconds(2.1f);
    EXPECT_EQ(world.SecondsToNextDue(), kNever) << "the tween ended";

    world.services().publishing.LevelCompleted(1, [] {});
    EXPECT_EQ(world.SecondsToNextDue(), 0) << "a continuation waits for the next frame";
    Step();
    EXPECT_EQ(world.SecondsToNextDue(), kNever);

    world.Create("new")->AddComponent<Timer>();
    EXPECT_EQ(world.SecondsToNextDue(), 0) << "a component to start";
    Step();
    world.Destroy(o);
    EXPECT_EQ(world.SecondsToNextDue(), 0) << "an object to destroy";
}

TEST(StillWait, SleepsAndFramesOnWaking) {
    struct Case {
        const char* what;
        double due, limit;
        int ms;
        double slept;
        int64_t frames;
    };
    const Case cases[] = {
        {"nothing timed, no limit: until an event", kNever, kNever, -1, 0.3, 18},
        {"nothing timed, woken after a minute: a second of frames", kNever, kNever, -1, 60, 60},
        {"the run's limit comes first", 5, 2, 2000, 2, 120},
        {"due in 0.4 s, slept it all", 0.4, kNever, 400, 0.4, 25},
        {"due in 5 s, slept it all: every frame up to it", 5, kNever, 5000, 5, 301},
        {"due in 5 s, woken by an event after 1 s", 5, kNever, 5000, 1, 60},
        {"due now", 0, kNever, 0, 0, 1},
        {"a sleep that overran stops a second past the due frame", 0.5, kNever, 500, 30, 91},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(StillSleepMs(c.due, c.limit), c.ms);
        EXPECT_EQ(StillFramesOnWaking(c.slept, c.due, 60), c.frames);
    }
}
