// SDL's software renderer draws pictures from copies made at their drawn size and sends only what
// changed to the window. Both must look exactly like scaling every picture as it is drawn and
// drawing every frame whole: pixel by pixel, through moves, a panel closing and a resize.

#include <SDL_image.h>
#include <stdlib.h>

#include <functional>

#include "engine/Render.h"
#include "engine/UI.h"
#include "engine/sdl/SdlBackend.h"
#include "sdl/RunSupport.h"

using namespace sdltest;
using namespace engine;

namespace {

namespace fs = std::filesystem;


// The demo window at a phone's size, drawn by SDL's software renderer.
struct Window : DemoWindow {
    Window(bool shortcuts, bool stillLayer) : DemoWindow(Options(shortcuts, stillLayer)) {
        pumpInput = true;
        if (ok) EXPECT_EQ(backend.GetStats().renderer, "software");
    }
    static SdlOptions Options(bool shortcuts, bool stillLayer) {
        SdlOptions o;
        o.width = 540;
        o.height = 960;
        o.stillLayer = stillLayer;
        o.softwareShortcuts = shortcuts;
        return o;
    }
};

// The backend's window, the only one open.
SDL_Window* GameWindow() {
    for (Uint32 id = 1; id < 1000; ++id)
        if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
    return nullptr;
}

// How many pixels of two screenshots differ at all, and where the first one is.
std::string Differences(const fs::path& a, const fs::path& b, size_t& count) {
    Picture pa, pb;
    count = 0;
    if (!pa.Load(a) || !pb.Load(b)) return std::string("unreadable: ") + IMG_GetError();
    if (pa.w != pb.w || pa.h != pb.h)
        return "sizes " + std::to_string(pa.w) + "x" + std::to_string(pa.h) + " and " + std::to_string(pb.w) + "x" +
               std::to_string(pb.h);
    std::string first;
    for (size_t k = 0; k < pa.px.size(); ++k)
        if (Distance(pa.px[k], pb.px[k]) > 0 && count++ == 0)
            first = "first at " + std::to_string(k % static_cast<size_t>(pa.w)) + "," + std::to_string(k / static_cast<size_t>(pa.w));
    return first;
}

class PartialFrames : public ::testing::Test {
protected:
    void SetUp() override { dir = TempDir("partial"); }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // Runs the same frames in a window drawn with the shortcuts and in one drawn plainly, a
    // screenshot of each frame listed; returns the stats of the first.
    SdlBackend::Stats Compare(bool stillLayer, int frames, const std::vector<int>& shots,
                              const std::function<void(Window&, int)>& change) {
        std::vector<std::vector<fs::path>> taken(2);
        SdlBackend::Stats fast;
        for (int plain = 0; plain < 2; ++plain) {
            Window win(!plain, stillLayer && !plain);
            if (!win.ok) return fast;
            for (int f = 0; f < frames; ++f) {
                change(win, f);
                std::string shot;
                if (std::find(shots.begin(), shots.end(), f) != shots.end()) {
                    taken[plain].push_back(dir / ((plain ? "plain-" : "fast-") + std::to_string(f) + ".png"));
                    shot = taken[plain].back().string();
                }
                win.Frame(shot);
            }
            if (!plain) fast = win.backend.GetStats();
        }
        EXPECT_EQ(taken[0].size(), shots.size());
        for (size_t i = 0; i < taken[0].size() && i < taken[1].size(); ++i) {
            size_t differ = 0;
            const std::string where = Differences(taken[0][i], taken[1][i], differ);
            EXPECT_TRUE(differ == 0 && where.empty())
                << "frame " << shots[i] << ": " << differ << " pixels unlike the plain drawing, " << where;
        }
        return fast;
    }
    fs::path dir;
};

// Pictures at sizes that are not their own: emoji and shapes scaled up and down, tinted,
// translucent, mirrored and squeezed, on the canvas and in the world.
TEST_F(PartialFrames, PicturesFromScaledCopiesLookExactlyAsScaledWhileDrawn) {
    const SdlBackend::Stats st = Compare(false, 4, {0, 3}, [](Window& win, int f) {
        if (f != 0) return;
        win.scene.piece->SetLocalScale({-1.37f, 0.81f, 1});
        win.scene.smile->SetLocalScale({1.13f, 1.13f, 1});
        win.scene.cat->GetComponent<SpriteRenderer>()->color = Color{0.3f, 0.9f, 0.5f, 0.6f};
    });
    EXPECT_GT(st.scaledCopies, 8) << "few pictures were drawn from copies, so this compares little";
}

// A moving picture, a text that changes, a panel that closes, a resize: the frames drawn only
// where they changed are the frames drawn whole, and most of them sent little to the window.
TEST_F(PartialFrames, OnlyWhatChangedIsDrawnAndEveryFrameIsWhatAFullRedrawDraws) {
    for (bool layer : {true, false}) {
        SCOPED_TRACE(layer ? "over the still layer" : "without the still layer");
        std::vector<int> shots;
        for (int f = 2; f < 48; f += 3) shots.push_back(f);
        const SdlBackend::Stats st = Compare(layer, 48, shots, [](Window& win, int f) {
            DemoScene& d = win.scene;
            // Further each frame than the picture's clear margin, there and back.
            if (f < 30) d.piece->SetLocalPosition(d.piece->LocalPosition() + Vector3{f < 15 ? 31.3f : -31.3f, f < 15 ? -17.1f : 17.1f, 0});
            if (f == 9) d.title->GetComponent<Text>()->text = "LEVEL 2";
            if (f == 14) d.fadeGroup->SetActive(false);
            if (f == 20) d.cat->SetActive(false);
            if (f == 33) SDL_SetWindowSize(GameWindow(), 600, 900);
            if (f > 33) d.smile->SetLocalPosition(d.smile->LocalPosition() + Vector3{0.05f, 0.03f, 0});
        });
        Picture before, after;
        ASSERT_TRUE(before.Load(dir / "fast-32.png") && after.Load(dir / "fast-35.png")) << IMG_GetError();
        EXPECT_NE(before.w * 10000 + before.h, after.w * 10000 + after.h) << "the window did not change size";
        EXPECT_GT(st.partial, 30) << "frames were drawn whole, so this compares little";
        const int64_t screen = 540 * 960;
        EXPECT_LT(st.shownPixels, screen * 12) << "48 frames sent about " << st.shownPixels / screen
                                                << " whole screens to the window";
    }
}

}  // namespace
