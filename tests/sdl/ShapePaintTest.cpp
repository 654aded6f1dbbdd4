// The painted shapes: covered where the shape is, clear where it is not, the right way up.
#include <gtest/gtest.h>

#include "engine/sdl/ShapePaint.h"

namespace {

// Checks coverage masks, one byte a pixel, by reading single pixels at chosen spots of each named
// shape. A probe's place is scaled from the centre to a row and column, and its byte must be
// clearly high or clearly low. A second test counts in-between bytes to see that edges are soft,
// and asks for a name that has no shape.
struct Probe {
    const char* shape;
    float x, y;  // from the centre, in half sizes; y up
    bool covered;
};

TEST(ShapePaint, ShapesCoverTheirOwnPlaces) {
    const Probe probes[] = {
        {"circle", 0, 0, true},       {"circle", 0.95f, 0.95f, false}, {"circle", 0.9f, 0, true},
        {"ring", 0, 0, false},        {"ring", 0.88f, 0, true},        {"ring", 0.6f, 0, false},
        {"star", 0, 0, true},         {"star", 0, 0.85f, true},        {"star", 0, -0.85f, false},
        {"check", -0.2f, -0.38f, true}, {"check", -0.2f, 0.38f, false}, {"check", 0.6f, 0.45f, true},
        {"cross", 0, 0, true},        {"cross", 0, 0.5f, false},       {"cross", 0.5f, 0.5f, true},
        {"rounded", 0, 0, true},      {"rounded", 0.9f, 0, true},      {"rounded", 0.92f, 0.92f, false},
    };
    const int w = 128, h = 128;
    for (const Probe& p : probes) {
        const std::vector<uint8_t> mask = engine::shapes::Paint(p.shape, w, h);
        ASSERT_EQ(mask.size(), static_cast<size_t>(w * h));
        // Mask rows run downwards, so y is flipped: the star's tip at y 0.85 reads row 9 of 128,
        // and its gap at -0.85 reads row 118.
        const int px = static_cast<int>((1 + p.x) * w / 2), py = static_cast<int>((1 - p.y) * h / 2);
        const int a = mask[static_cast<size_t>(std::min(py, h - 1) * w + std::min(px, w - 1))];
        EXPECT_EQ(a > 200, p.covered) << p.shape << " at " << p.x << ", " << p.y << ": " << a;
        // With the check above, a value from 50 to 200 fails whichever way the probe expects, so
        // no probe may sit on a soft edge.
        EXPECT_TRUE(p.covered || a < 50) << p.shape << " at " << p.x << ", " << p.y << ": " << a;
    }
}

TEST(ShapePaint, EdgesAreAntialiasedAndUnknownNamesPaintNothing) {
    const std::vector<uint8_t> disc = engine::shapes::Disc(64, 68);
    int partial = 0;
    for (uint8_t a : disc) partial += a > 20 && a < 235;
    EXPECT_GT(partial, 100) << "a ring of soft pixels round the edge";
    EXPECT_LT(partial, 600);
    const std::vector<uint8_t> none = engine::shapes::Paint("teapot", 16, 16);
    // 16 x 16 zeros: an unknown name still gives a full-sized mask, not an empty one.
    EXPECT_EQ(std::count(none.begin(), none.end(), 0), 256);
    EXPECT_FALSE(engine::shapes::Known("teapot"));
}

}  // namespace
