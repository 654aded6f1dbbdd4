// The window's first size from the display's usable area, the minimum it keeps, and its icon.
#include <gtest/gtest.h>

#include "engine/sdl/WindowFit.h"
#include "engine/sdl/WindowIcon.h"
#include "engine/sdl/WindowPlace.h"

namespace {

// Runs tables of plain numbers through the functions that choose a window's size and place, then
// reads pixels of the drawn icon. The first size comes from the display's usable area, and a later
// one is raised to the minimum. A remembered place goes through two steps: its text line is
// parsed, then the result is fitted to the displays present. Both steps return an optional, and
// empty means the place is refused.
struct FirstSizeCase {
    const char* display;
    int usableW, usableH;
    int w, h;
};

TEST(WindowFit, FirstSizeIsMostOfTheUsableHeightAt9x16AndAlwaysFits) {
    const engine::WindowSize minimum{270, 480}, fallback{540, 960};
    // The height is 85 % of the usable height and the width 9/16 of that, both rounded: 736 gives
    // 625.6, so 626, and then 352. For 800x2000 the height of 1700 would need a width of 956, so
    // the width becomes 800 and the height 1422. For 800x520 the height of 442 is under 480, so
    // the minimum is used.
    const FirstSizeCase cases[] = {
        {"1366x768 laptop under a 32 px panel", 1366, 736, 352, 626},
        {"1920x1080 under a 40 px panel", 1920, 1040, 497, 884},
        {"2560x1440", 2560, 1440, 689, 1224},
        {"4K at twice the points", 1920, 1080, 516, 918},
        {"portrait 1080x1920", 1080, 1920, 918, 1632},
        // The 9:16 window is wider than a narrow area: it takes the width and stays 9:16.
        {"narrow 800x2000", 800, 2000, 800, 1422},
        // Too small for 85 %: the minimum, but never more than the area.
        {"small 800x520", 800, 520, 270, 480},
        {"tiny 240x400", 240, 400, 240, 400},
        {"no usable area reported", 0, 0, 540, 960},
        {"a negative area", -5, 900, 540, 960},
    };
    for (const FirstSizeCase& c : cases) {
        SCOPED_TRACE(c.display);
        const engine::WindowSize s = engine::FirstWindowSize(c.usableW, c.usableH, minimum, fallback);
        EXPECT_EQ(s.width, c.w);
        EXPECT_EQ(s.height, c.h);
        // The fallback is exempt: without a usable area there is nothing to fit, and 540x960 is
        // expected even for -5x900.
        if (c.usableW > 0 && c.usableH > 0) {
            EXPECT_LE(s.width, c.usableW);
            EXPECT_LE(s.height, c.usableH);
        }
    }
}

TEST(WindowFit, AWindowBelowTheMinimumGrowsOnlyOnTheShortSide) {
    const engine::WindowSize minimum{270, 480};
    const struct {
        // Each side is raised by itself and the shape is not kept: 100x960 becomes 270x960, still
        // 960 high.
        int w, h, wantW, wantH;
    } cases[] = {{540, 960, 540, 960}, {100, 960, 270, 960}, {900, 200, 900, 480}, {1, 1, 270, 480}, {270, 480, 270, 480}};
    for (const auto& c : cases) {
        const engine::WindowSize s = engine::AtLeast(c.w, c.h, minimum);
        EXPECT_EQ(s.width, c.wantW) << c.w << "x" << c.h;
        EXPECT_EQ(s.height, c.wantH) << c.w << "x" << c.h;
    }
}

TEST(WindowPlace, OnlyAWellFormedLineOfFourSensibleNumbersIsTaken) {
    const engine::WindowSize minimum{270, 480};
    const struct {
        const char* text;
        bool taken;
    } cases[] = {
        {"100 50 540 960\n", true},
        {"-1800 -20 300 500\n", true},  // a display left of and above the first one
        {"100 50 540 960", false},       // cut short
        {"100 50 540\n", false},
        {"100 50 540 960 7\n", false},
        {"100  50 540 960\n", false},
        {"100 50 540 960\n\n", false},
        {"100 50 269 960\n", false},  // below the minimum
        {"100 50 540 16385\n", false},
        {"100 200000 540 960\n", false},
        {"a b c d\n", false},
        {"99999999999 50 540 960\n", false},
        {"", false},
    };
    for (const auto& c : cases) {
        const auto p = engine::ParseWindowPlace(c.text, minimum);
        EXPECT_EQ(p.has_value(), c.taken) << '"' << c.text << '"';
    }
    // The round trip also shows that the formatter writes the closing newline, since the parser
    // refuses a line without it.
    const auto p = engine::ParseWindowPlace(engine::FormatWindowPlace({-30, 45, 600, 1000}), minimum);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->x, -30);
    EXPECT_EQ(p->y, 45);
    EXPECT_EQ(p->width, 600);
    EXPECT_EQ(p->height, 1000);
}

