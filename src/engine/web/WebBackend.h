#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/BrowserSettings.h"
#include "engine/FrameRecord.h"
#include "engine/PointerInput.h"

// The browser backend: the frame loop on requestAnimationFrame, drawing through the page's
// canvas, pointer and key input, local storage and the page's life cycle. The page's scripts
// (web/host.js; web/paint*.js paint with WebGL or Canvas 2D) do the drawing and forward the
// page's events to the functions this backend exports. This header keeps emscripten out of its users.

namespace engine {

class World;
class Platform;

// The page's local storage.
class PageStorage : public TextStorage {
public:
    std::optional<std::string> Read(const std::string& key) const override;
    bool Write(const std::string& key, const std::string& value) override;
};

class WebBackend {
public:
    // What the page calls into the game: the state dump as JSON text, a script to play (returns
    // "" or the script's error), and the news that this tab now owns the saves.
    struct Automation {
        std::function<std::string()> dump;
        std::function<std::string(const std::string&)> script;
        std::function<void()> takeSaves;
    };

    static WebBackend& Instance();

    // The canvas size in device pixels, as the page has laid it out.
    void ScreenSize(int& width, int& height) const;
    // Whether another tab of the game already owns the saves.
    bool SecondTab() const;
    std::unique_ptr<Platform> MakePlatform();
    PageStorage& Storage() { return storage_; }
    // Writes a line to the browser console.
    static void Report(const std::string& line);
    // The game cannot start: the page shows why in place of its loading line.
    static void ShowFailure(const std::string& why);

    // Runs step(dt) and draws the world once per animation frame, dt being the real time since
    // the last frame clamped to 0.1 s. While the page is hidden no frame runs and the world
    // hears that it is paused. Returns at once; the page drives the loop from then on.
    void Run(World& world, std::function<void(World&, float)> step, Automation automation);
    // Lets go of the world before it is destroyed; a later Run gives the frames a new one.
    void Stop();

    // Called from the page.
    void OnPointer(int32_t id, bool touch, int phase, float x, float y);
    void OnKey(const std::string& name);
    void OnVisibility(bool hidden);
    void OnTakeSaves();
    bool Frame(double nowMs);
    std::string Dump() const;
    std::string PlayScript(const std::string& text) const;
    int64_t FramesRun() const { return frames_; }

private:
    WebBackend() = default;
    void StartLoop();

    World* world_ = nullptr;
    std::function<void(World&, float)> step_;
    Automation automation_;
    PageStorage storage_;
    PointerInput input_;
    FrameRecord record_;
    double lastMs_ = -1;
    bool hidden_ = false;
    bool looping_ = false;
    int64_t frames_ = 0;
};

}  // namespace engine
