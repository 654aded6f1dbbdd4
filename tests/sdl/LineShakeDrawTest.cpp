// The window draws a line strip where the draw-only offset of its object and their ancestors
// put it, as it does pictures: a wrong line shakes with the cross on it.

#include <stdlib.h>

#include "engine/Render.h"
#include "engine/sdl/SdlBackend.h"
#include "sdl/RunSupport.h"

using namespace sdltest;
using namespace engine;

namespace {

namespace fs = std::filesystem;

constexpr Color kLine{1, 0, 1, 1};

// The leftmost and rightmost x of the line's colour on the screen row through y.
std::pair<int, int> Extent(const Picture& p, float y) {
    // Both stay -1 when no pixel matches, which the test reads as a line that was not drawn. The
    // colour limit is a summed channel difference of 40, so edge pixels blended well into the
    // background are not counted.
    int lo = -1, hi = -1;
    for (int x = 0; x < p.w; ++x)
        if (Distance(p.At(static_cast<float>(x), y), {255, 0, 255, 255}) < 40) {
            if (lo < 0) lo = x;
            hi = x;
        }
    return {lo, hi};
}

TEST(LineShakeDraw, TheWindowDrawsALineWhereItsShakingObjectsPutIt) {
    // SDL reads this when its video starts, so it has to be set before Init; the dummy driver
    // needs no display.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    SdlBackend backend;
    SdlOptions o;
    o.width = 400;
    o.height = 400;
    o.hidden = true;
    o.vsync = false;
    o.stillLayer = false;
    std::string error;
    ASSERT_EQ(backend.Init(o, error), SdlBackend::InitResult::Ok) << error;
    World world;
    world.MakeCurrent();
    backend.UpdateScreenSize(world);
    GameObject* cam = world.Create("Main Camera");
    cam->tag = "MainCamera";
    cam->SetLocalPosition({0, 0, -10});
    cam->AddComponent<Camera>()->orthographicSize = 5;
    GameObject* level = world.Create("level");
    GameObject* line = world.Create("Line", level);
    auto* lr = line->AddComponent<LineRenderer>();
    lr->SetPositions({{-2, 0, 0}, {2, 0, 0}});
    lr->startWidth = lr->endWidth = 0.3f;
    lr->startColor = lr->endColor = kLine;

    const fs::path dir = TempDir("lineshake");
    // An orthographic size of 5 shows 10 world units from bottom to top, so a screen 400 pixels
    // high has 40 pixels per unit.
    const float ppu = static_cast<float>(world.screenHeight) / 10;
    const float cy = static_cast<float>(world.screenHeight) / 2;
    struct Case {
        const char* name;
        Vector2 lineOffset, levelOffset;
    };
    const Case cases[] = {{"at rest", {0, 0}, {0, 0}},
                          {"the line shaken", {0.5f, 0}, {0, 0}},
                          {"its level shaken", {0, 0}, {-0.75f, 0}}};
    // Filled by the first case, the one without offsets; the shaken cases are measured against it,
    // so that case must stay first.
    std::pair<int, int> rest{};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        line->drawOffset = c.lineOffset;
        level->drawOffset = c.levelOffset;
        const fs::path shot = dir / (std::string(c.name) + ".png");
        // Asked for before the frame is drawn, since the file is loaded right after Present.
        backend.SaveScreenshot(shot.string());
        world.Step(1.f / 60);
        backend.Draw(world);
        backend.Present();
        Picture p;
        ASSERT_TRUE(p.Load(shot)) << IMG_GetError();
        const auto e = Extent(p, cy);
        ASSERT_GE(e.first, 0) << "the line is not drawn";
        if (c.lineOffset.x == 0 && c.levelOffset.x == 0) {
            rest = e;
            // At 40 pixels per unit: 160 between the end points plus 12 for two round ends of half
            // the width each, 172 in all.
            EXPECT_NEAR(e.second - e.first, 4 * ppu + 0.3f * ppu, 3) << "the line and its round ends";
            continue;
        }
        // An offset on the parent counts as much as one on the line itself: 0.5 units give 20
        // pixels to the right, -0.75 give 30 to the left. Both ends are compared, so a stretched
        // line fails too.
        const float shift = (c.lineOffset.x + c.levelOffset.x) * ppu;
        EXPECT_NEAR(e.first - rest.first, shift, 1.5);
        EXPECT_NEAR(e.second - rest.second, shift, 1.5);
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
}

}  // namespace
