/*
 * Checks when and in which order the engine's world calls the hooks of its components, and what
 * switching, moving, copying and destroying objects does to them. A recording component appends
 * its id and the hook's name to one shared list, emptied before each test, so whole sequences can
 * be compared. Updates are counted instead of listed, and a test can hang a callback on them to
 * act in the middle of the update pass. Work that waits for a frame, such as Start, delayed calls
 * and destruction, shows its effect after the fixture steps the world.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/SceneFixture.h"

using namespace engine;

namespace {
// Global, so that entries outlive the components that wrote them and OnDestroy can still be
// checked once its component is gone.
std::vector<std::string> g_events;

class Recorder : public ComponentT<Recorder> {
public:
    explicit Recorder(std::string id = "") : id(std::move(id)) {}
    const char* TypeName() const override { return "Recorder"; }
    void Awake() override { g_events.push_back(id + ".Awake"); }
    void OnEnable() override { g_events.push_back(id + ".OnEnable"); }
    void Start() override { g_events.push_back(id + ".Start"); }
    // Counts before calling back, so a callback sees the current update included. The check is
    // needed because calling an empty std::function throws.
    void Update() override {
        ++updates;
        if (onUpdate) onUpdate();
    }
    void OnDisable() override { g_events.push_back(id + ".OnDisable"); }
    void OnDestroy() override { g_events.push_back(id + ".OnDestroy"); }
    std::string id;
    int updates = 0;
    std::function<void()> onUpdate;
};

class LifecycleTest : public SceneFixture {
protected:
    LifecycleTest() { g_events.clear(); }
};
}  // namespace

TEST_F(LifecycleTest, SetActiveRunsEnableAndDisableHooksAtOnceDepthFirst) {
    // The root is still active while the recorders are added. The build bracket has to hold their
    // hooks back until it is switched off, or the list wouldn't be empty below.
    world.BeginBuild();
    GameObject* a = world.Create("a");
    a->AddComponent<Recorder>("a");
    GameObject* b = world.Create("b", a);
    b->AddComponent<Recorder>("b");
    GameObject* c = world.Create("c", b);
    c->AddComponent<Recorder>("c");
    GameObject* d = world.Create("d", a);
    d->AddComponent<Recorder>("d");
    a->SetActive(false);
    world.EndBuild();
    EXPECT_TRUE(g_events.empty()) << "nothing wakes on an inactive object";

    a->SetActive(true);
    // Each object gets both of its hooks before its children get theirs, and c, a child of b,
    // comes before b's sibling d.
    EXPECT_EQ(g_events, (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "c.Awake",
                                                  "c.OnEnable", "d.Awake", "d.OnEnable"}));
    g_events.clear();
    a->SetActive(false);
    EXPECT_EQ(g_events, (std::vector<std::string>{"a.OnDisable", "b.OnDisable", "c.OnDisable", "d.OnDisable"}));
    g_events.clear();
    a->SetActive(true);  // Awake only once
    EXPECT_EQ(g_events, (std::vector<std::string>{"a.OnEnable", "b.OnEnable", "c.OnEnable", "d.OnEnable"}));
}

TEST_F(LifecycleTest, StartRunsBeforeFirstUpdateAndEnablingDuringUpdateWaitsAFrame) {
    GameObject* a = world.Create("a");
    auto* ra = a->AddComponent<Recorder>("a");
    GameObject* b = world.Create("b");
    // Switched off before the recorder is added, so its Awake waits for the first activation.
    b->SetActive(false);
    auto* rb = b->AddComponent<Recorder>("b");
    // Runs inside a's Update, in the middle of the pass. Awake and OnEnable must follow at once,
    // while Start and the first Update wait for the next frame.
    ra->onUpdate = [&] { b->SetActive(true); };
    Step();
    EXPECT_EQ(ra->updates, 1);
    EXPECT_EQ(rb->updates, 0) << "enabled during the update pass: runs from the next frame";
    EXPECT_EQ(g_events, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "b.Awake", "b.OnEnable"}));
    Step();
    EXPECT_EQ(rb->updates, 1);
    EXPECT_EQ(g_events.back(), "b.Start");
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrameAndWeakHandlesSeeIt) {
    GameObject* parent = world.Create("parent");
    GameObject* child = world.Create("child", parent);
    child->AddComponent<Recorder>("child");
    ObjRef ref = child->Ref();
    // Only marks the child: until the frame ends it stays linked to its parent, and handles to it
    // stay valid.
    world.Destroy(child);
    EXPECT_EQ(parent->Find("child"), child) << "still found until the end of the frame";
    EXPECT_EQ(parent->ChildCount(), 1);
    EXPECT_TRUE(ref);
    Step();
    EXPECT_FALSE(ref);
    EXPECT_EQ(parent->ChildCount(), 0);
    EXPECT_EQ(g_events.back(), "child.OnDestroy");
    // A new object in the freed slot is not mistaken for the old one.
    GameObject* fresh = world.Create("fresh");
    EXPECT_FALSE(ref);
    EXPECT_TRUE(fresh->Ref());
}

TEST_F(LifecycleTest, DelayedCallsRunWhenDueInOrderAndDieWithTheirComponent) {
    GameObject* o = world.Create("o");
    auto* r = o->AddComponent<Recorder>("r");
    std::vector<std::string> calls;
    // Queued first but due last, so the order of the results shows sorting by due time. The two
    // calls due at 0.25 s keep the order they were queued in.
    r->Invoke("late", 0.5f, [&] { calls.push_back("late@" + std::to_string(world.frameCount())); });
    r->Invoke("early", 0.25f, [&] { calls.push_back("early@" + std::to_string(world.frameCount())); });
    r->Invoke("again", 0.25f, [&] { calls.push_back("again"); });
    EXPECT_TRUE(r->IsInvoking("late"));
    // Steps 30 frames, numbered 0 to 29. The call due at 0.5 s belongs to frame 30, so it takes
    // the one further Step.
    StepSeconds(0.5f);
    EXPECT_EQ(calls, (std::vector<std::string>{"early@15", "again"})) << "0.25 s is frame 15 at 60 fps";
    Step();
    EXPECT_EQ(calls.back(), "late@30");

    r->Invoke("never", 0.1f, [&] { calls.push_back("never"); });
    r->Invoke("cancelled", 0.1f, [&] { calls.push_back("cancelled"); });
    r->CancelInvoke("cancelled");
    // Takes the pending "never" call along with its component. The count stays at three although a
    // full second passes, far beyond the 0.1 s delay.
    world.Destroy(o);
    StepSeconds(1);
    EXPECT_EQ(calls.size(), 3u);
}

TEST_F(LifecycleTest, ReparentKeepsWorldPositionAndCopyDuplicatesComponentsAndChildren) {
    GameObject* a = world.Create("a");
    a->SetLocalPosition({1, 2, 0});
    a->SetLocalScale({2, 2, 1});
    GameObject* b = world.Create("b", a);
    b->SetLocalPosition({1, 1, 0});
    // The parent's scale applies to the child's offset: 1 + 2 * 1 = 3 and 2 + 2 * 1 = 4. Detaching
    // turns the inherited scale into the child's own, and attaching again undoes it: (3 - 1) / 2 =
    // 1.
    EXPECT_EQ(b->Position(), Vector3(3, 4, 0));
    b->SetParent(nullptr);
    EXPECT_EQ(b->Position(), Vector3(3, 4, 0));
    EXPECT_EQ(b->LocalScale(), Vector3(2, 2, 1));
    b->SetParent(a);
    EXPECT_EQ(b->LocalPosition(), Vector3(1, 1, 0));

    GameObject* kid = world.Create("kid", b);
    kid->AddComponent<Recorder>("kid");
    kid->tag = "Smile";
    GameObject* copy = world.Instantiate(b, nullptr);
    EXPECT_EQ(copy->name, "b");
    ASSERT_EQ(copy->ChildCount(), 1);
    EXPECT_EQ(copy->GetChild(0)->tag, "Smile");
    // The copy must have a component of its own that carries the same data, not share the
    // original's.
    EXPECT_NE(copy->GetChild(0)->GetComponent<Recorder>(), kid->GetComponent<Recorder>());
    EXPECT_EQ(copy->GetChild(0)->GetComponent<Recorder>()->id, "kid");
    // The copy isn't hung under its source, and an index past the last child gives null.
    EXPECT_EQ(b->GetChild(1), nullptr);
}

TEST_F(LifecycleTest, UpdateCostIgnoresInactiveSubtrees) {
    GameObject* hidden = world.Create("hidden");
    hidden->SetActive(false);
    for (int i = 0; i < 100; ++i) world.Create("x", hidden)->AddComponent<Recorder>("x");
    GameObject* live = world.Create("live");
    auto* r = live->AddComponent<Recorder>("live");
    Step();
    // The hundred recorders under the hidden object aren't even on the list the frame walks, so
    // hidden objects add nothing to its length.
    EXPECT_EQ(world.UpdateList().size(), 1u);
    EXPECT_EQ(r->updates, 1);
}