TEST(WindowPlace, ARememberedPlaceOpensOnlyWhereADisplayStillShowsItsTop) {
    const engine::WindowSize minimum{270, 480};
    // Side by side: the second display begins at x 1920, where the first one ends, and is a little
    // shorter.
    const std::vector<engine::DisplayArea> two{{0, 0, 1920, 1040}, {1920, 0, 1280, 1024}};
    const struct {
        const char* what;
        engine::WindowPlace was;
        std::vector<engine::DisplayArea> displays;
        bool opens;
        // Compared only when the place opens, so refused cases leave it empty.
        engine::WindowPlace at;
    } cases[] = {
        {"where it was", {100, 50, 540, 960}, two, true, {100, 50, 540, 960}},
        {"on the second display", {2100, 40, 540, 960}, two, true, {2100, 40, 540, 960}},
        {"the second display is gone", {2100, 40, 540, 960}, {{0, 0, 1920, 1040}}, false, {}},
        {"its top above every display", {100, -500, 540, 960}, two, false, {}},
        {"half off the right edge: pulled in", {1700, 100, 540, 960}, {{0, 0, 1920, 1040}}, true, {1380, 80, 540, 960}},
        {"taller than the display now: shrunk", {100, 0, 900, 1600}, {{0, 0, 1366, 736}}, true, {100, 0, 900, 736}},
        {"no displays reported", {100, 50, 540, 960}, {}, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto p = engine::PlaceOnDisplays(c.was, c.displays, minimum);
        ASSERT_EQ(p.has_value(), c.opens);
        // Past the assert, an empty result is the expected refusal, and there is no place to
        // compare.
        if (!p) continue;
        EXPECT_EQ(p->x, c.at.x);
        EXPECT_EQ(p->y, c.at.y);
        EXPECT_EQ(p->width, c.at.width);
        EXPECT_EQ(p->height, c.at.height);
    }
}

// The icon at the sizes desktops ask for: the face, the star and the sky where the picture has
// them, and see-through outside its rounded corners.
TEST(WindowIcon, IsTheFaceAndStarOnTheSkyWithClearCorners) {
    for (int size : {32, 64, 128}) {
        SCOPED_TRACE(size);
        SDL_Surface* icon = engine::MakeWindowIcon(size);
        ASSERT_NE(icon, nullptr) << SDL_GetError();
        ASSERT_EQ(icon->w, size);
        ASSERT_EQ(icon->h, size);
        // This format puts the bytes in the order r, g, b, a on any byte order, which the reader
        // below relies on.
        ASSERT_EQ(icon->format->format, static_cast<Uint32>(SDL_PIXELFORMAT_RGBA32));
        // At a point of the 256-unit drawing.
        auto at = [&](float x, float y) {
            // One set of points serves all three sizes: 104,110 is pixel 13,13 at size 32 and
            // 52,55 at size 128.
            const int ix = static_cast<int>(x / 256 * static_cast<float>(size)), iy = static_cast<int>(y / 256 * static_cast<float>(size));
            // Rows are stepped by the pitch, in bytes, because a surface may pad its rows beyond 4
            // bytes a pixel.
            const auto* p = static_cast<const Uint8*>(icon->pixels) + iy * icon->pitch + ix * 4;
            return SDL_Color{p[0], p[1], p[2], p[3]};
        };
        const SDL_Color corner = at(1, 1), face = at(104, 110), sky = at(220, 220), star = at(190, 62);
        EXPECT_EQ(corner.a, 0);
        EXPECT_EQ(face.a, 255);
        EXPECT_GT(face.r, 230);
        EXPECT_GT(face.g, 170);
        EXPECT_LT(face.b, 120) << "yellow skin";
        // Blue is compared with red, not with a fixed value, so the sky's brightness may vary. The
        // bytes widen to int, so adding 60 cannot wrap.
        EXPECT_GT(sky.b, sky.r + 60) << "blue sky";
        EXPECT_GT(star.r, 230);
        EXPECT_LT(star.b, 170) << "a yellow star";
        SDL_FreeSurface(icon);
    }
}

}  // namespace
