#pragma once
// Inside of SdlBackend, shared by its sources.
#include <SDL.h>
#include <SDL_ttf.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/sdl/Geometry.h"
#include "engine/sdl/ScreenSpace.h"
#include "engine/sdl/SdlBackend.h"
#include "engine/sdl/ScaledCopies.h"
#include "engine/sdl/SdlInput.h"
#include "engine/sdl/SpriteArt.h"
#include "engine/sdl/TextCache.h"
#include "engine/sdl/WindowFit.h"

namespace engine {

class Camera;
class World;

// SDL's own objects, closed after everything made with them (members go in reverse order).
struct SdlCore {
    ~SdlCore();
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    TTF_Font* emojiFont = nullptr;
    bool sdlUp = false, ttfUp = false;
    bool keepSdl = false;  // another thread may still be inside SDL: the process exit ends it
};

// What stayed put on screen, drawn once into a texture the size of the screen: a changed frame
// that begins with the same triangles is this texture and then only the rest.
struct StillLayer {
    ~StillLayer() {
        if (texture) SDL_DestroyTexture(texture);
    }
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
    GeometryList geometry;
    bool valid = false;
    uint64_t art = 0, text = 0;  // the generations of the pictures it was drawn with
    int64_t builtAt = -100;      // the drawn frame it was built in
};

// Watches for the request file another copy of the game leaves (RaiseWhenAsked): each one found
// is taken away and becomes one SDL event, which also wakes a loop asleep on a still screen.
struct RaiseWatch {
    ~RaiseWatch();
    void Start(const std::string& file, Uint32 eventType);
    Uint32 event = 0;  // 0: not watching
    std::thread thread;
    std::mutex mutex;
    std::condition_variable wake;
    bool stop = false;
};

// Whether an OpenGL renderer string names a rasteriser that runs on the CPU (no GPU).
bool IsSoftwareRasterizer(const char* glRenderer);
// The window's renderer: accelerated on a GPU; where OpenGL only rasterises on the CPU, SDL's own
// software renderer on the window's native framebuffer, which copies unchanged pixels as plain
// memory instead of shading every pixel of every frame. SDL_RENDER_DRIVER, when set, decides.
SDL_Renderer* CreateWindowRenderer(SDL_Window* window, bool vsync);

struct SdlBackend::Impl {

    // Drawing, in SdlBackend_Draw.cpp.
    void Record(World& w);
    void RecordBackground(const Camera* cam);
    void RecordWorld(World& w, Camera& cam);
    void RecordUi(World& w);
    // Draws the recorded frame, over the still layer where it can.
    void Compose(bool redrawAll);

    std::chrono::steady_clock::time_point made = std::chrono::steady_clock::now();
    SdlCore sdl;
    SpriteArt art;
    TextCache text;
    SdlInput input;
    ScreenSpace space;
    GeometryList frame, shown;
    uint64_t shownArt = 0, shownText = 0;
    bool forceRedraw = true;
    bool presentPending = false;
    bool minimized = false;
    WindowSize minimum;
    SDL_Rect windowed{0, 0, 0, 0};  // the window's place before it went fullscreen
    std::vector<std::string> screenshots;
    std::vector<std::string> failedScreenshots;
    int targetFps = 60;
    bool useStillLayer = true;
    bool softwareRenderer = false;
    bool shortcuts = true;  // SdlOptions::softwareShortcuts, on the software renderer only
    ScaledCopies copies;
    // Where the frame drawn last differs from the one shown before it; empty: the whole window.
    std::vector<SDL_Rect> damage;
    bool partialFrame = false;  // the frame drawn last goes to the window as the damage only
    SDL_Surface* shownSurface = nullptr;  // the window surface the last frame went to
    int shownW = 0, shownH = 0;
    uint64_t copiedArt = 0;  // the atlas generation the scaled copies were made from
    Stats stats;
    StillLayer still;  // after sdl: destroyed before the renderer
    RaiseWatch raise;  // stops before SDL does
};

}  // namespace engine
