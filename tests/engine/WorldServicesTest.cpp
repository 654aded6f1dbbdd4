/*
 * Checks what the world offers to components: settings, ray casts, camera mapping, random numbers,
 * publishing calls and links. The tests that depend on time step whole frames, since settings are
 * committed and publishing continuations run at frame boundaries. The others call the service
 * directly and compare its answer with values worked out by hand.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/Physics.h"
#include "engine/platform/Services.h"
#include "support/SceneFixture.h"

using namespace engine;

namespace {
// Writes twice in one Update and reads the commit count between the writes, so a commit made by
// Set itself would show up. The unchecked cast holds only while the fixture's settings are a
// MemorySettings.
class Writer : public ComponentT<Writer> {
public:
    const char* TypeName() const override { return "Writer"; }
    void Update() override {
        ++frame;
        world().settings().Set("A", frame);
        seenCommitsDuringFrame = static_cast<MemorySettings&>(world().settings()).commits;
        world().settings().Set("B", frame);
    }
    int frame = 0;
    // Starts at -1 so that an Update that never ran cannot pass for a frame that saw no commits.
    int seenCommitsDuringFrame = -1;
};

class WorldServicesTest : public SceneFixture {};
}  // namespace

TEST_F(WorldServicesTest, OneFramesWritesCommitTogetherAtTheEndOfTheFrame) {
    auto* w = world.Create("writer")->AddComponent<Writer>();
    auto& store = static_cast<MemorySettings&>(world.settings());
    Step(3);
    EXPECT_EQ(store.commits, 3);
    // In the third frame only the commits of the first two have happened.
    EXPECT_EQ(w->seenCommitsDuringFrame, 2) << "no commit between the writes of one frame";
    EXPECT_EQ(store.Get("A"), 3);
    EXPECT_EQ(store.Get("B"), 3);
    EXPECT_EQ(store.Get("absent"), 0);
    EXPECT_FALSE(store.Has("absent"));
}

TEST_F(WorldServicesTest, RayCastsFindTheNearestBoxAndThePolygonUnderThePoint) {
    auto box = [&](const char* name, Vector3 pos) {
        GameObject* o = world.Create(name);
        o->SetPosition(pos);
        o->AddComponent<BoxCollider>();
        return o;
    };
    // The far box is created first, so returning the first hit instead of the nearest would fail.
    // The near box is centred 0.2 off the ray, so the hit depends on its extent.
    box("far", {1, 1, 5});
    GameObject* nearBox = box("near", {1.2f, 1, 0});
    GameObject* off = box("off", {3, 3, 0});
    off->GetComponent<BoxCollider>()->SetEnabled(false);
    const Ray ray = camera->ScreenPointToRay(ScreenOfWorld({1, 1, 0}));
    ASSERT_NE(Physics::Raycast(ray), nullptr);
    EXPECT_EQ(Physics::Raycast(ray)->gameObject(), nearBox);
    EXPECT_EQ(Physics::Raycast(camera->ScreenPointToRay(ScreenOfWorld({3, 3, 0}))), nullptr) << "disabled";

    GameObject* tri = world.Create("tri");
    tri->SetPosition({-2, 0, 0});
    // With the object at (-2, 0) the corners lie at (-3, -1), (-1, -1) and (-2, 1) in the world.
    // The miss below, (-1.2, 0.9), is inside their bounding box, but at that height the triangle
    // only spans x from -2.05 to -1.95, so a test of bounds alone would fail.
    tri->AddComponent<PolygonCollider2D>()->points = {{-1, -1}, {1, -1}, {0, 1}};
    EXPECT_EQ(Physics::Raycast2D({-2, 0}, {0, 0})->gameObject(), tri);
    EXPECT_EQ(Physics::Raycast2D({-1.2f, 0.9f}, {0, 0}), nullptr);
    tri->SetActive(false);
    EXPECT_EQ(Physics::Raycast2D({-2, 0}, {0, 0}), nullptr);
}

TEST_F(WorldServicesTest, CameraMapsScreenAndWorldBothWays) {
    // 1080 x 1920, size 5: the screen is 5.625 x 10 world units around (0, 0).
    EXPECT_EQ(camera->ScreenToWorldPoint({540, 960}).xy(), Vector2(0, 0));
    const Vector3 corner = camera->ScreenToWorldPoint({1080, 1920});
    // Half the height is 5, and half the width is 5 * 1080 / 1920 = 2.8125.
    EXPECT_NEAR(corner.x, 2.8125f, 1e-5);
    EXPECT_NEAR(corner.y, 5.f, 1e-5);
    const Vector2 back = camera->WorldToScreenPoint({1.5f, -2, 0});
    EXPECT_NEAR(camera->ScreenToWorldPoint(back).x, 1.5f, 1e-4);
    EXPECT_NEAR(camera->ScreenToWorldPoint(back).y, -2.f, 1e-4);
}

TEST_F(WorldServicesTest, RandomRangeIsUniformExclusiveAndRepeatable) {
    Random a(7), b(7);
    std::array<int, 3> counts{};
    for (int i = 0; i < 3000; ++i) {
        const int v = a.Range(0, 3);
        // Both generators share a seed and must draw once per round to stay in step.
        ASSERT_EQ(v, b.Range(0, 3));
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        ++counts[static_cast<size_t>(v)];
    }
    // 3000 draws over three values average 1000 each; the fixed seed makes the counts the same on
    // every run.
    for (int c : counts) EXPECT_NEAR(c, 1000, 120);
    EXPECT_EQ(a.Range(4, 4), 4) << "an empty range gives its lower end";
}

TEST_F(WorldServicesTest, PublishingContinuationsRunOnALaterFrameNeverInsideTheCall) {
    auto& sdk = world.services().publishing;
    int ran = 0;
    Step();
    // The continuation is only queued here, so the caller can finish its own work before it runs.
    sdk.LevelCompleted(3, [&] { ++ran; });
    EXPECT_EQ(ran, 0);
    Step();
    EXPECT_EQ(ran, 1);
    ASSERT_EQ(sdk.calls.size(), 1u);
    EXPECT_EQ(sdk.calls[0].data["level"], 3);
}

TEST_F(WorldServicesTest, OnlyHttpsLinksWithAHostAreOpened) {
    // Besides other schemes, the list has an https link with nothing after the slashes, one with
    // an empty host and one with a space in the host.
    for (const char* bad : {"http://x.org", "file:///etc/passwd", "https://", "https:///x", "https://a b", "javascript:x"})
        EXPECT_FALSE(world.platform().OpenURL(bad)) << bad;
    EXPECT_TRUE(world.platform().OpenURL("https://example.org/app"));
}
