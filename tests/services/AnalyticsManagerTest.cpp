// Start-up of the social SDK and the game analytics service, and app activations on resume.
#include "ServicesFixture.h"

class AnalyticsManagerTest : public ServicesFixture {
protected:
    // Counts by name because Initialize is recorded in the same list and must not be taken for an
    // activation.
    int Activations() const {
        int n = 0;
        for (auto& r : services().social.calls) n += r.name == "ActivateApp";
        return n;
    }
};

namespace {
struct StartCase {
    engine::RuntimePlatform platform;
    int frameRate;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// StartCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const StartCase& c, std::ostream* os) { *os << engine::RuntimePlatformName(c.platform); }
}  // namespace

class AnalyticsStartUp : public AnalyticsManagerTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(AnalyticsStartUp, StartsBothServicesInOrderAndSetsTheFrameRateOnlyOnIPhone) {
    const StartCase& c = GetParam();
    // Has to come before Build, since the frame rate is already checked right after it.
    world().platform().runtime = c.platform;
    Build(WithServices(TestLevelOptions()));
    EXPECT_EQ(world().platform().targetFrameRate, c.frameRate);
    ASSERT_EQ(services().social.calls.size(), 1u);
    ASSERT_EQ(services().analytics.calls.size(), 1u);
    EXPECT_EQ(services().social.calls[0].name, "Initialize");
    EXPECT_EQ(services().analytics.calls[0].name, "Initialize");
    // The two services record into separate lists, so only the seq numbers can show which was
    // called first.
    EXPECT_LT(services().social.calls[0].seq, services().analytics.calls[0].seq);
    EXPECT_EQ(Activations(), 0);
    Step();  // the social SDK finishes its start-up: one activation
    EXPECT_EQ(Activations(), 1);
}

INSTANTIATE_TEST_SUITE_P(Platforms, AnalyticsStartUp,
                         ::testing::Values(StartCase{engine::RuntimePlatform::Android, -1},
                                           StartCase{engine::RuntimePlatform::Linux, -1},
                                           StartCase{engine::RuntimePlatform::IPhone, 60}),
                         [](const auto& info) { return std::string(engine::RuntimePlatformName(info.param.platform)); });

TEST_F(AnalyticsManagerTest, ResumingReportsAnActivationOnlyOnceTheSocialSdkIsUp) {
    Build(WithServices(TestLevelOptions()));
    world().NotifyPause(true);
    world().NotifyPause(false);  // back before the SDK has finished starting
    EXPECT_EQ(Activations(), 0);
    Step();
    EXPECT_EQ(Activations(), 1);  // its init-complete step
    world().NotifyPause(true);
    EXPECT_EQ(Activations(), 1);  // a pause reports nothing
    world().NotifyPause(false);
    world().NotifyPause(true);
    world().NotifyPause(false);
    // One from the completed start-up plus one for each of the two later resumes; the pause
    // between them adds none.
    EXPECT_EQ(Activations(), 3);
}

TEST_F(AnalyticsManagerTest, ASocialSdkThatFailsToStartIsLeftAlone) {
    services().social.failInit = true;
    Build(WithServices(TestLevelOptions()));
    // Time passes here and again after the resume, so a delayed retry or activation would still
    // show up in the call count.
    StepSeconds(1.f);
    world().NotifyPause(true);
    world().NotifyPause(false);
    StepSeconds(1.f);
    EXPECT_EQ(services().social.calls.size(), 1u);  // the one Initialize: no retry, no activation
    EXPECT_FALSE(services().social.IsInitialized());
}
