// Without a GPU the window draws with SDL's software renderer on the window's own framebuffer:
// it must be chosen where OpenGL only rasterises on the CPU, and look as the OpenGL one does.

#include <SDL_image.h>
#include <stdlib.h>

#include "engine/sdl/SdlBackend.h"
#include "engine/sdl/SdlBackendImpl.h"
#include "sdl/RunSupport.h"

using namespace sdltest;
using namespace engine;

namespace {
namespace fs = std::filesystem;

class RendererChoice : public ::testing::Test {
protected:
    void SetUp() override { dir = TempDir("renderer"); }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    fs::path dir;
};
}  // namespace

TEST(RendererChoiceNames, SoftwareRasterizersAreKnownByTheirOpenGlNames) {
    struct Case {
        const char* name;
        bool software;
    };
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Mesa X11 Software Rasterizer", true},
        {"Gallium 0.4 on SWR", true},
        {"Mesa DRI Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", false},
        {"NVIDIA GeForce GTX 1060/PCIe/SSE2", false},
        {"", false},
        {nullptr, false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsSoftwareRasterizer(c.name), c.software) << (c.name ? c.name : "(none)");
}

// The software renderer draws each piece of a rounded card as a rectangle of whole pixels: pieces
// at fractional places must still meet without a gap or an overlap, which a translucent card shows.
TEST_F(RendererChoice, ARoundedCardAtFractionalPlacesHasNoSeams) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    SdlBackend backend;
    SdlOptions o;
    o.hidden = true;
    o.vsync = false;
    o.width = 540;
    o.height = 960;
    std::string error;
    ASSERT_EQ(backend.Init(o, error), SdlBackend::InitResult::Ok) << error;
    World world;
    backend.UpdateScreenSize(world);
    GameObject* cam = world.Create("Main Camera");
    cam->tag = "MainCamera";
    cam->SetLocalPosition({0, 0, -10});
    cam->AddComponent<Camera>()->background = Color::Rgb255(90, 120, 200);
    GameObject* canvasObj = world.Create("Canvas");
    canvasObj->AddComponent<RectTransform>();
    canvasObj->AddComponent<Canvas>();
    GameObject* card = world.Create("Card", canvasObj);
    RectTransform* rect = card->AddComponent<RectTransform>();
    rect->sizeDelta = {801.3f, 1201.7f};  // canvas units: at 540 x 960 pixels, half as many
    rect->SetAnchoredPosition({3.37f, -5.61f});
    Image* img = card->AddComponent<Image>();
    img->color = Color{1, 1, 1, 0.45f};
    img->cornerRadius = 97.3f;
    world.Step(1.f / 60);
    const fs::path shot = dir / "card.png";
    ASSERT_TRUE(backend.SaveScreenshot(shot.string()));
    backend.Draw(world);
    backend.Present();
    EXPECT_EQ(backend.GetStats().renderer, "software");

    Picture p;
    ASSERT_TRUE(p.Load(shot)) << IMG_GetError();
    // The card in pixels: 400.65 x 600.85 about (271.685, 482.805) from the top left, corners of
    // 48.65; rows and columns are checked from edge to edge, across the seams between pieces.
    const int left = 75, right = 468, top = 186, bottom = 779;
    const SDL_Color inside = p.px[static_cast<size_t>(p.h / 2 * p.w + p.w / 2)];
    const SDL_Color plain = p.px[static_cast<size_t>(p.h / 2 * p.w + 3)];
    ASSERT_GT(Distance(inside, plain), 60) << "no card drawn in the middle";
    // Along a row the background is one colour, so the card is too; down a column the background
    // is a smooth gradient, so neighbours differ only a little.
    for (int y = top + 52; y <= bottom - 52; y += 37) {
        const SDL_Color first = p.px[static_cast<size_t>(y * p.w + left)];
        for (int x = left; x <= right; ++x)
            ASSERT_LE(Distance(p.px[static_cast<size_t>(y * p.w + x)], first), 3) << "a seam at x " << x << ", y " << y;
    }
    for (int x = left + 52; x <= right - 52; x += 29)
        for (int y = top + 1; y <= bottom; ++y)
            ASSERT_LE(Distance(p.px[static_cast<size_t>(y * p.w + x)], p.px[static_cast<size_t>((y - 1) * p.w + x)]), 3)
                << "a seam at x " << x << ", y " << y;
}

// Under the virtual X server OpenGL is Mesa's CPU rasteriser: the game draws in software there,
// and its picture is the one OpenGL draws but for edges a fraction of a pixel apart.
TEST_F(RendererChoice, WithoutAGpuTheWindowDrawsInSoftwareAndLooksAsOpenGlDoes) {
    unsetenv("SDL_VIDEODRIVER");
    const std::string run = " --demo --still --stats --frames 30 --mute --data-dir data";
    ASSERT_EQ(RunIn(dir, Xvfb(170) + " sh -c \"" + Game() + run + " --screenshot sw.png 2>sw.txt\""), 0);
    ASSERT_EQ(RunIn(dir, Xvfb(175) + " sh -c \"SDL_RENDER_DRIVER=opengl " + Game() + run +
                             " --screenshot gl.png 2>gl.txt\""),
              0);
    EXPECT_NE(ReadFile(dir / "sw.txt").find("renderer software"), std::string::npos) << ReadFile(dir / "sw.txt");
    EXPECT_NE(ReadFile(dir / "gl.txt").find("renderer opengl"), std::string::npos) << ReadFile(dir / "gl.txt");
    Picture sw, gl;
    ASSERT_TRUE(sw.Load(dir / "sw.png")) << IMG_GetError();
    ASSERT_TRUE(gl.Load(dir / "gl.png")) << IMG_GetError();
    ASSERT_EQ(sw.w, gl.w);
    ASSERT_EQ(sw.h, gl.h);
    size_t far = 0;
    double total = 0;
    for (size_t k = 0; k < sw.px.size(); ++k) {
        const int d = Distance(sw.px[k], gl.px[k]);
        total += d;
        far += d > 120;
    }
    EXPECT_LT(total / static_cast<double>(sw.px.size()), 4.5) << "the pictures differ on the whole";
    EXPECT_LT(far, sw.px.size() / 100) << "many pixels far from what OpenGL draws";
}
