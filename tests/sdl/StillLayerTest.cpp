// Drawing what stayed put from a cached layer must look exactly like drawing every frame whole,
// through moves, changed resting pictures, new pictures and text; and pictures built behind a
// still screen must not make it draw again.

#include <SDL_image.h>
#include <stdlib.h>

#include "engine/Render.h"
#include "engine/UI.h"
#include "engine/sdl/SdlBackend.h"
#include "sdl/RunSupport.h"

using namespace sdltest;
using namespace engine;

namespace {

namespace fs = std::filesystem;


struct Window : DemoWindow {
    explicit Window(bool stillLayer) : DemoWindow(Options(stillLayer)) {}
    static SdlOptions Options(bool stillLayer) {
        SdlOptions o;
        o.stillLayer = stillLayer;
        return o;
    }
};

// One scripted run; the screenshots it took, in order.
std::vector<fs::path> Play(bool stillLayer, const fs::path& dir, SdlBackend::Stats& stats) {
    Window win(stillLayer);
    std::vector<fs::path> shots;
    if (!win.ok) return shots;
    DemoScene& d = win.scene;
    const Sprite* fox = win.world.AddSprite(Sprite{"fox-again", Sprite::Source::Emoji, "\U0001F98A"});
    for (int f = 0; f < 40; ++f) {
        // The dragged piece moves on every frame but the last few; what lies under it stays put.
        if (f < 34) d.piece->SetLocalPosition(d.piece->LocalPosition() + Vector3{6, 3, 0});
        if (f == 12) d.cat->GetComponent<SpriteRenderer>()->color = Color{1, 0.2f, 0.2f, 1};
        if (f == 18) d.smile->GetComponent<SpriteRenderer>()->sprite = fox;
        if (f == 24) d.title->GetComponent<Text>()->text = "LEVEL 2";
        if (f == 30) d.cat->SetActive(false);
        std::string shot;
        if (f % 6 == 5 || f == 39) {
            shots.push_back(dir / ((stillLayer ? "layer-" : "whole-") + std::to_string(f) + ".png"));
            shot = shots.back().string();
        }
        win.Frame(shot);
    }
    stats = win.backend.GetStats();
    return shots;
}

class StillLayer : public ::testing::Test {
protected:
    void SetUp() override { dir = TempDir("still"); }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    fs::path dir;
};

TEST_F(StillLayer, LooksExactlyLikeDrawingEveryFrameWhole) {
    SdlBackend::Stats layered, whole;
    const std::vector<fs::path> a = Play(true, dir, layered);
    const std::vector<fs::path> b = Play(false, dir, whole);
    ASSERT_EQ(a.size(), b.size());
    ASSERT_FALSE(a.empty());
    EXPECT_GT(layered.layered, 20) << "the layer was hardly used, so this compares little";
    EXPECT_EQ(whole.layered, 0);
    Picture first;
    ASSERT_TRUE(first.Load(a.front())) << IMG_GetError();
    for (size_t i = 0; i < a.size(); ++i) {
        SCOPED_TRACE(a[i].filename().string());
        Picture pa, pb;
        ASSERT_TRUE(pa.Load(a[i])) << IMG_GetError();
        ASSERT_TRUE(pb.Load(b[i])) << IMG_GetError();
        ASSERT_EQ(pa.w, pb.w);
        ASSERT_EQ(pa.h, pb.h);
        size_t differ = 0;
        for (size_t k = 0; k < pa.px.size(); ++k) differ += Distance(pa.px[k], pb.px[k]) > 6;
        EXPECT_EQ(differ, 0u) << "pixels unlike the frame drawn whole";
        // The run changes things between shots, so a stale layer would show up as a repeat.
        if (i > 0) {
            size_t changed = 0;
            for (size_t k = 0; k < pa.px.size(); ++k) changed += Distance(pa.px[k], first.px[k]) > 6;
            EXPECT_GT(changed, 100u) << "the screen did not change";
        }
    }
}

TEST_F(StillLayer, PicturesBuiltBehindAStillScreenDoNotRedrawIt) {
    Window win(true);
    ASSERT_TRUE(win.ok);
    // Pictures the scene may show later, built a few at a time after each frame is shown.
    const char* later[] = {"\U0001F34E", "\U0001F34C", "\U0001F955", "\U0001F9B4", "\U0001F412", "\U0001F407",
                           "\U0001F41F", "\U0001F41D", "\U0001F338", "\U0001F31E", "\U0001F680", "\U0001F3B8"};
    for (const char* glyph : later) win.world.AddSprite(Sprite{std::string("later ") + glyph, Sprite::Source::Emoji, glyph});
    for (int f = 0; f < 90; ++f) win.Frame();
    SdlBackend::Stats st = win.backend.GetStats();
    EXPECT_EQ(st.frames, 90);
    EXPECT_EQ(st.drawn, 1) << "a still screen was drawn again while pictures were built";
    EXPECT_EQ(st.unbuilt, 0) << "pictures were left unbuilt behind the still screen";

    // One of them put on screen is drawn at once.
    win.scene.smile->GetComponent<SpriteRenderer>()->sprite = win.world.FindSprite("later \U0001F34E");
    win.Frame();
    EXPECT_EQ(win.backend.GetStats().drawn, 2);
}

class Timed : public ComponentT<Timed> {
public:
    const char* TypeName() const override { return "Timed"; }
};

// The loop waits for events once the screen has stayed the same for a second, yet the game's own
// time goes on: what it has timed happens and is drawn.
TEST_F(StillLayer, AStillScreenWaitsButGameTimeGoesOn) {
    Window win(true);
    ASSERT_TRUE(win.ok);
    GameObject* cat = win.scene.cat;
    win.scene.camera->AddComponent<Timed>()->Invoke("hide", 1.3f, [cat] { cat->SetActive(false); });
    LoopOptions loop;
    loop.seconds = 3.4;
    ASSERT_EQ(win.backend.RunLoop(win.world, loop), 0);
    const SdlBackend::Stats st = win.backend.GetStats();
    EXPECT_FALSE(cat->ActiveSelf()) << "what the game timed did not happen";
    EXPECT_GE(win.world.time(), 3.1f) << "game time fell behind while waiting";
    EXPECT_EQ(st.drawn, 2) << "the first frame and the one after the change";
    // A second of frames after the start and after the change, a few turns while waiting: about
    // 130 loop turns, where running at 60 frames a second would take 204.
    EXPECT_LT(st.frames, 170) << "the loop kept running frames on a still screen";
    // It slept twice: until the timed change, and after it until the end; polling would wake
    // several times a second.
    EXPECT_EQ(st.sleeps, 2) << "a still screen woke when nothing was due";
}

}  // namespace
