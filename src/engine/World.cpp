/*
 * Keeps the objects of a scene in reusable slots, runs the lifecycle hooks of their components and
 * drives each frame. Refresh compares the state a component should have with its live flag and
 * calls the hooks for the difference; while building_ is set, Instantiate leaves that to the end
 * of the build. Step fixes the order of a frame: canvas fit, pointer, UI events, starts, updates,
 * due calls, tweens, settings, destruction. Destroy only queues, so pointers held by code running
 * in a frame last until FlushDestroys.
 */
#include "engine/World.h"

#include <algorithm>
#include <cassert>

#include "engine/Camera.h"
#include "engine/Physics.h"
#include "engine/Render.h"
#include "engine/UI.h"

namespace engine {

namespace {
World* g_current = nullptr;
// Times are sums of float steps; a call due at 0.85 s must run in the frame that reads 0.85 s.
constexpr double kTimeEpsilon = 1e-5;
}  // namespace

World::World()
    : settings_(std::make_unique<MemorySettings>()),
      platform_(std::make_unique<Platform>()),
      events_(std::make_unique<EventSystem>(*this)),
      services_(MakeFrameServices()) {
    g_current = this;
}

World::~World() {
    building_ = true;  // no hooks while tearing down
    invokes_.clear();
    // Another world may have become current since; that one stays.
    if (g_current == this) g_current = nullptr;
}

World* World::Current() { return g_current; }
void World::MakeCurrent() { g_current = this; }

GameObject* World::Create(const std::string& name, GameObject* parent) {
    uint32_t index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    // Taken after the slot vector has grown, because growing can move its elements.
    Slot& slot = slots_[index];
    slot.obj = std::make_unique<GameObject>(*this, name);
    GameObject* o = slot.obj.get();
    o->ref_ = ObjRef{index, slot.generation};
    o->parent_ = parent;
    if (parent) parent->children_.push_back(o);
    else roots_.push_back(o);
    ++liveObjects_;
    updateDirty_ = true;
    return o;
}

GameObject* World::Resolve(ObjRef r) const {
    if (r.index >= slots_.size()) return nullptr;
    const Slot& s = slots_[r.index];
    // The index finds the slot and the generation tells whether it still holds the same object. A
    // handle {3, 1} fails once DestroyNow has raised slot 3 to generation 2, even if a new object
    // already sits there.
    return s.generation == r.generation ? s.obj.get() : nullptr;
}

GameObject* World::FindPath(const std::string& path) const {
    size_t slash = path.find('/');
    std::string first = path.substr(0, slash);
    // Several roots may share a name, so a failed search under one goes on to the next.
    // "UI/Panel/Close" looks for a root "UI" and passes "Panel/Close" to its Find.
    for (auto* r : roots_) {
        if (r->name != first) continue;
        if (slash == std::string::npos) return r;
        if (auto* found = r->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

GameObject* World::CopyTree(const GameObject* original, GameObject* parent, CloneMap& map) {
    const bool wasBuilding = building_;
    building_ = true;  // hooks run once the whole copy exists
    GameObject* copy = Create(original->name, parent);
    copy->tag = original->tag;
    copy->activeSelf_ = original->activeSelf_;
    map[original] = copy;
    for (auto& c : original->components_) {
        if (c->destroyPending) continue;
        copy->Attach(c->Clone());
    }
    copy->localPos_ = original->localPos_;
    copy->localScale_ = original->localScale_;
    copy->drawScale = original->drawScale;
    for (auto* child : original->children_) CopyTree(child, copy, map);
    // Restores the caller's value rather than false: the recursive calls and a surrounding build
    // must stay in building mode.
    building_ = wasBuilding;
    return copy;
}

GameObject* World::Instantiate(const GameObject* original, GameObject* parent) {
    CloneMap map;
    GameObject* copy = CopyTree(original, parent, map);
    // Runs after the whole tree is copied, so that a component can be pointed at the copy of an
    // object that came later in the walk.
    for (auto& [from, to] : map)
        for (auto& c : to->components_) c->Remap(map);
    if (!building_) Refresh(copy);
    return copy;
}

void World::Destroy(GameObject* o) {
    if (!o || o->destroyPending_) return;
    // The flag keeps an object from being queued twice; a second entry would outlive the object it
    // points to.
    o->destroyPending_ = true;
    destroyQueue_.push_back(o);
}

void World::Destroy(Component* c) {
    if (!c || c->destroyPending) return;
    // Kept in place until the end of the frame, but no longer found or run.
    c->destroyPending = true;
    componentDestroyQueue_.push_back(c);
}

void World::BeginBuild() { building_ = true; }

void World::EndBuild() {
    building_ = false;
    // The scene wakes at this size: only a later change is news to it.
    fittedWidth_ = screenWidth;
    fittedHeight_ = screenHeight;
    fittedSafe_ = safeArea;
    // A copy, because Awake and OnEnable may create or remove roots.
    const auto roots = roots_;
    for (auto* r : roots) Refresh(r);
}

// Unlike EndBuild, leaves the fitted size alone, so a screen change not yet reported still reaches
// the components in the next Step. Components already in their right state are untouched by
// Refresh.
void World::EndLaterBuild() {
    building_ = false;
    const auto roots = roots_;
    for (auto* r : roots) Refresh(r);
}

void World::RefreshComponent(Component* c, bool objectActive) {
    if (c->destroyPending && !c->live) return;
    // Awake depends on the object being active, not on enabled: a disabled component wakes too,
    // once, but gets no OnEnable.
    if (objectActive && !c->awoken) {
        c->awoken = true;
        c->Awake();
        objectActive = c->owner->ActiveInHierarchy();  // Awake may change it
    }
    const bool want = objectActive && c->enabled && !c->destroyPending && c->awoken;
    if (want == c->live) return;
    // Set before the hook, so a Refresh started from inside it sees the new state and does not
    // call the hook again.
    c->live = want;
    updateDirty_ = true;
    if (want) {
        // A component turned off and on before its Start can be queued twice; the started flag
        // makes RunStarts call it once.
        if (!c->started) pendingStart_.push_back(c);
        c->OnEnable();
    } else {
        c->OnDisable();
    }
}

void World::Refresh(GameObject* o) {
    const bool active = o->ActiveInHierarchy();
    // Hooks may add or remove components and children; walk snapshots and re-check each.
    std::vector<Component*> comps;
    comps.reserve(o->components_.size());
    for (auto& c : o->components_) comps.push_back(c.get());
    for (auto* c : comps) {
        // Still attached?
        bool attached = false;
        // Compares addresses without touching c, which an earlier hook may have removed.
        for (auto& k : o->components_)
            if (k.get() == c) { attached = true; break; }
        if (attached) RefreshComponent(c, o->ActiveInHierarchy() && active);
    }
    // Under an active parent, children switched off themselves are skipped; under an inactive one
    // every child is visited, so that whatever is live there gets its OnDisable.
    const auto children = o->children_;
    for (auto* child : children)
        if (child->parent_ == o && (child->activeSelf_ || !active)) Refresh(child);
}

void World::Detach(GameObject* o) {
    auto& list = o->parent_ ? o->parent_->children_ : roots_;
    auto it = std::find(list.begin(), list.end(), o);
    if (it != list.end()) list.erase(it);
}

// Removes the raw pointers to c from the timed calls, the start queue and the update list. It must
// run before the component is freed, or a later frame would call into freed memory.
void World::ComponentGone(Component* c) {
    std::erase_if(invokes_, [c](const PendingInvoke& p) { return p.owner == c; });
    std::erase(pendingStart_, c);
    std::erase(updateList_, c);
    updateDirty_ = true;
}

void World::DestroyNow(GameObject* o) {
    // Disable hooks first (the subtree goes inactive), then destroy hooks, children first.
    if (o->ActiveInHierarchy()) {
        // Turning off the top object disables the whole subtree while it is still complete, so
        // OnDisable hooks can reach their neighbours.
        o->activeSelf_ = false;
        Refresh(o);
    }
    // Each child takes itself out of children_ in Detach, so the loop needs a copy.
    const auto children = o->children_;
    for (auto* child : children) DestroyNow(child);
    for (auto& c : o->components_) {
        if (c->live) { c->live = false; c->OnDisable(); }
        if (c->awoken) c->OnDestroy();
        ComponentGone(c.get());
    }
    tweens.KillAll(o);
    Detach(o);
    const uint32_t index = o->ref_.index;
    Slot& slot = slots_[index];
    // From here on every handle to the object resolves to null, and the slot can be used again.
    ++slot.generation;
    freeSlots_.push_back(index);
    --liveObjects_;
    // Keeps the object alive until the end of this function, while its slot is already empty.
    std::unique_ptr<GameObject> dying = std::move(slot.obj);
    // Objects still queued for destruction inside this subtree are gone now too.
    std::erase(destroyQueue_, o);
}

void World::FlushDestroys() {
    // Components first: their owner is needed here, and the second loop may free it. Each entry
    // leaves the queue before its hooks run, since hooks may queue more.
    while (!componentDestroyQueue_.empty()) {
        Component* c = componentDestroyQueue_.front();
        componentDestroyQueue_.erase(componentDestroyQueue_.begin());
        GameObject* o = c->owner;
        if (c->live) { c->live = false; c->OnDisable(); }
        if (c->awoken) c->OnDestroy();
        ComponentGone(c);
        // The object's shortcut to its rectangle must not outlive the component.
        if (o->rect_ == c) o->rect_ = nullptr;
        std::erase_if(o->components_, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
    }
    while (!destroyQueue_.empty()) {
        GameObject* o = destroyQueue_.front();
        destroyQueue_.erase(destroyQueue_.begin());
        DestroyNow(o);
    }
}

// Parents come before their children and siblings keep their order; an inactive object cuts off
// its whole subtree.
void World::CollectUpdates(GameObject* o, std::vector<Component*>& out) {
    if (!o->activeSelf_) return;
    for (auto& c : o->components_)
        if (c->live && c->UsesUpdate()) out.push_back(c.get());
    for (auto* child : o->children_) CollectUpdates(child, out);
}

const std::vector<Component*>& World::UpdateList() {
    if (updateDirty_) {
        updateList_.clear();
        for (auto* r : roots_) CollectUpdates(r, updateList_);
        updateDirty_ = false;
    }
    return updateList_;
}

void World::RunStarts() {
    if (pendingStart_.empty()) return;
    // The queue is emptied first, so components enabled by a Start wait for the next frame's
    // batch.
    auto batch = std::move(pendingStart_);
    pendingStart_.clear();
    for (auto* c : batch) {
        if (c->live && !c->started) {
            c->started = true;
            c->Start();
        } else if (!c->started) {
            // Disabled again before its Start: wait for the next enabling.
        }
    }
}

void World::Invoke(Component* owner, const std::string& name, float delay, std::function<void()> fn) {
    // The list is sorted by due time, then by sequence number, so calls due together run in the
    // order they were made. A negative delay counts as none.
    PendingInvoke p{time_ + std::max(0.f, delay), invokeSeq_++, owner, name, std::move(fn)};
    auto it = std::upper_bound(invokes_.begin(), invokes_.end(), p, [](const PendingInvoke& a, const PendingInvoke& b) {
        return a.due < b.due || (a.due == b.due && a.seq < b.seq);
    });
    invokes_.insert(it, std::move(p));
}

void World::CancelInvoke(Component* owner, const std::string& name) {
    std::erase_if(invokes_, [&](const PendingInvoke& p) { return p.owner == owner && p.name == name; });
}

bool World::IsInvoking(const Component* owner, const std::string& name) const {
    return std::any_of(invokes_.begin(), invokes_.end(),
                       [&](const PendingInvoke& p) { return p.owner == owner && p.name == name; });
}

void World::RunInvokes() {
    const uint64_t seqLimit = invokeSeq_;  // calls made while running wait for a later frame
    for (;;) {
        // The list is sorted, so the first entry older than the limit is also the earliest due.
        // One due at 0.85 runs when the clock reads 0.849995, as the gap is below kTimeEpsilon.
        auto it = std::find_if(invokes_.begin(), invokes_.end(), [&](const PendingInvoke& p) { return p.seq < seqLimit; });
        if (it == invokes_.end() || it->due > time_ + kTimeEpsilon) return;
        // Moved out and erased before the call, because fn may add or cancel calls and so shift
        // the list.
        PendingInvoke p = std::move(*it);
        invokes_.erase(it);
        p.fn();
    }
}

double World::SecondsToNextDue() const {
    // Work already queued needs a Step right away, whatever the timers say.
    if (!pendingStart_.empty() || !destroyQueue_.empty() || !componentDestroyQueue_.empty() || !playedPointer.empty())
        return 0;
    double next = std::min(tweens.SecondsToNextChange(time_), services_->SecondsToNextEvent(time_));
    // The first entry is the earliest. With the clock at 2.0 and that call due at 2.5 the answer
    // is at most 0.5; an overdue call gives 0, not a negative time.
    if (!invokes_.empty()) next = std::min(next, std::max(0.0, invokes_.front().due - time_));
    return next;
}

void World::Step(float dt) {
    g_current = this;
    deltaTime_ = dt;
    sound.now = time_;
    // Before the events, so that hit testing uses this frame's screen size.
    for (Canvas* c : canvases_) c->FitScreen(screenWidth, screenHeight, safeArea);
    if (screenWidth != fittedWidth_ || screenHeight != fittedHeight_ || !(safeArea == fittedSafe_)) NotifyScreenResize();
    services_->BeginFrame(frame_);
    input.pointerPlayed = false;
    if (!playedPointer.empty()) {
        // One step per frame, so a played press and its release each get their own pass through
        // Process.
        const PointerStep step = playedPointer.front();
        playedPointer.pop_front();
        input.pointerPlayed = true;
        input.touches.clear();
        input.pointer = step.position;
        input.buttonDown = step.kind == PointerStep::Kind::Down;
        input.buttonUp = step.kind == PointerStep::Kind::Up;
        // Held is also true in the frame of the press, together with buttonDown.
        input.buttonHeld = step.kind != PointerStep::Kind::Up;
    }
    events_->Process();
    services_->Tick(frame_, time_);

    RunStarts();
    // A component turned off by an earlier Update is skipped by the live check; one turned on
    // during the loop waits for a later frame.
    const std::vector<Component*> updates = UpdateList();
    for (auto* c : updates)
        if (c->live && c->started) c->Update();

    // After the updates, so a call with no delay made in an Update runs in the same frame.
    RunInvokes();
    tweens.Advance(time_);

    settings_->Commit();
    FlushDestroys();

    ++frame_;
    // The clock moves only here, so everything in a frame reads the same time. Tweens get the new
    // time at once, for those created before the next Step.
    time_ += dt;
    tweens.SetNow(time_);
}

void World::NotifyScreenResize() {
    // Noted first, so the next Step reports only a further change.
    fittedWidth_ = screenWidth;
    fittedHeight_ = screenHeight;
    fittedSafe_ = safeArea;
    events_->ScreenResized();
    std::vector<Component*> all;
    for (auto& s : slots_)
        if (s.obj)
            for (auto& c : s.obj->components_)
                if (c->live) all.push_back(c.get());
    // Two passes: AfterScreenResize starts once every component has had its OnScreenResize and can
    // rely on the others' new layout. The live check is repeated because a hook may turn others
    // off.
    for (auto* c : all)
        if (c->live) c->OnScreenResize();
    for (auto* c : all)
        if (c->live) c->AfterScreenResize();
}

void World::NotifyPause(bool paused) {
    // A snapshot, since a hook may create objects and so change the slots during the walk.
    const std::vector<Component*> all = [&] {
        std::vector<Component*> v;
        for (auto& s : slots_)
            if (s.obj)
                for (auto& c : s.obj->components_)
                    if (c->live) v.push_back(c.get());
        return v;
    }();
    for (auto* c : all)
        if (c->live) c->OnApplicationPause(paused);
}

const Sprite* World::AddSprite(const Sprite& s) {
    // A sprite added again under its name is overwritten in place: pointers handed out earlier
    // stay valid and show the new data.
    auto& slot = sprites_[s.name];
    if (!slot) slot = std::make_unique<Sprite>(s);
    else *slot = s;
    return slot.get();
}

const Sprite* World::FindSprite(const std::string& name) const {
    auto it = sprites_.find(name);
    return it == sprites_.end() ? nullptr : it->second.get();
}

Material* World::AddMaterial(const Material& m) {
    // Held by unique_ptr, so the returned pointer survives the growth of the vector.
    materials_.push_back(std::make_unique<Material>(m));
    return materials_.back().get();
}

int World::SortingLayerIndex(const std::string& name) const {
    for (size_t i = 0; i < sortingLayers_.size(); ++i)
        if (sortingLayers_[i] == name) return static_cast<int>(i);
    // An unknown name falls back to index 0, the same as the first layer.
    return 0;
}

void World::AddSortingLayer(const std::string& name) {
    if (std::find(sortingLayers_.begin(), sortingLayers_.end(), name) == sortingLayers_.end())
        sortingLayers_.push_back(name);
}

std::vector<Canvas*> World::RootCanvases() const {
    std::vector<Canvas*> out;
    for (Canvas* c : canvases_)
        if (c->IsRoot()) out.push_back(c);
    // canvases_ is in the order of enabling; sibling order decides instead, so that turning a root
    // off and on does not bring it to the front.
    std::sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) {
        return a->gameObject()->SiblingIndex() < b->gameObject()->SiblingIndex();
    });
    return out;
}

Camera* World::MainCamera() const {
    for (auto* c : cameras_)
        if (c->gameObject()->tag == "MainCamera") return c;
    // Without a tagged camera the first in the list serves; the result is null when there is none.
    return cameras_.empty() ? nullptr : cameras_.front();
}

}  // namespace engine
