#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/FrameServices.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Platform.h"
#include "engine/Random.h"
#include "engine/Settings.h"
#include "engine/Sound.h"
#include "engine/Tween.h"

namespace engine {

class Camera;
class Canvas;
class Collider;
class EventSystem;
struct Sprite;
struct Material;
struct Services;

// The scene and everything a frame needs: objects, time, delayed calls, tweens, stored settings,
// input, random numbers, the log and the platform services. One frame, in order:
//   1. the backend fills `input`;
//   2. UI pointer events (press, drag, release with drop, clicks, selection); then the platform
//      services deliver their events and the continuations asked for in an earlier frame;
//   3. Start of components enabled since the last frame, then Update of every live component in
//      scene order;
//   4. delayed calls that are due, in due-time order; then tweens advance and complete;
//   5. stored-setting writes of the frame commit together; deferred destroys happen;
//   6. the backend draws.
// Every pass works on a snapshot: what is added during a pass runs from the next frame.
class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world that static helpers of the game reach; the last one made current.
    static World* Current();
    void MakeCurrent();

    // Objects.
    GameObject* Create(const std::string& name, GameObject* parent = nullptr);
    // Copies an object with its components and children under parent (nullptr: the root).
    GameObject* Instantiate(const GameObject* original, GameObject* parent = nullptr);
    // Removes the object at the end of the frame; it is still found until then.
    void Destroy(GameObject* o);
    void Destroy(Component* c);
    GameObject* Resolve(ObjRef r) const;
    const std::vector<GameObject*>& Roots() const { return roots_; }
    // An object by its path from the root ("Canvas/Panel/Button"), or nullptr.
    GameObject* FindPath(const std::string& path) const;
    size_t ObjectCount() const { return liveObjects_; }

    // Scene building: components added between these calls wake together at EndBuild, in scene
    // order, so they see the scene as built.
    void BeginBuild();
    void EndBuild();
    // Ends the build of a part added to a scene whose frames run already: its components wake as
    // at EndBuild, and a screen change since the last frame is still news to the whole scene.
    void EndLaterBuild();
    bool Building() const { return building_; }

    // Runs one frame of dt seconds (steps 2 to 5). The input must already be filled.
    void Step(float dt);
    // Tells every live component that the application was paused or resumed.
    void NotifyPause(bool paused);

    // Game time at the start of the current frame, and the length of the last frame.
    float time() const { return static_cast<float>(time_); }
    double timeExact() const { return time_; }
    float deltaTime() const { return deltaTime_; }
    int64_t frameCount() const { return frame_; }

    // Delayed calls.
    void Invoke(Component* owner, const std::string& name, float delay, std::function<void()> fn);
    void CancelInvoke(Component* owner, const std::string& name);
    bool IsInvoking(const Component* owner, const std::string& name) const;
    size_t PendingInvokes() const { return invokes_.size(); }
    // Game seconds from the start of the next frame until something timed is due (a delayed call,
    // a tween's delay ending, a service's timed event); 0 when the next frame has work anyway
    // (starts, destroys, running tweens, events waiting for a frame); infinity when nothing is
    // timed. A still screen may sleep this long and show nothing late.
    double SecondsToNextDue() const;

    // Services.
    InputState input;
    // Pointer steps the game plays itself, one a frame, each in place of the device's pointer in
    // its frame (input.pointerPlayed tells that frame so).
    std::deque<PointerStep> playedPointer;
    Random random;
    Log log;
    // Which face the game's texts are drawn in ("latin", "cyrillic", "ar", "hi", "ja", "ko",
    // "zh"), as the language in use needs; a label's own Text::font overrides it.
    std::string textFont = "latin";
    TweenManager tweens;
    // Effects and the music loop; the backend sets its output.
    Sound sound;
    Settings& settings() { return *settings_; }
    void SetSettings(std::unique_ptr<Settings> s) { settings_ = std::move(s); }
    Platform& platform() { return *platform_; }
    void SetPlatform(std::unique_ptr<Platform> p) { platform_ = std::move(p); }
    EventSystem& events() { return *events_; }
    // The stand-ins of the SDKs the game talks to; they deliver their events inside the frame.
    // (Defined with them, in engine/platform/Services.cpp.)
    Services& services();

    // Screen size in pixels; the headless screen is 1080 x 1920. A backend may change it before
    // any frame: the frame then starts by refitting the canvases and telling every live
    // component (OnScreenResize), before any input is handled.
    int screenWidth = 1080;
    int screenHeight = 1920;
    // Pixels along each edge that system bars or cut-outs cover; the layout keeps clear of them.
    Insets safeArea;

    // Sprites by name. Registered once; pointers stay valid for the world's life.
    const Sprite* AddSprite(const Sprite& s);
    const Sprite* FindSprite(const std::string& name) const;
    const std::map<std::string, std::unique_ptr<Sprite>>& Sprites() const { return sprites_; }
    // Materials are shared by the line strips that use them.
    Material* AddMaterial(const Material& m);
    // Sorting layers, drawn in the order they were added; "Default" is first.
    int SortingLayerIndex(const std::string& name) const;
    void AddSortingLayer(const std::string& name);

    // The first live camera tagged "MainCamera".
    Camera* MainCamera() const;
    // Live root canvases, in root order.
    std::vector<Canvas*> RootCanvases() const;
    // Live colliders, in the order they were enabled.
    const std::vector<Collider*>& Colliders() const { return colliders_; }

    // Live components that take Update, in scene order (rebuilt when activation changes).
    const std::vector<Component*>& UpdateList();

private:
    friend class GameObject;
    friend class Component;
    friend class Camera;
    friend class Collider;
    friend class Canvas;

    struct Slot {
        std::unique_ptr<GameObject> obj;
        uint32_t generation = 1;
    };
    struct PendingInvoke {
        double due;
        uint64_t seq;
        Component* owner;
        std::string name;
        std::function<void()> fn;
    };

    // Brings every component of the subtree to its effective state, running hooks on changes.
    void Refresh(GameObject* o);
    void RefreshComponent(Component* c, bool objectActive);
    void ComponentGone(Component* c);
    void FlushDestroys();
    void DestroyNow(GameObject* o);
    void CollectUpdates(GameObject* o, std::vector<Component*>& out);
    void RunStarts();
    void RunInvokes();
    void Detach(GameObject* o);
    GameObject* CopyTree(const GameObject* original, GameObject* parent, CloneMap& map);

    std::vector<Slot> slots_;
    std::vector<uint32_t> freeSlots_;
    std::vector<GameObject*> roots_;
    size_t liveObjects_ = 0;
    std::vector<GameObject*> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;
    std::vector<Component*> pendingStart_;
    std::vector<Component*> updateList_;
    bool updateDirty_ = true;
    bool building_ = false;
    std::vector<PendingInvoke> invokes_;  // sorted by (due, seq)
    uint64_t invokeSeq_ = 0;

    void NotifyScreenResize();
    int fittedWidth_ = 0, fittedHeight_ = 0;
    Insets fittedSafe_;

    double time_ = 0;
    float deltaTime_ = 0;
    int64_t frame_ = 0;

    std::unique_ptr<Settings> settings_;
    std::unique_ptr<Platform> platform_;
    std::unique_ptr<EventSystem> events_;
    std::unique_ptr<FrameServices> services_;
    std::map<std::string, std::unique_ptr<Sprite>> sprites_;
    std::vector<std::unique_ptr<Material>> materials_;
    std::vector<std::string> sortingLayers_{"Default"};
    std::vector<Camera*> cameras_;
    std::vector<Collider*> colliders_;
    std::vector<Canvas*> canvases_;
};

}  // namespace engine
