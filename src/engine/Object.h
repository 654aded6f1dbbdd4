#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Math.h"

namespace engine {

class World;
class GameObject;
class Component;
class RectTransform;

// A weak handle to a scene object: an index and a generation, so a destroyed object reads as gone
// and a later object in the same slot is never mistaken for it.
struct ObjRef {
    uint32_t index = UINT32_MAX;
    uint32_t generation = 0;

    // The object, or nullptr once it has been destroyed (at the end of the frame it was removed in).
    GameObject* Get() const;
    explicit operator bool() const { return Get() != nullptr; }
    GameObject* operator->() const { return Get(); }
    bool operator==(const ObjRef&) const = default;
    void Reset() { *this = ObjRef{}; }
};

// Original-to-copy map that a copy hands to every copied component, so references inside the
// copied subtree can be pointed at the copies.
using CloneMap = std::unordered_map<const GameObject*, GameObject*>;

// Behaviour attached to a scene object. The engine calls the hooks at fixed moments of the frame.
class Component {
public:
    virtual ~Component() = default;
    Component() = default;
    Component(const Component& o) : enabled(o.enabled) {}
    Component& operator=(const Component&) = delete;

    GameObject* gameObject() const { return owner; }
    World& world() const;

    // Called once, when the object first becomes active in the hierarchy.
    virtual void Awake() {}
    // Each time the component becomes active and enabled.
    virtual void OnEnable() {}
    // Once, before the first Update.
    virtual void Start() {}
    // Every frame while active and enabled.
    virtual void Update() {}
    // Each time it stops being active and enabled.
    virtual void OnDisable() {}
    // When the component or its object is destroyed (only if it had awoken).
    virtual void OnDestroy() {}
    // The application was paused (true) or resumed (false).
    virtual void OnApplicationPause(bool /*paused*/) {}
    // The screen changed its size since the last frame; the root canvases are refitted already.
    virtual void OnScreenResize() {}
    // After every component's OnScreenResize: for what must follow the refitted layout.
    virtual void AfterScreenResize() {}

    // Whether Update needs to be called; data-only engine components say no.
    virtual bool UsesUpdate() const { return true; }
    // Type name for state dumps and diagnostics.
    virtual const char* TypeName() const = 0;
    // A copy of this component for Instantiate; not yet attached.
    virtual std::unique_ptr<Component> Clone() const = 0;
    // After a copy: repoint references to objects inside the copied subtree.
    virtual void Remap(const CloneMap& /*map*/) {}

    bool IsEnabled() const { return enabled; }
    // Behaviour.enabled: runs OnEnable/OnDisable at once when the effective state changes.
    void SetEnabled(bool value);
    // Active in the hierarchy and enabled.
    bool IsLive() const { return live; }

    // Runs fn after delay seconds of game time; cancelled when this component is destroyed.
    void Invoke(const std::string& name, float delay, std::function<void()> fn);
    // Cancels every pending delayed call of this component with that name.
    void CancelInvoke(const std::string& name);
    bool IsInvoking(const std::string& name) const;

private:
    friend class World;
    friend class GameObject;
    GameObject* owner = nullptr;
    bool enabled = true;
    bool awoken = false;
    bool started = false;
    bool live = false;
    bool destroyPending = false;
};

// Supplies Clone for a component class by copying it; Base is Component or a shared component base.
template <class T, class Base = Component>
class ComponentT : public Base {
public:
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<T>(static_cast<const T&>(*this));
    }
};

// A node of the scene tree: name, tag, active flag, transform, children and components.
class GameObject {
public:
    GameObject(World& w, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    World& world() const { return *world_; }
    ObjRef Ref() const { return ref_; }

    std::string name;
    std::string tag = "Untagged";

    // Hierarchy.
    GameObject* Parent() const { return parent_; }
    const std::vector<GameObject*>& Children() const { return children_; }
    int ChildCount() const { return static_cast<int>(children_.size()); }
    // The child at index, or nullptr when out of range.
    GameObject* GetChild(int index) const;
    // The first direct child with that name, or nullptr; "a/b" walks down a path.
    GameObject* Find(const std::string& path) const;
    // Reparents (nullptr: to the root). Keeps the world position by default.
    void SetParent(GameObject* parent, bool worldPositionStays = true);
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling() { SetSiblingIndex(0); }

    // Activation. SetActive runs the enabling or disabling hooks of the subtree at once.
    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const;
    void SetActive(bool value);
    // Destroy was called; the object is still present until the end of the frame.
    bool IsDestroyPending() const { return destroyPending_; }

    // Transform. Positions of UI objects are screen pixels; their local position is derived from
    // their anchors and anchored position.
    Vector3 LocalPosition() const;
    void SetLocalPosition(Vector3 p);
    Vector3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vector3 s) { localScale_ = s; }
    Vector3 Position() const;
    void SetPosition(Vector3 p);
    // The scale of the object in the world (product of the local scales up the chain).
    Vector3 LossyScale() const;
    // How much bigger the object and its subtree are drawn than their transforms say, across
    // and up, about the object's own position: for effects (a pop-in, a card turning) that must
    // not move or resize anything that rules, input or ray casts see. (1, 1) draws as is.
    Vector2 drawScale{1, 1};
    // How far the object and its subtree are drawn from their place (world units, or screen
    // pixels for UI objects): for a shake that must not move what input or a hint line reads.
    Vector2 drawOffset{0, 0};
    bool DrawnAsIs() const {
        return drawScale.x == 1 && drawScale.y == 1 && drawOffset.x == 0 && drawOffset.y == 0;
    }
    // Where a point of this object's subtree is drawn once the draw-only scale and offset of the
    // object and its ancestors apply; `scale` is multiplied by their scale.
    Vector3 DrawnPoint(Vector3 p, Vector2& scale) const;
    // Path from the root, names joined by '/'.
    std::string Path() const;

    // Components.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (!c->destroyPending)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    // The first component of type T on this object or its ancestors.
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
    Component* Attach(std::unique_ptr<Component> c);
    RectTransform* Rect() const { return rect_; }

private:
    friend class World;
    friend class RectTransform;
    World* world_;
    ObjRef ref_;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    RectTransform* rect_ = nullptr;
    Vector3 localPos_;  // for UI objects: x, y are the anchored position
    Vector3 localScale_ = Vector3::One();
    bool activeSelf_ = true;
    bool destroyPending_ = false;
};

}  // namespace engine
