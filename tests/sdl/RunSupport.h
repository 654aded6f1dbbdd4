#pragma once
// Running the game's executable under a virtual X server, and reading back what it drew.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/Camera.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "engine/sdl/SdlBackend.h"
#include "scene/DemoScene.h"

namespace sdltest {

// The whole numbers that follow the first occurrence of prefix in text (as many as are there, up
// to count, separated by spaces); empty when the prefix is missing.
inline std::vector<int> NumbersAfter(const std::string& text, const std::string& prefix, int count) {
    std::vector<int> out;
    const size_t at = text.find(prefix);
    if (at == std::string::npos) return out;
    const char* p = text.c_str() + at + prefix.size();
    for (int i = 0; i < count; ++i) {
        char* end = nullptr;
        const long v = std::strtol(p, &end, 10);
        if (end == p) break;
        out.push_back(static_cast<int>(v));
        p = end;
    }
    return out;
}

inline bool HaveTool(const std::string& name) {
    return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

// xvfb-run with its own first display number per test, so tests that run at the same time do not
// race for the same free number.
inline std::string Xvfb(int firstDisplay) {
    return "xvfb-run -a -n " + std::to_string(firstDisplay) + " -s \"-screen 0 1280x1024x24\"";
}

// A fresh directory for one test's files.
inline std::filesystem::path TempDir(const std::string& name) {
    std::string tmpl = (std::filesystem::temp_directory_path() / ("fp_" + name + "_XXXXXX")).string();
    char* made = mkdtemp(tmpl.data());
    EXPECT_NE(made, nullptr);
    return made ? std::filesystem::path(made) : std::filesystem::temp_directory_path();
}

inline std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Runs a shell command in dir; returns its exit status (-1 when it did not exit normally).
inline int RunIn(const std::filesystem::path& dir, const std::string& command) {
    const int rc = std::system(("cd '" + dir.string() + "' && " + command).c_str());
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

// The game's executable. Under AddressSanitizer the window's system libraries (GL, D-Bus) leave
// allocations behind at exit, so leak reports are off for it; memory errors still stop it.
inline std::string Game() {
    return std::string("env ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 '") + FP_GAME_BINARY + "'";
}

// A PNG as RGBA pixels, row 0 at the top.
struct Picture {
    int w = 0, h = 0;
    std::vector<SDL_Color> px;
    bool Load(const std::filesystem::path& file) {
        SDL_Surface* s = IMG_Load(file.string().c_str());
        if (!s) return false;
        SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(s);
        if (!c) return false;
        w = c->w;
        h = c->h;
        px.resize(static_cast<size_t>(w * h));
        for (int y = 0; y < h; ++y)
            std::memcpy(&px[static_cast<size_t>(y * w)], static_cast<uint8_t*>(c->pixels) + y * c->pitch,
                        static_cast<size_t>(w) * 4);
        SDL_FreeSurface(c);
        return true;
    }
    // The pixel at an engine screen point (origin bottom left, y up).
    SDL_Color At(float x, float y) const {
        const int ix = std::clamp(static_cast<int>(x), 0, w - 1), iy = std::clamp(h - 1 - static_cast<int>(y), 0, h - 1);
        return px[static_cast<size_t>(iy * w + ix)];
    }
    // The share of pixels in a box (engine screen space, centre and half size) that pass a test.
    template <class F>
    double Share(float cx, float cy, float half, F test) const {
        int n = 0, hit = 0;
        for (float y = cy - half; y <= cy + half; y += 1)
            for (float x = cx - half; x <= cx + half; x += 1) {
                ++n;
                if (test(At(x, y))) ++hit;
            }
        return n ? static_cast<double>(hit) / n : 0;
    }
};

// The demo scene as the window of the given size lays it out, for where things should be.
// The demo scene, held still, in a hidden window of SDL's dummy video driver (drawn by
// software); `options` say what else the window is (its size, still layer, shortcuts).
struct DemoWindow {
    engine::SdlBackend backend;
    engine::World world;
    DemoScene scene;
    bool ok = false;
    bool pumpInput = false;  // read the window's events each frame (a resize, an expose)
    explicit DemoWindow(engine::SdlOptions o) {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        o.hidden = true;
        o.vsync = false;
        std::string error;
        ok = backend.Init(o, error) == engine::SdlBackend::InitResult::Ok;
        EXPECT_TRUE(ok) << error;
        if (!ok) return;
        backend.UpdateScreenSize(world);
        scene = BuildDemoScene(world, DemoOptions{true});
    }
    void Frame(const std::string& screenshot = "") {
        if (pumpInput) backend.PumpInput(world);
        if (!screenshot.empty()) backend.SaveScreenshot(screenshot);
        world.Step(1.f / 60);
        backend.Draw(world);
        backend.Present();
    }
};

struct DemoLayout {
    engine::World world;
    DemoScene scene;
    engine::Camera* camera = nullptr;
    DemoLayout(int w, int h, bool still) {
        world.screenWidth = w;
        world.screenHeight = h;
        scene = BuildDemoScene(world, DemoOptions{still});
        world.Step(1.f / 60);
        camera = world.MainCamera();
    }
    // Screen point of a world object or of a UI object's centre.
    engine::Vector2 Screen(const engine::GameObject* o) const {
        return o->Rect() ? o->Position().xy() : camera->WorldToScreenPoint(o->Position());
    }
    engine::Vector2 Screen(engine::Vector3 worldPoint) const { return camera->WorldToScreenPoint(worldPoint); }
    // Half the on-screen size of a world sprite of 128 px at 100 px per unit and scale 1.
    float SpriteHalfPx() const { return 0.64f * static_cast<float>(world.screenHeight) / (2 * camera->orthographicSize); }
};

inline int Distance(SDL_Color a, SDL_Color b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

inline SDL_Color FromEngine(engine::Color c) {
    return {static_cast<Uint8>(c.r * 255 + 0.5f), static_cast<Uint8>(c.g * 255 + 0.5f), static_cast<Uint8>(c.b * 255 + 0.5f), 255};
}

}  // namespace sdltest
