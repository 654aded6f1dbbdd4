#include "levels/tap/Drawings.h"

#include <algorithm>
#include <cmath>
#include <numbers>

using engine::Color;
using engine::Vector2;

namespace drawings {
namespace {

using Points = std::vector<Vector2>;

constexpr float kDeg = std::numbers::pi_v<float> / 180.f;

// An elliptic arc from a0 to a1 degrees (counter-clockwise), rotated by rot degrees.
Points Arc(Vector2 c, float rx, float ry, float a0, float a1, float rot = 0, int segments = 0) {
    // One segment per 12 degrees, but at least four: a full circle gets 360 / 12 = 30 segments and
    // 31 points, an arc from 200 to 340 degrees gets 11.
    if (segments == 0) segments = std::max(4, static_cast<int>(std::fabs(a1 - a0) / 12.f));
    const float cr = std::cos(rot * kDeg), sr = std::sin(rot * kDeg);
    Points p;
    for (int i = 0; i <= segments; ++i) {
        const float a = (a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(segments)) * kDeg;
        const float x = rx * std::cos(a), y = ry * std::sin(a);
        p.push_back({c.x + x * cr - y * sr, c.y + x * sr + y * cr});
    }
    // The sines and cosines of 90 and 450 degrees may differ by rounding, so the first point is
    // copied.
    if (std::fabs(a1 - a0) >= 360.f) p.back() = p.front();  // exactly closed
    return p;
}
Points Circle(Vector2 c, float r) { return Arc(c, r, r, 90, 450); }
// Closed loops start on a side, so the point halfway along (where the part sits) is the other side.
Points Ellipse(Vector2 c, float rx, float ry, float rot) { return Arc(c, rx, ry, 90, 450, rot); }
// A petal or leaf: an ellipse whose near end touches `base`, pointing at `angle` degrees.
Points Leaf(Vector2 base, float angle, float length, float width) {
    const Vector2 dir{std::cos(angle * kDeg), std::sin(angle * kDeg)};
    // The centre lies half a length from base and the long axis is turned by the same angle, so
    // one tip falls on base.
    return Ellipse(base + dir * (length / 2), length / 2, width / 2, angle);
}
Points Closed(Points p) {
    p.push_back(p.front());
    return p;
}
// Mirroring also reverses the direction of a loop; HitPolygon() compares absolute areas, so it
// works for either direction.
Points Mirror(Points p) {
    for (auto& v : p) v.x = -v.x;
    return p;
}

// A vector too short to have a direction gives zero instead of a division by almost nothing;
// Miter() relies on this where a stroke doubles back.
Vector2 Normalized(Vector2 v) {
    const float l = v.Length();
    return l > 1e-6f ? v / l : Vector2{};
}
float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
Vector2 LeftNormal(Vector2 t) { return {-t.y, t.x}; }
// Signed area, positive for a counter-clockwise ring. j starts at the last point, so the closing
// edge counts without a repeated point.
float Area(const Points& p) {
    float a = 0;
    for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) a += p[j].x * p[i].y - p[i].x * p[j].y;
    return a / 2;
}
// Consecutive repeats removed (a closed stroke keeps its repeated last point).
Points Cleaned(const Points& in) {
    Points out;
    for (const Vector2& p : in)
        if (out.empty() || (p - out.back()).Length() > 1e-5f) out.push_back(p);
    return out;
}
// The mitred offset direction at a corner between two segment normals, scaled so that the band
// keeps its width; very sharp corners are limited to three half-widths.
Vector2 Miter(Vector2 nPrev, Vector2 nNext) {
    Vector2 m = Normalized(nPrev + nNext);
    // m is either a unit vector or zero here. Zero means the stroke turns straight back and has no
    // middle direction, so the previous normal stands in.
    if (m.Length() < 0.5f) return nPrev;
    // d is the cosine of half the turn. At a right angle it is 0.707, which makes the result 1.414
    // long; the floor of 1/3 limits the length to 3.
    const float d = std::max(Dot(m, nPrev), 1.f / 3.f);
    return m / d;
}

Points Shifted(Points p, Vector2 by) {
    for (auto& v : p) v = v + by;
    return p;
}

// A drawing wider or taller than the sheet allows (margins and the stroke's own width
// included) is scaled down about its middle, so it never reaches the paper's edge.
void FitSheet(Drawing& d) {
    Vector2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    for (const Stroke& s : d.strokes)
        for (const Vector2& p : s.points) {
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
        }
    const float room = kSheetMargin * 2 + kStrokeWidth;
    const float scale = std::min({1.f, (kSheetWidth - room) / (hi.x - lo.x), (kSheetHeight - room) / (hi.y - lo.y)});
    if (scale >= 1.f) return;
    const Vector2 middle = (lo + hi) * 0.5f;
    for (Stroke& s : d.strokes)
        for (Vector2& p : s.points) p = middle + (p - middle) * scale;
}

// Parts are what a child misses at a glance: the door of a house, the mouth of a face, a wheel
// of a bicycle. A part may take several strokes (a window and its bars share a rank).
std::vector<Drawing> Build() {
    const Color red = Color::Rgb255(232, 72, 60), orange = Color::Rgb255(245, 145, 20),
                purple = Color::Rgb255(150, 80, 220), pink = Color::Rgb255(232, 62, 150),
                green = Color::Rgb255(40, 168, 72), blue = Color::Rgb255(30, 128, 232),
                teal = Color::Rgb255(0, 150, 150), sky = Color::Rgb255(40, 150, 225);
    std::vector<Drawing> all;

    const Vector2 sun{-1.5f, 1.9f};
    // A ray of the sun: a short dash a little off its disc.
    const auto Ray = [&](Vector2 c, float angle) {
        const Vector2 dir{std::cos(angle * kDeg), std::sin(angle * kDeg)};
        return Points{c + dir * 0.36f, c + dir * 0.5f};
    };
    all.push_back({"house", red, {
        {{{-1.6f, 0.3f}, {-1.6f, -2.1f}, {1.6f, -2.1f}, {1.6f, 0.3f}}, 0},
        {{{-2.f, 0.3f}, {2.f, 0.3f}}, 0},
        {{{0.3f, -2.1f}, {0.3f, -0.8f}, {1.05f, -0.8f}, {1.05f, -2.1f}}, 1},
        {Circle({0.88f, -1.45f}, 0.06f), 1},
        {Closed({{-1.35f, -1.f}, {-0.55f, -1.f}, {-0.55f, -0.25f}, {-1.35f, -0.25f}}), 2},
        {{{-0.95f, -1.f}, {-0.95f, -0.25f}}, 2},
        {{{-1.35f, -0.625f}, {-0.55f, -0.625f}}, 2},
        {{{1.f, 1.25f}, {1.f, 1.95f}, {1.4f, 1.95f}, {1.4f, 0.87f}}, 3},
        {{{-2.f, 0.3f}, {0, 2.2f}, {2.f, 0.3f}}, 4},
        // The sun in the sky above the left slope, clear of the roof, with its rays.
        {Circle(sun, 0.25f), 5},
        {Ray(sun, 90), 5},
        {Ray(sun, 270), 5},
        {Ray(sun, 180), 5},
        {Ray(sun, 0), 5},
        {Ray(sun, 135), 5},
        {Ray(sun, 45), 5},
        {Ray(sun, 225), 5},
        {Ray(sun, 315), 5},
    }});

    all.push_back({"face", orange, {
        {Circle({0, 0.1f}, 2.1f), 0},
        {Arc({0, -0.2f}, 1.f, 0.75f, 200, 340), 1},
        {Circle({-0.75f, 0.65f}, 0.28f), 2},
        {{{0.05f, 0.45f}, {-0.2f, -0.15f}, {0.15f, -0.15f}}, 3},
        {Circle({0.75f, 0.65f}, 0.28f), 4},
        {Arc({-2.1f, 0.1f}, 0.32f, 0.55f, 90, 270), 5},
        {Arc({2.1f, 0.1f}, 0.32f, 0.55f, -90, 90), 6},
    }});

    const Points leftEar{{-1.39f, 0.675f}, {-1.35f, 2.05f}, {-0.58f, 1.3f}};
    const Points leftWhiskerTop{{-0.55f, -0.55f}, {-2.f, -0.35f}};
    const Points leftWhiskerLow{{-0.55f, -0.72f}, {-2.f, -0.95f}};
    all.push_back({"cat", purple, {
        {Circle({0, -0.3f}, 1.7f), 0},
        {Mirror(leftEar), 1},
        {Circle({-0.6f, 0.05f}, 0.25f), 2},
        {{{-0.45f, -0.95f}, {-0.22f, -1.12f}, {0, -0.92f}, {0.22f, -1.12f}, {0.45f, -0.95f}}, 3},
        {Closed({{-0.18f, -0.45f}, {0.18f, -0.45f}, {0, -0.68f}}), 3},
        {Mirror(leftWhiskerTop), 4},
        {Mirror(leftWhiskerLow), 4},
        {leftEar, 5},
        {Circle({0.6f, 0.05f}, 0.25f), 6},
        {leftWhiskerTop, 7},
        {leftWhiskerLow, 7},
    }});

    const Vector2 bloom{0, 0.9f};
    const auto petal = [&](float angle) {
        const Vector2 dir{std::cos(angle * kDeg), std::sin(angle * kDeg)};
        return Leaf(bloom + dir * 0.4f, angle, 1.1f, 0.66f);
    };
    all.push_back({"flower", pink, {
        {Circle(bloom, 0.42f), 0},
        {{{0, -0.6f}, {0, -2.5f}}, 0},
        {{{-1.9f, -2.5f}, {1.9f, -2.5f}}, 0},
        {petal(90), 1},
        {Leaf({0, -2.1f}, 35, 1.f, 0.44f), 2},
        {petal(210), 3},
        {petal(330), 4},
        {petal(150), 5},
        {petal(30), 6},
        {Leaf({0, -1.8f}, 145, 1.f, 0.44f), 7},
        {petal(270), 8},
    }});

    const Vector2 crown{0, 0.75f};
    all.push_back({"tree", green, {
        {Circle(crown, 1.65f), 0},
        {{{-1.9f, -2.5f}, {1.9f, -2.5f}}, 0},
        // The trunk hides last: a crown alone over the ground does not read as a tree.
        {{{-0.35f, -0.86f}, {-0.35f, -2.5f}, {0.35f, -2.5f}, {0.35f, -0.86f}}, 5},
        {Circle({-0.7f, 1.15f}, 0.22f), 1},
        {Circle({0.65f, 0.3f}, 0.22f), 2},
        {Circle({0.2f, 1.65f}, 0.22f), 3},
        {Circle({-0.5f, 0.f}, 0.22f), 4},
    }});

    all.push_back({"fish", blue, {
        {Ellipse({-0.3f, -0.1f}, 1.7f, 1.f, 0), 0},
        {Closed({{1.35f, -0.1f}, {2.35f, 0.7f}, {2.35f, -0.9f}}), 1},
        {Circle({-1.25f, 0.15f}, 0.17f), 2},
        {{{-0.7f, 0.85f}, {-0.1f, 1.45f}, {0.5f, 0.8f}}, 3},
        {{{-0.2f, -1.08f}, {0.2f, -1.6f}, {0.55f, -1.f}}, 4},
        {Circle({-1.9f, 1.3f}, 0.2f), 5},
        {Circle({-1.55f, 1.85f}, 0.13f), 5},
        {Arc({-1.3f, -0.1f}, 0.7f, 0.7f, -55, 55), 6},
    }});

    // The bicycle stands on its wheels; the frame joins the hubs, the saddle post and the fork.
    const Vector2 up{0, 0.55f};
    const Vector2 back = Vector2{-1.45f, -1.1f} + up, front = Vector2{1.45f, -1.1f} + up;
    const Vector2 pedal = Vector2{-0.1f, -1.1f} + up, saddle = Vector2{-0.55f, 0.35f} + up, head = Vector2{1.f, 0.35f} + up;
    all.push_back({"bicycle", teal, {
        {{back, pedal, saddle, back}, 0},
        {{saddle, head, pedal}, 0},
        {{head, front}, 0},
        {Circle(front, 0.95f), 1},
        {Circle(front, 0.08f), 1},
        {Shifted({{-0.9f, 0.58f}, {-0.2f, 0.58f}}, up), 2},
        {{saddle, saddle + Vector2{0, 0.23f}}, 2},
        {Circle(back, 0.95f), 3},
        {Circle(back, 0.08f), 3},
        {{head, head + Vector2{-0.05f, 0.45f}, head + Vector2{-0.45f, 0.55f}}, 4},
        {{pedal, pedal + Vector2{0.3f, -0.35f}}, 5},
        {{pedal + Vector2{0.1f, -0.35f}, pedal + Vector2{0.5f, -0.35f}}, 5},
    }});

    all.push_back({"snowman", sky, {
        {Circle({0, -1.45f}, 1.05f), 0},
        {Circle({0, 0.4f}, 0.8f), 0},
        {{{-2.1f, -2.5f}, {2.1f, -2.5f}}, 0},
        {Closed({{0.05f, 0.3f}, {0.8f, 0.18f}, {0.05f, 0.08f}}), 1},
        {{{-0.85f, -0.95f}, {-1.85f, -0.25f}}, 2},
        {{{-1.5f, -0.5f}, {-1.65f, -0.85f}}, 2},
        {{{-0.75f, 1.1f}, {0.75f, 1.1f}}, 3},
        {Closed({{-0.45f, 1.1f}, {-0.45f, 1.95f}, {0.45f, 1.95f}, {0.45f, 1.1f}}), 3},
        {Mirror({{-0.85f, -0.95f}, {-1.85f, -0.25f}}), 4},
        {Mirror({{-1.5f, -0.5f}, {-1.65f, -0.85f}}), 4},
        {Circle({-0.28f, 0.7f}, 0.09f), 5},
        {Circle({0.28f, 0.7f}, 0.09f), 5},
        {Circle({0, -0.95f}, 0.1f), 6},
        {Circle({0, -1.4f}, 0.1f), 6},
        {Circle({0, -1.85f}, 0.1f), 6},
    }});

    all.push_back({"car", red, {
        {Closed({{-2.3f, -0.9f}, {-2.3f, -0.1f}, {-1.2f, -0.1f}, {-0.7f, 0.8f}, {0.9f, 0.8f}, {1.5f, -0.1f},
                 {2.3f, -0.1f}, {2.3f, -0.9f}}), 0},
        {Circle({1.3f, -0.95f}, 0.55f), 1},
        {Closed({{-0.95f, -0.05f}, {-0.6f, 0.62f}, {0.f, 0.62f}, {0.f, -0.05f}}), 2},
        {Circle({-1.3f, -0.95f}, 0.55f), 3},
        {Closed({{0.4f, -0.05f}, {0.4f, 0.62f}, {0.8f, 0.62f}, {1.2f, -0.05f}}), 4},
        {Circle({2.05f, -0.35f}, 0.13f), 5},
    }});
    all.push_back({"boat", blue, {
        {Closed({{-2.f, -0.9f}, {2.f, -0.9f}, {1.4f, -1.8f}, {-1.4f, -1.8f}}), 0},
        {{{0.1f, -0.9f}, {0.1f, 2.1f}}, 0},
        {Closed({{0.3f, -0.5f}, {0.3f, 1.9f}, {1.7f, -0.5f}}), 1},
        {Closed({{-0.1f, -0.5f}, {-0.1f, 1.5f}, {-1.3f, -0.5f}}), 2},
        {Closed({{0.1f, 2.1f}, {-0.6f, 1.95f}, {0.1f, 1.8f}}), 3},
        {Circle({-0.75f, -1.3f}, 0.17f), 4},
        {{{-2.1f, -2.3f}, {-1.6f, -2.05f}, {-1.1f, -2.3f}, {-0.6f, -2.05f}, {-0.1f, -2.3f}, {0.4f, -2.05f},
          {0.9f, -2.3f}, {1.4f, -2.05f}, {1.9f, -2.3f}}, 5},
        {Circle({-1.55f, 1.9f}, 0.3f), 6},
    }});

    all.push_back({"rocket", orange, {
        {Closed({{-0.6f, -1.4f}, {-0.6f, 1.f}, {0, 2.2f}, {0.6f, 1.f}, {0.6f, -1.4f}}), 0},
        {Circle({0, 0.45f}, 0.3f), 1},
        {Closed({{-0.6f, -0.6f}, {-1.3f, -1.6f}, {-0.6f, -1.4f}}), 2},
        {Mirror(Closed({{-0.6f, -0.6f}, {-1.3f, -1.6f}, {-0.6f, -1.4f}})), 3},
        {{{-0.4f, -1.65f}, {-0.2f, -2.25f}, {0, -1.95f}, {0.2f, -2.45f}, {0.4f, -1.65f}}, 4},
        {Closed({{-1.6f, 1.75f}, {-1.5f, 1.5f}, {-1.25f, 1.4f}, {-1.5f, 1.3f}, {-1.6f, 1.05f}, {-1.7f, 1.3f},
                 {-1.95f, 1.4f}, {-1.7f, 1.5f}}), 5},
        {Circle({1.55f, 1.5f}, 0.28f), 6},
    }});

    // Ranked so that a wing stays in sight however many parts hide: the drawing still reads.
    all.push_back({"butterfly", purple, {
        {Ellipse({0, -0.1f}, 0.2f, 1.3f, 0), 0},
        {{{-0.08f, 1.2f}, {-0.35f, 2.1f}}, 1},
        {{{0.08f, 1.2f}, {0.35f, 2.1f}}, 1},
        {Ellipse({-0.85f, -0.8f}, 0.6f, 0.5f, -30), 2},
        {Ellipse({1.1f, 0.75f}, 0.9f, 0.65f, -30), 3},
        {Ellipse({0.85f, -0.8f}, 0.6f, 0.5f, 30), 4},
        {Ellipse({-1.1f, 0.75f}, 0.9f, 0.65f, 30), 5},
    }});

    all.push_back({"owl", Color::Rgb255(170, 110, 40), {
        {Ellipse({0, -0.2f}, 1.4f, 1.8f, 0), 0},
        {{{-2.f, -2.2f}, {2.f, -2.2f}}, 0},
        {Circle({-0.55f, 0.6f}, 0.38f), 1},
        {Circle({0.55f, 0.6f}, 0.38f), 2},
        {Closed({{-0.2f, 0.12f}, {0.2f, 0.12f}, {0, -0.3f}}), 3},
        {{{-1.f, 1.3f}, {-0.85f, 1.95f}, {-0.45f, 1.5f}}, 4},
        {Mirror({{-1.f, 1.3f}, {-0.85f, 1.95f}, {-0.45f, 1.5f}}), 4},
        {{{-1.f, -0.1f}, {-1.15f, -0.85f}, {-0.8f, -1.5f}}, 5},
        {Mirror({{-1.f, -0.1f}, {-1.15f, -0.85f}, {-0.8f, -1.5f}}), 6},
    }});

    all.push_back({"train", green, {
        {Closed({{-2.f, -1.f}, {-2.f, 0.2f}, {0.4f, 0.2f}, {0.4f, -1.f}}), 0},
        {Closed({{0.4f, -1.f}, {0.4f, 1.3f}, {1.9f, 1.3f}, {1.9f, -1.f}}), 0},
        {{{-2.2f, -2.05f}, {2.2f, -2.05f}}, 0},
        // A wheel stays in sight until the last parts hide, so the train still reads.
        {Circle({-1.4f, -1.5f}, 0.45f), 1},
        {{{-1.6f, 0.2f}, {-1.7f, 1.2f}, {-1.f, 1.2f}, {-1.1f, 0.2f}}, 2},
        {Closed({{0.75f, 0.3f}, {0.75f, 0.95f}, {1.55f, 0.95f}, {1.55f, 0.3f}}), 3},
        {Circle({1.15f, -1.45f}, 0.5f), 4},
        {Circle({-0.7f, 2.f}, 0.3f), 5},
        {Circle({-0.2f, -1.5f}, 0.45f), 6},
    }});
    for (Drawing& d : all) FitSheet(d);
    return all;
}

// Convex hull (counter-clockwise) of the points, by the monotone chain.
Points Hull(Points p) {
    // Sorting by x, then y, brings equal points together for unique() and lets the chain run from
    // left to right.
    std::sort(p.begin(), p.end(), [](Vector2 a, Vector2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    p.erase(std::unique(p.begin(), p.end(), [](Vector2 a, Vector2 b) { return (a - b).Length() < 1e-5f; }), p.end());
    // Too few points for a hull are returned as they are; this also keeps p.size() - 1 below from
    // wrapping on an empty list.
    if (p.size() < 3) return p;
    const auto cross = [](Vector2 o, Vector2 a, Vector2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); };
    Points h(2 * p.size());
    size_t k = 0;
    // The lower edge, from left to right. A middle point that makes no left turn is dropped, even
    // one on a straight line, so only true corners stay.
    for (size_t i = 0; i < p.size(); ++i) {
        while (k >= 2 && cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
        h[k++] = p[i];
    }
    // The upper edge, from right to left; t keeps the finished lower edge from being popped.
    for (size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && cross(h[k - 2], h[k - 1], p[i - 1]) <= 0) --k;
        h[k++] = p[i - 1];
    }
    // The way back ends on the starting point again, so that last entry is cut off.
    h.resize(k - 1);
    return h;
}

}  // namespace

int Drawing::Hideable() const {
    int most = 0;
    for (const Stroke& s : strokes) most = std::max(most, s.rank);
    return most;
}

std::vector<Vector2> Drawing::TapArea(int rank, float tolerance) const {
    // The hull of the part's points each widened to a small disc: the place it takes, grown by
    // the tolerance on every side (the disc's polygon reaches at least the tolerance).
    constexpr int kSides = 16;
    // The flat sides of the disc's polygon are nearer than its corners; this puts the sides at the
    // tolerance. For 0.3 the corners lie at about 0.306.
    const float r = tolerance / std::cos(std::numbers::pi_v<float> / kSides);
    // Only the corners of the part's own hull can give corners of the widened one, so the
    // discs go round those alone: the same polygon from far fewer points.
    Points part;
    for (const Stroke& s : strokes)
        if (s.rank == rank) part.insert(part.end(), s.points.begin(), s.points.end());
    // In the house door (rank 1) the knob lies within the four door corners, so 4 * 16 = 64 points
    // are made instead of 35 * 16 = 560. A rank without strokes gives an empty area.
    Points all;
    for (const Vector2& p : Hull(std::move(part)))
        for (int k = 0; k < kSides; ++k) {
            const float a = 2 * std::numbers::pi_v<float> * static_cast<float>(k) / kSides;
            all.push_back({p.x + r * std::cos(a), p.y + r * std::sin(a)});
        }
    return Hull(all);
}

Vector2 Drawing::Anchor(int rank) const {
    for (const Stroke& s : strokes)
        if (s.rank == rank) return Midpoint(s.points);
    return {};
}

const std::vector<Drawing>& All() {
    // Built at the first call and kept until the program ends, so pointers from Find() stay valid.
    static const std::vector<Drawing> all = Build();
    return all;
}

const Drawing* Find(const std::string& name) {
    for (const Drawing& d : All())
        if (d.name == name) return &d;
    return nullptr;
}

bool IsClosed(const Points& points) {
    // The smallest loop is a triangle with its first point repeated; a line out and back (a, b, a)
    // counts as open.
    return points.size() > 3 && (points.front() - points.back()).Length() < 1e-4f;
}

Vector2 Midpoint(const Points& points) {
    if (points.empty()) return {};
    float total = 0;
    for (size_t i = 1; i < points.size(); ++i) total += (points[i] - points[i - 1]).Length();
    // The length still to walk. The house door has sides of 1.3, 0.75 and 1.3: half of 3.35 is
    // 1.675, less 1.3 leaves 0.375, halfway along the top. The seg > 0 test below avoids 0 / 0
    // when all points coincide.
    float left = total / 2;
    for (size_t i = 1; i < points.size(); ++i) {
        const float seg = (points[i] - points[i - 1]).Length();
        if (seg >= left && seg > 0) return points[i - 1] + (points[i] - points[i - 1]) * (left / seg);
        left -= seg;
    }
    return points.back();
}

std::vector<Vector2> HitPolygon(const Points& input, float h) {
    const bool closed = IsClosed(input);
    Points p = Cleaned(input);
    // Without the repeated point, the neighbours found modulo n are real corners and no segment
    // has zero length.
    if (closed) p.pop_back();
    const size_t n = p.size();
    if (n < 2) return {};

    if (closed) {
        // Offset every corner both ways and keep the larger ring: the inside plus the band.
        Points a, b;
        for (size_t i = 0; i < n; ++i) {
            const Vector2 prev = p[(i + n - 1) % n], cur = p[i], next = p[(i + 1) % n];
            const Vector2 m = Miter(LeftNormal(Normalized(cur - prev)), LeftNormal(Normalized(next - cur)));
            a.push_back(cur + m * h);
            b.push_back(cur - m * h);
        }
        // Which ring is the outer one depends on the stroke's direction, so the sizes decide. With
        // h = 0.3, a square of side 1 gives rings with sides of 1.6 and 0.4.
        return std::fabs(Area(a)) >= std::fabs(Area(b)) ? a : b;
    }

    std::vector<Vector2> tangents;
    for (size_t i = 0; i + 1 < n; ++i) tangents.push_back(Normalized(p[i + 1] - p[i]));
    Points left, right;
    for (size_t i = 0; i < n; ++i) {
        Vector2 base = p[i], m;
        if (i == 0) {
            base = base - tangents.front() * h;
            m = LeftNormal(tangents.front());
        } else if (i == n - 1) {
            base = base + tangents.back() * h;
            m = LeftNormal(tangents.back());
        } else {
            m = Miter(LeftNormal(tangents[i - 1]), LeftNormal(tangents[i]));
        }
        left.push_back(base + m * h);
        right.push_back(base - m * h);
    }
    // The left side runs forward, so the right side must run back or the outline would cross
    // itself. A stroke from (0, 0) to (2, 0) with h = 0.3 gives (-0.3, 0.3), (2.3, 0.3), (2.3,
    // -0.3), (-0.3, -0.3).
    std::reverse(right.begin(), right.end());
    left.insert(left.end(), right.begin(), right.end());
    return left;
}

std::vector<size_t> CapPoints(const Points& points) {
    const bool closed = IsClosed(points);
    // A loop's repeated last point is left out, so its first corner does not get two caps.
    const size_t n = closed ? points.size() - 1 : points.size();
    std::vector<size_t> caps;
    if (n < 2) return caps;
    const float straight = std::cos(20.f * kDeg);
    for (size_t i = 0; i < n; ++i) {
        if (!closed && (i == 0 || i == n - 1)) {
            caps.push_back(i);
            continue;
        }
        const Vector2 prev = points[(i + n - 1) % n], next = points[(i + 1) % n];
        const Vector2 t1 = Normalized(points[i] - prev), t2 = Normalized(next - points[i]);
        // The limit is a cosine of about 0.94. A circle of 30 segments turns 12 degrees at each
        // point, cosine 0.978, and gets no caps; a right angle gives 0 and gets one.
        if (Dot(t1, t2) < straight) caps.push_back(i);
    }
    return caps;
}

}  // namespace drawings
