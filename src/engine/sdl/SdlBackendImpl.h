#pragma once
// Inside of SdlBackend, shared by its sources.
#include <SDL.h>
#include <SDL_ttf.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/sdl/Geometry.h"
#include "engine/sdl/ScreenSpace.h"
#include "engine/sdl/SdlBackend.h"
#include "engine/sdl/SdlInput.h"
#include "engine/sdl/SpriteArt.h"
#include "engine/sdl/TextCache.h"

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
};

struct SdlBackend::Impl {

    // Drawing, in SdlBackend_Draw.cpp.
    void Record(World& w);
    void RecordBackground(const Camera* cam);
    void RecordWorld(World& w, Camera& cam);
    void RecordUi(World& w);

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
    std::vector<std::string> screenshots;
    int targetFps = 60;
    Stats stats;
};

}  // namespace engine
