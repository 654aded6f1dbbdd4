#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/sdl/WindowPlace.h"

// The SDL2 desktop backend. This header keeps SDL out of its users: the app's main builds a world,
// calls Init, hands the world MakePlatform(), builds its scene and runs RunLoop (or its own loop
// of PumpInput, World::Step, Draw and Present).

namespace engine {

class World;
class Platform;

// How the window opens.
struct SdlOptions {
    std::string title = "Face Puzzle";
    // The first size in points; 0 x 0: 85 % of the display's usable height at 9:16.
    int width = 0, height = 0;
    // The window never shrinks below this.
    int minWidth = 270, minHeight = 480;
    // Where the window was last time; used when width and height are 0 and a display still
    // shows it.
    std::optional<WindowPlace> remembered;
    bool vsync = true;
    int targetFrameRate = 60;       // frame cap; also the rate when vsync is missing or ignored
    bool hidden = false;
    bool stillLayer = true;  // draw what stayed put from a cached layer; off: every frame whole
    // Where the renderer rescales pictures on every frame (SDL's software one): draw pictures that
    // keep their size from copies made at that size, and show only what changed since the last
    // frame. Off: every picture is scaled as it is drawn and every frame is drawn and shown whole.
    bool softwareShortcuts = true;
    std::string emojiFont;  // empty: the Noto Color Emoji file
    std::string textFont;   // empty: Quicksand Bold, else DejaVu Sans Bold
};

// What RunLoop does besides running frames.
struct LoopOptions {
    int64_t frames = 0;      // stop after this many frames; 0: no limit
    double seconds = 0;      // stop after this many seconds; 0: no limit
    std::string screenshot;  // PNG of the last frame when a limit is set, else of frame screenshotFrame
    int screenshotFrame = 30;
    std::function<void(World&)> beforeStep;  // runs each frame after the input is filled
    std::function<void(World&, float)> step;  // runs the frame instead of World::Step when set
    std::function<bool()> done;               // ends the loop after a frame when it returns true
    // Off when something outside the world drives it over time (a script, the autoplayer): the
    // loop then never sleeps on a still screen.
    bool sleepWhenStill = true;
};

class SdlBackend {
public:
    enum class InitResult { Ok, NoDisplay, Failed };

    SdlBackend();
    ~SdlBackend();
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    // Opens the window, the renderer and the two fonts. NoDisplay: there is no screen to open a
    // window on; Failed: anything else (a missing font file, ...). error says what in one line.
    InitResult Init(const SdlOptions& options, std::string& error);
    // The world's platform services backed by this window (screenshots, links, frame rate).
    std::unique_ptr<Platform> MakePlatform();

    // Sets the world's screen size from the window's drawable size (high-DPI: pixels). Call it
    // before building a scene that reads the screen size when it wakes.
    void UpdateScreenSize(World& world);
    // Reads SDL's events into world.input and sets the world's screen size from the window's
    // drawable size. Minimising and restoring the window notify the world's pause. False on quit.
    bool PumpInput(World& world);
    // Draws the world and its UI. A frame that would look exactly like the one on screen is not
    // drawn again.
    void Draw(World& world);
    // Shows what Draw drew, saving the screenshots asked for first.
    void Present();
    // Asks for a PNG of this frame as drawn, written at Present to fileName. False without a window.
    bool SaveScreenshot(const std::string& fileName);
    void SetTargetFrameRate(int fps);
    // Whether the window is minimised; the loop neither steps nor draws then.
    bool Minimized() const;
    // Fills the display (F11, Alt+Enter) or returns to the window it was.
    void ToggleFullscreen();
    // Leaves SDL itself running when the backend goes: for a thread still inside it at exit.
    void KeepSdlAtExit();
    // The window's place and size as a window (while fullscreen: the ones it goes back to).
    std::optional<WindowPlace> WindowedPlace() const;
    // From now on, whenever requestFile appears (another copy of the game was started), it is
    // removed and the window comes to the front where the system lets it (restored if minimised);
    // the world's log says so.
    void RaiseWhenAsked(const std::string& requestFile);

    // PumpInput, Step with the real frame time (clamped to 0.1 s), Draw, Present, paced to the
    // target frame rate; until the window closes or a limit in options is reached. A screen that
    // stayed the same for a second sleeps until an event comes or the next thing the world has timed
    // is due, and runs the time it slept as whole frames. Returns the process exit status.
    int RunLoop(World& world, const LoopOptions& options);

    struct Stats {
        int64_t frames = 0;   // presented or skipped
        int64_t drawn = 0;
        int64_t skipped = 0;  // identical to the frame on screen
        int64_t layered = 0;  // drawn as the still layer and what changed over it
        int64_t unbuilt = 0;  // pictures registered but not built yet after the last frame
        int64_t partial = 0;  // drawn and shown only where they differ from the frame before
        int64_t shownPixels = 0;  // sent to the window, over all frames
        int64_t screenPixels = 0;  // of the window's drawable at the last frame
        int64_t scaledCopies = 0;  // pictures kept at their drawn size after the last frame
        int64_t sleeps = 0;   // times a still screen slept
        double firstPresentMs = -1;  // since the backend was made
        std::string renderer;
    };
    Stats GetStats() const;

private:
    void Show();
    // The window changed size: keeps the minimum, takes the new size and where the pointer is.
    void Resized(World& world);
    struct Impl;
    std::unique_ptr<Impl> impl_;
    World* world_ = nullptr;  // the world last drawn
};

}  // namespace engine
