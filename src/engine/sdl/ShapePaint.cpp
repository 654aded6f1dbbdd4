/*
 * Paints antialiased coverage masks without any drawing library. A shape is a function giving the
 * signed distance from a point to its outline, negative inside; FromDistance evaluates it at the
 * pixel centres and turns the distance into 0..255. Paint chooses the function by name and scales
 * it to the picture.
 */
#include "engine/sdl/ShapePaint.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

namespace engine::shapes {

namespace {

struct P {
    float x, y;
};
P operator-(P a, P b) { return {a.x - b.x, a.y - b.y}; }
float Dot(P a, P b) { return a.x * b.x + a.y * b.y; }
float Len(P a) { return std::sqrt(Dot(a, a)); }

// Distance to a segment minus a radius: a capsule.
float Capsule(P p, P a, P b, float r) {
    const P pa = p - a, ba = b - a;
    // h is how far along the segment the nearest point lies, 0 at a and 1 at b. The two ends must
    // differ, as their squared distance is the divisor.
    const float h = std::clamp(Dot(pa, ba) / Dot(ba, ba), 0.f, 1.f);
    return Len({pa.x - ba.x * h, pa.y - ba.y * h}) - r;
}

float RoundedBox(P p, P half, float r) {
    // Folding by abs lets one corner stand for all four. With half 10, 10 and r 4, the point (10,
    // 0) gives q = (4, -6) and a distance of 4 + 0 - 4 = 0, on the edge; the centre gives -6 - 4 =
    // -10.
    const P q{std::abs(p.x) - half.x + r, std::abs(p.y) - half.y + r};
    const P o{std::max(q.x, 0.f), std::max(q.y, 0.f)};
    return Len(o) + std::min(std::max(q.x, q.y), 0.f) - r;
}

// Signed distance to a closed polygon (negative inside).
float Polygon(P p, const std::vector<P>& v) {
    // Distances stay squared through the loop, so one square root at the end is enough. The
    // polygon needs at least one vertex.
    float d = Dot(p - v[0], p - v[0]);
    float s = 1;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const P e = v[j] - v[i], w = p - v[i];
        const float h = std::clamp(Dot(w, e) / Dot(e, e), 0.f, 1.f);
        const P b{w.x - e.x * h, w.y - e.y * h};
        d = std::min(d, Dot(b, b));
        const bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
        // The sign flips for each edge that a horizontal ray from p crosses; an odd number of
        // crossings means p is inside.
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

std::vector<P> Star(float outer, float inner) {
    std::vector<P> v;
    for (int i = 0; i < 10; ++i) {
        // Starts straight up and steps 36 degrees, tips and notches taking turns.
        const float a = std::numbers::pi_v<float> / 2 + static_cast<float>(i) * std::numbers::pi_v<float> / 5;
        const float r = i % 2 == 0 ? outer : inner;
        v.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return v;
}

// Fills a mask from a distance function over pixel centres, centred, y up, in pixels.
std::vector<uint8_t> FromDistance(int w, int h, const std::function<float(P)>& sd) {
    std::vector<uint8_t> out(static_cast<size_t>(std::max(w, 0)) * static_cast<size_t>(std::max(h, 0)));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Pixel centres lie symmetrically about 0: a width of 4 gives -1.5, -0.5, 0.5 and 1.5.
            const P p{static_cast<float>(x) + 0.5f - static_cast<float>(w) / 2,
                      static_cast<float>(h) / 2 - (static_cast<float>(y) + 0.5f)};
            // The edge fades over one pixel: half a pixel inside gives 255, on the outline 128,
            // half a pixel outside 0.
            const float cover = std::clamp(0.5f - sd(p), 0.f, 1.f);
            out[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] =
                static_cast<uint8_t>(std::lround(cover * 255));
        }
    return out;
}

}  // namespace

bool Known(const std::string& n) {
    return n == "rounded" || n == "circle" || n == "ring" || n == "star" || n == "check" || n == "cross";
}

std::vector<uint8_t> Paint(const std::string& name, int w, int h) {
    const float hx = static_cast<float>(w) / 2 - 1, hy = static_cast<float>(h) / 2 - 1;  // 1 px margin
    const float r = std::min(hx, hy);
    if (name == "rounded") return FromDistance(w, h, [=](P p) { return RoundedBox(p, {hx, hy}, r * 0.45f); });
    if (name == "circle") return FromDistance(w, h, [=](P p) { return Len(p) - r; });
    if (name == "ring") {
        const float t = r * 0.2f;
        // The band runs from r - t to r. With r 50 and t 10 its middle is at 45, and 5 to either
        // side belongs to it.
        return FromDistance(w, h, [=](P p) { return std::abs(Len(p) - (r - t / 2)) - t / 2; });
    }
    if (name == "star") {
        const float round = r * 0.06f;
        // The star is made smaller by the amount that the subtraction below adds again, which
        // rounds its tips without making it larger.
        const std::vector<P> v = Star(r - round, (r - round) * 0.45f);
        // Nudged down so the star's visual centre sits in the middle.
        return FromDistance(w, h, [=](P p) { return Polygon({p.x, p.y + r * 0.06f}, v) - round; });
    }
    if (name == "check") {
        const float t = r * 0.14f;
        const P a{-0.62f * r, 0.02f * r}, b{-0.2f * r, -0.42f * r}, c{0.66f * r, 0.5f * r};
        // The smaller of two distances joins the shapes; the strokes share b, so the bend has no
        // gap.
        return FromDistance(w, h, [=](P p) { return std::min(Capsule(p, a, b, t), Capsule(p, b, c, t)); });
    }
    if (name == "cross") {
        const float t = r * 0.15f, e = r * 0.62f;
        return FromDistance(w, h, [=](P p) {
            return std::min(Capsule(p, {-e, -e}, {e, e}, t), Capsule(p, {-e, e}, {e, -e}, t));
        });
    }
    return std::vector<uint8_t>(static_cast<size_t>(std::max(w, 0)) * static_cast<size_t>(std::max(h, 0)), 0);
}

std::vector<uint8_t> Disc(int diameter, int side) {
    const float r = static_cast<float>(diameter) / 2;
    // A side larger than the diameter leaves a clear border around the disc.
    return FromDistance(side, side, [=](P p) { return Len(p) - r; });
}

}  // namespace engine::shapes
