/*
 * Implements the scene tree on top of the world, which resolves handles, runs timers and refreshes
 * components. A parent pointer must agree with one entry in the parent's child list, or in the
 * world's root list when there is no parent. Only local transforms are stored; world values are
 * worked out by walking up the parents on each call. Changes to the active or enabled state go to
 * the world's refresh calls, which are skipped while it is building.
 */
#include "engine/Object.h"

#include <algorithm>
#include <cassert>

#include "engine/UI.h"
#include "engine/World.h"

namespace engine {

GameObject* ObjRef::Get() const {
    World* w = World::Current();
    return w ? w->Resolve(*this) : nullptr;
}

World& Component::world() const { return owner->world(); }

void Component::SetEnabled(bool value) {
    if (enabled == value) return;
    enabled = value;
    // Without an owner, or while the world is building, only the flag is stored.
    if (owner && !owner->world().Building()) owner->world().RefreshComponent(this, owner->ActiveInHierarchy());
}

void Component::Invoke(const std::string& name, float delay, std::function<void()> fn) {
    world().Invoke(this, name, delay, std::move(fn));
}
void Component::CancelInvoke(const std::string& name) { world().CancelInvoke(this, name); }
bool Component::IsInvoking(const std::string& name) const { return world().IsInvoking(this, name); }

GameObject::GameObject(World& w, std::string n) : name(std::move(n)), world_(&w) {}
GameObject::~GameObject() = default;

GameObject* GameObject::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

// Takes the first child with a matching name at each level and never backs up: with two children
// "a", the path "a/b" looks only in the first.
GameObject* GameObject::Find(const std::string& path) const {
    const GameObject* cur = this;
    size_t start = 0;
    while (cur) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        GameObject* next = nullptr;
        for (auto* c : cur->children_)
            if (c->name == part) { next = c; break; }
        if (slash == std::string::npos) return next;
        cur = next;
        start = slash + 1;
    }
    return nullptr;
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    for (GameObject* p = parent; p; p = p->parent_) assert(p != this && "an object cannot be its own ancestor");
    // These must be read before the parent changes, since they are computed by walking up the
    // current parents.
    const Vector3 worldPos = Position();
    const Vector3 worldScale = LossyScale();
    const bool wasActive = ActiveInHierarchy();
    world_->Detach(this);
    parent_ = parent;
    if (parent) parent->children_.push_back(this);
    else world_->roots_.push_back(this);
    if (worldPositionStays) {
        SetPosition(worldPos);
        const Vector3 ps = parent ? parent->LossyScale() : Vector3::One();
        auto div = [](float a, float b) { return b != 0 ? a / b : a; };
        // World scale 2 under a parent of scale 4 becomes local 0.5; a zero parent scale cannot be
        // divided out, so the world value is kept as local.
        localScale_ = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
    }
    world_->updateDirty_ = true;
    if (wasActive != ActiveInHierarchy() && !world_->building_) world_->Refresh(this);
}

int GameObject::SiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : world_->roots_;
    auto it = std::find(list.begin(), list.end(), this);
    return static_cast<int>(it - list.begin());
}

void GameObject::SetSiblingIndex(int index) {
    auto& list = parent_ ? parent_->children_ : world_->roots_;
    // The index counts positions after the removal: in A B C, moving A to 1 gives B A C.
    list.erase(std::find(list.begin(), list.end(), this));
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
    world_->updateDirty_ = true;
}

void GameObject::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

bool GameObject::ActiveInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->activeSelf_) return false;
    return true;
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    activeSelf_ = value;
    if (world_->building_) return;
    // Below an inactive ancestor the subtree was inactive and stays so, which leaves nothing to
    // refresh.
    if (parent_ && !parent_->ActiveInHierarchy()) return;
    world_->Refresh(this);
}

Vector3 GameObject::LocalPosition() const {
    if (rect_) {
        Vector2 ref = rect_->AnchorReference();
        return {ref.x + localPos_.x, ref.y + localPos_.y, localPos_.z};
    }
    return localPos_;
}

void GameObject::SetLocalPosition(Vector3 p) {
    if (rect_) {
        Vector2 ref = rect_->AnchorReference();
        localPos_ = {p.x - ref.x, p.y - ref.y, p.z};
    } else {
        localPos_ = p;
    }
}

// Works outward from this object to the root, so each ancestor acts on the point as already moved
// below it. At centre 10 with scale 2 and offset 1, x = 13 becomes 10 + 3 * 2 + 1 = 17.
Vector3 GameObject::DrawnPoint(Vector3 p, Vector2& scale) const {
    for (const GameObject* o = this; o; o = o->parent_) {
        if (o->DrawnAsIs()) continue;
        const Vector3 c = o->Position();
        const Vector2 k = o->drawScale;
        p = {c.x + (p.x - c.x) * k.x + o->drawOffset.x, c.y + (p.y - c.y) * k.y + o->drawOffset.y, p.z};
        scale = {scale.x * k.x, scale.y * k.y};
    }
    return p;
}

Vector3 GameObject::Position() const {
    Vector3 p = LocalPosition();
    // Local x 3 under a root parent at 10 with scale 2 lands at 10 + 3 * 2 = 16.
    for (const GameObject* o = parent_; o; o = o->parent_) p = o->LocalPosition() + p.Scaled(o->localScale_);
    return p;
}

void GameObject::SetPosition(Vector3 p) {
    if (!parent_) { SetLocalPosition(p); return; }
    const Vector3 base = parent_->Position();
    const Vector3 s = parent_->LossyScale();
    // On an axis the parent scales to zero, every local value lands on the same place, so 0 is
    // used.
    auto div = [](float a, float b) { return b != 0 ? a / b : 0.f; };
    SetLocalPosition({div(p.x - base.x, s.x), div(p.y - base.y, s.y), div(p.z - base.z, s.z)});
}

Vector3 GameObject::LossyScale() const {
    Vector3 s = localScale_;
    for (const GameObject* o = parent_; o; o = o->parent_) s = s.Scaled(o->localScale_);
    return s;
}

std::string GameObject::Path() const {
    std::string p = name;
    for (const GameObject* o = parent_; o; o = o->parent_) p = o->name + "/" + p;
    return p;
}

Component* GameObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->owner = this;
    raw->awoken = raw->started = raw->live = raw->destroyPending = false;
    if (auto* r = dynamic_cast<RectTransform*>(raw)) {
        // Read before rect_ is set: from then on localPos_ counts from the anchor reference. With
        // a reference of 40, a local x of 50 is stored as 10 and the object stays put.
        const Vector3 keep = LocalPosition();
        rect_ = r;
        SetLocalPosition(keep);
    }
    components_.push_back(std::move(c));
    if (!world_->building_) world_->RefreshComponent(raw, ActiveInHierarchy());
    return raw;
}

}  // namespace engine
