/*
 * Works out where sprites, line strips, particle bursts and UI graphics land, as plain rectangles,
 * points, widths and colours. Nothing is kept between calls: results go into the return value or
 * the caller's out parameter. Sprites and lines pass through the camera into y-up screen space and
 * are then flipped to y-down pixels, while flakes and UI graphics stay y-up. Popping and shaking
 * are applied to positions before the projection, and their scale to the sizes after it.
 */
#include "engine/DrawLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>

#include "engine/Camera.h"
#include "engine/Render.h"
#include "engine/UI.h"
#include "engine/World.h"

namespace engine {

Color Mix(Color a, Color b, float t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

Color Mul(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

SkyColors Sky(const Camera* cam) {
    const Color bg = cam ? cam->background : Color::Rgb255(120, 200, 255);
    const Color top = Mix(bg, Color::White(), 0.38f);
    const Color bottom = Mix(bg, Color{bg.r * 0.82f, bg.g * 0.86f, bg.b * 0.95f, 1}, 0.8f);
    return {{top.r, top.g, top.b, 1}, {bottom.r, bottom.g, bottom.b, 1}};
}

// The frame shows twice orthographicSize in height, so 1920 pixels at size 5 give 192 pixels per
// unit. The lower bound keeps a size of 0 from dividing by zero.
float PixelsPerUnit(const Camera& cam, float height) { return height / (2 * std::max(cam.orthographicSize, 1e-4f)); }

namespace {

Vector2 Flip(Vector2 p, float height) { return {p.x, height - p.y}; }

// A point on a polyline by arc length.
struct Polyline {
    // Point needs at least one entry here, and as many in at, which starts at 0 and never falls.
    std::vector<Vector2> p;
    std::vector<float> at;  // arc length at each point
    float Length() const { return at.empty() ? 0 : at.back(); }
    Vector2 Point(float s) const {
        if (s <= 0) return p.front();
        for (size_t i = 1; i < p.size(); ++i)
            if (s <= at[i]) {
                // With at = 0, 10, 30 and s = 15, the second segment is chosen and t = 5 / 20 =
                // 0.25.
                const float seg = at[i] - at[i - 1], t = seg > 0 ? (s - at[i - 1]) / seg : 0;
                return {Lerp(p[i - 1].x, p[i].x, t), Lerp(p[i - 1].y, p[i].y, t)};
            }
        return p.back();
    }
};

// Small deterministic generator for particle paths: the same burst looks the same every frame.
struct Hash {
    uint64_t s;
    float Next() {
        s += 0x9E3779B97F4A7C15ull;
        uint64_t z = s;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        // The top 24 bits fit a float exactly, so the result lies from 0 up to but not including
        // 1.
        return static_cast<float>(z >> 40) / static_cast<float>(1ull << 24);
    }
};

}  // namespace

bool PlaceWorldSprite(const SpriteRenderer& sr, const Camera& cam, float height, float ppu, SpritePlace& out) {
    if (!sr.sprite || sr.color.a <= 0) return false;
    const GameObject* o = sr.gameObject();
    // Drawn bigger, smaller or aside as its popping or shaking ancestors say.
    Vector2 k{1, 1};
    // DrawnPoint also fills k with the scale of the animation, so it has to run before k is used
    // below.
    const Vector3 at = o->DrawnPoint(o->Position(), k);
    const Vector3 lossy = o->LossyScale();
    const Vector3 scale{lossy.x * k.x, lossy.y * k.y, lossy.z};
    const Vector2 size = sr.sprite->WorldSize();
    // A negative scale mirrors the sprite: the size takes its absolute value, and the sign goes
    // into the flip flags.
    const float pw = std::abs(size.x * scale.x) * ppu, ph = std::abs(size.y * scale.y) * ppu;
    if (pw < 0.5f || ph < 0.5f) return false;
    // The camera projects with the world's screen size, so height must be that same screen height
    // for the flip to land right.
    const Vector2 c = Flip(cam.WorldToScreenPoint(at), height);
    out = {{c.x - pw / 2, c.y - ph / 2, pw, ph}, scale.x < 0, scale.y < 0};
    return true;
}

// A line of no length takes the start's colour, and likewise its width below.
Color LineLayout::ColorAt(float s) const { return Mix(c0, c1, total > 0 ? s / total : 0); }
float LineLayout::WidthAt(float s) const { return Lerp(w0, w1, total > 0 ? s / total : 0); }

void LayOutLine(const LineRenderer& lr, const Camera& cam, float height, float ppu, LineLayout& out) {
    out.pieces.clear();
    if (lr.positions.size() < 2) return;
    // Aside or bigger as its shaking or popping objects say.
    float widthScale = 1;
    const std::vector<Vector3> drawn = lr.DrawnPositions(widthScale);
    // Both the stroke widths and the period of a tiled texture come from ppu, so the two grow
    // together.
    ppu *= widthScale;
    Polyline line;
    float s = 0;
    for (size_t i = 0; i < drawn.size(); ++i) {
        const Vector2 q = Flip(cam.WorldToScreenPoint(drawn[i]), height);
        // Lengths are summed in pixels after the projection, the same unit as the widths and the
        // dash period.
        if (i > 0) s += std::hypot(q.x - line.p.back().x, q.y - line.p.back().y);
        line.p.push_back(q);
        line.at.push_back(s);
    }
    const Color tint = lr.material ? lr.material->color : Color::White();
    out.w0 = lr.startWidth * lr.widthMultiplier * ppu;
    out.w1 = lr.endWidth * lr.widthMultiplier * ppu;
    out.c0 = Mul(lr.startColor, tint);
    out.c1 = Mul(lr.endColor, tint);
    out.total = line.Length();
    auto segment = [&](Vector2 a, Vector2 b, float sa, float sb) {
        out.pieces.push_back({LinePiece::Segment, a, b, out.WidthAt(sa), out.WidthAt(sb), sa, sb});
    };
    auto dot = [&](Vector2 c, float r, float at) { out.pieces.push_back({LinePiece::Dot, c, c, r, r, at, at}); };
    const float total = out.total;
    // All points fall on one spot, where a segment would have no direction, so a single dot as
    // wide as the line's start is drawn.
    if (total <= 0.01f) {
        dot(line.p.front(), out.w0 / 2, 0);
        return;
    }
    const std::string texture = lr.material ? lr.material->texture : "";
    if (texture == "dash" || texture == "dot") {
        const bool tile = lr.textureMode == LineTextureMode::Tile ||
                          (lr.material && lr.material->textureMode == LineTextureMode::Tile);
        const float scale = lr.material ? std::max(lr.material->textureScale.x, 0.01f) : 1.f;
        // Tiled, 100 pixels per unit at scale 2 give a period of 50. Stretched, a line of 300 at
        // scale 4 gives 75, and rounding the scale makes a whole number of repeats end at the
        // line's end.
        float period = tile ? ppu / scale : total / std::max(1.f, std::round(scale));
        // The floor of 4 pixels limits how many pieces a line can make and keeps the loop
        // advancing when ppu is 0.
        period = std::max(period, 4.f);
        for (float k = 0; k * period < total; ++k) {
            const float base = k * period;
            if (texture == "dot") {
                // Each dot sits in the middle of its period, so a cut-off last period gets one
                // only if its middle is still on the line.
                const float mid = base + period / 2;
                if (mid > total) break;
                dot(line.Point(mid), std::min(out.WidthAt(mid) / 2, period * 0.36f), mid);
                continue;
            }
            // A period of 50 puts the dash from 6 to 39. At a width of 10 the straight part runs
            // from 11 to 34, and the round ends reach back out to 6 and 39.
            const float a = base + period * 0.12f, b = std::min(base + period * 0.78f, total);
            if (b <= a) break;
            // A dash with round ends: the straight part stops half a width short of each end.
            const float half = out.WidthAt((a + b) / 2) / 2;
            float a2 = a + half, b2 = b - half;
            // A dash shorter than its width shrinks to its middle point, leaving the round ends to
            // paint it.
            if (b2 < a2) a2 = b2 = (a + b) / 2;
            float prev = a2;
            // A dash that spans a corner is split at each point of the line, so that it bends with
            // the line instead of cutting across.
            for (size_t i = 1; i < line.at.size(); ++i) {
                if (line.at[i] <= prev) continue;
                const float next = std::min(line.at[i], b2);
                segment(line.Point(prev), line.Point(next), prev, next);
                prev = next;
                if (next >= b2) break;
            }
            dot(line.Point(a2), out.WidthAt(a2) / 2, a2);
            dot(line.Point(b2), out.WidthAt(b2) / 2, b2);
        }
        return;
    }
    for (size_t i = 1; i < line.p.size(); ++i) segment(line.p[i - 1], line.p[i], line.at[i - 1], line.at[i]);
    // The dots come after all segments and fill the wedge that two straight quads leave open on
    // the outside of a bend.
    if (out.c0.a >= 0.99f && out.c1.a >= 0.99f)
        for (size_t i = 0; i < line.p.size(); ++i) dot(line.p[i], out.WidthAt(line.at[i]) / 2, line.at[i]);
}

// The corners go round the quad, so they can be filled as one outline. From (0,0) to (10,0) with
// widths 4 and 2 they are (0,2), (10,1), (10,-1), (0,-2). On false, out is left untouched.
bool SegmentCorners(Vector2 a, Vector2 b, float wa, float wb, Vector2 out[4]) {
    const float dx = b.x - a.x, dy = b.y - a.y, len = std::sqrt(dx * dx + dy * dy);
    if (len < 1e-3f) return false;
    const float nx = -dy / len, ny = dx / len;
    out[0] = {a.x + nx * wa / 2, a.y + ny * wa / 2};
    out[1] = {b.x + nx * wb / 2, b.y + ny * wb / 2};
    out[2] = {b.x - nx * wb / 2, b.y - ny * wb / 2};
    out[3] = {a.x - nx * wa / 2, a.y - ny * wa / 2};
    return true;
}

void ParticleFlakes(const ParticleSystem& ps, Vector2 origin, const World& w, std::vector<Flake>& out) {
    out.clear();
    const double t = w.timeExact() - ps.playTime;
    // A negative playTime means no burst to show, and colors must not be empty because the loop
    // takes the index modulo its size.
    if (ps.playTime < 0 || t < 0 || t > ps.duration || ps.colors.empty()) return;
    const float k = static_cast<float>(w.screenHeight) / 1920.f;  // speeds are for a 1920-pixel-high screen
    const float tf = static_cast<float>(t), life = tf / std::max(ps.duration, 0.01f);
    // Opaque for the first 70 percent of the duration, then fading evenly to nothing: at 0.85
    // alpha is 0.5.
    const float alpha = life < 0.7f ? 1.f : std::max(0.f, 1 - (life - 0.7f) / 0.3f);
    // Seeded afresh on each call from the object and its play count, so the paths depend only on
    // the time passed, and a replay takes new ones. The order of the Next calls matters: one more
    // or fewer changes every flake after it.
    Hash h{static_cast<uint64_t>(ps.gameObject()->Ref().index) * 7919u + static_cast<uint64_t>(ps.playCount) * 104729u};
    for (int i = 0; i < ps.count; ++i) {
        const float ang = h.Next() * 2 * std::numbers::pi_v<float>;
        const float sp = ps.speed * k * (0.3f + 0.7f * h.Next());
        const float vx = std::cos(ang) * sp, vy = std::sin(ang) * sp * 0.8f + ps.speed * k * 0.45f;
        const float gravity = -ps.speed * k * 1.8f;
        // A little air drag keeps the burst together.
        const float drag = 1.6f, travel = (1 - std::exp(-drag * tf)) / drag;
        const Vector2 pos{origin.x + vx * travel, origin.y + vy * travel + 0.5f * gravity * tf * tf};
        const float size = (16 + 14 * h.Next()) * k;
        const float spin = (h.Next() - 0.5f) * 14, phase = h.Next() * 6.28f;
        // Varies the height between 0.3 and 1 of its full value, so the flake seems to turn over
        // as it falls.
        const float flutter = 0.3f + 0.7f * std::abs(std::cos(tf * 8 + phase));
        const Color c = ps.colors[static_cast<size_t>(i) % ps.colors.size()];
        out.push_back({pos, size, size * 0.6f * flutter, phase + spin * tf, {c.r, c.g, c.b, std::clamp(c.a * alpha, 0.f, 1.f)}});
    }
}

void FlakeCorners(Vector2 c, const Flake& f, Vector2 out[4]) {
    const float cs = std::cos(f.angle), sn = std::sin(f.angle);
    auto corner = [&](float x, float y) { return Vector2{c.x + x * cs - y * sn, c.y + x * sn + y * cs}; };
    out[0] = corner(-f.w / 2, -f.h / 2);
    out[1] = corner(f.w / 2, -f.h / 2);
    out[2] = corner(f.w / 2, f.h / 2);
    out[3] = corner(-f.w / 2, f.h / 2);
}

bool PlaceUiGraphic(const UiDrawItem& item, UiPlace& out) {
    const Graphic* g = item.graphic;
    const GameObject* o = g->gameObject();
    const RectTransform* rt = o->Rect();
    // item.alpha only decides whether to draw; the colour handed out keeps the graphic's own
    // alpha.
    if (!rt || item.alpha <= 0.002f) return false;
    Vector2 center = rt->ScreenCenter(), size = rt->ScreenSize();
    Vector2 k{1, 1};
    center = o->DrawnPoint({center.x, center.y, 0}, k).xy();
    size = {size.x * k.x, size.y * k.y};
    const Vector3 lossy = o->LossyScale();
    float press = 1;
    Color color = g->color;
    // A held button shrinks a little and darkens, with everything drawn on it.
    for (const GameObject* p = o; p; p = p->Parent())
        if (const Button* b = p->GetComponent<Button>(); b && b->pressed && b->IsLive()) {
            const Vector2 bc = p->Position().xy();
            press = 0.94f;
            // Shrinks towards the button's position, so a label 100 pixels from it moves to 94.
            // The nearest held button wins, and the search starts at the graphic's own object.
            center = bc + (center - bc) * press;
            size = size * press;
            color = {color.r * 0.85f, color.g * 0.85f, color.b * 0.85f, color.a};
            break;
        }
    if (size.x < 0.5f || size.y < 0.5f) return false;
    out = {center, size, {lossy.x * k.x, lossy.y * k.y, lossy.z}, press, color};
    return true;
}

float RootScale(const GameObject* o) {
    while (o->Parent()) o = o->Parent();
    // Only the topmost object is asked; without a canvas there, or with a factor of 0, the scale
    // is 1.
    const Canvas* c = o->GetComponent<Canvas>();
    return c && c->scaleFactor > 0 ? c->scaleFactor : 1.f;
}

void FitAspect(DrawRect& r, float aspect) {
    // The height and the aspect must be above 0, as both are divisors. A 200 by 100 rectangle at
    // aspect 1 becomes 100 wide and moves right by 50.
    if (r.w / r.h > aspect) {
        const float nw = r.h * aspect;
        r.x += (r.w - nw) / 2;
        r.w = nw;
    } else {
        const float nh = r.w / aspect;
        r.y += (r.h - nh) / 2;
        r.h = nh;
    }
}

Color OutlineColor(const Text& t, float alpha) {
    // Dividing out the label's own alpha leaves the share of the groups: 0.4 over 0.8 gives 0.5. A
    // fully clear label gets a clear outline.
    const float groupAlpha = t.color.a > 0 ? alpha / t.color.a : 0;
    return {t.outline.r, t.outline.g, t.outline.b, std::clamp(t.outline.a * groupAlpha, 0.f, 1.f)};
}

}  // namespace engine
