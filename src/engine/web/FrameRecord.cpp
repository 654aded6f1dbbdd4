/*
 * Turns the state of a world at one moment into a flat list of numbers and strings that a page can
 * paint. RecordFrame writes the sky, then the world if there is a camera, then the interface;
 * commands are painted in the order they are written, so that order decides what covers what. The
 * helpers work out places, sizes and colours and hand them to Painter, which appends an op number
 * and the values belonging to it. Commands reads the same list back, so ValueCount has to agree
 * with what is written.
 */
#include "engine/web/FrameRecord.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/Camera.h"
#include "engine/Render.h"
#include "engine/UI.h"
#include "engine/World.h"

namespace engine {

void FrameRecord::Clear() {
    ops.clear();
    strings.clear();
    // The index goes together with the strings: a key left in it would make String return a number
    // that no longer has an entry in the list.
    index_.clear();
}

int FrameRecord::String(const std::string& s) {
    // The size before the push is the place the new text will get, so the number is right only
    // because the push follows at once. A text seen before keeps its first number, so ten labels
    // "OK" share one entry.
    auto [it, added] = index_.emplace(s, static_cast<int>(strings.size()));
    if (added) strings.push_back(s);
    return it->second;
}

// Values that follow an op, the op itself not counted: Picture has 1 sprite + 4 box + 4 colour + 2
// flips + 4 part = 15. A change to what Painter or RecordUi writes needs the same change here, or
// the commands after it are read from the wrong place.
int FrameRecord::ValueCount(Op op) {
    switch (op) {
        case Background: return 12;
        case Picture: return 15;
        case Rounded: return 13;
        case Disc: return 7;
        case Quad: return 12;
        case Radial: return 10;
        case Label: return 17;
    }
    return 0;
}

std::vector<FrameRecord::Command> FrameRecord::Commands() const {
    std::vector<Command> out;
    for (size_t i = 0; i < ops.size();) {
        Command c{static_cast<Op>(static_cast<int>(ops[i])), {}, {}};
        const int n = ValueCount(c.op);
        // An unknown op gives no length to step over, and a cut-off one has too few values, so
        // reading ends there and the commands found so far are returned.
        if (n == 0 || i + 1 + static_cast<size_t>(n) > ops.size()) break;
        c.values.assign(ops.begin() + static_cast<long>(i) + 1, ops.begin() + static_cast<long>(i) + 1 + n);
        // The first value of these is an index into the strings; a plain Radial holds -1 there,
        // which must not be looked up.
        if (c.op == Picture || c.op == Label || (c.op == Radial && c.values[0] >= 0))
            c.text = strings.at(static_cast<size_t>(c.values[0]));
        out.push_back(std::move(c));
        i += 1 + static_cast<size_t>(n);
    }
    return out;
}

std::string ArtKey(const Sprite& s) {
    if (s.source == Sprite::Source::Emoji) return s.glyph;
    if (s.glyph == "finger") return "\U0001F446";  // the pointing hand of the tutorials
    return "shape:" + s.glyph + ":" + std::to_string(static_cast<int>(s.width)) + "x" +
           std::to_string(static_cast<int>(s.height));
}

Vector2 PartRange(const Sprite& s) {
    switch (s.part) {
        case Sprite::Part::Left: return {0, 0.5f};
        case Sprite::Part::Right: return {0.5f, 1};
        case Sprite::Part::Whole: break;
    }
    return {0, 1};
}

namespace {

Color Mix(Color a, Color b, float t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}
Color Mul(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
Color WithAlpha(Color c, float a) { return {c.r, c.g, c.b, std::clamp(a, 0.f, 1.f)}; }

struct P {
    float x, y;
};

// The same deterministic particle paths as the desktop drawing, so a burst looks alike.
struct Hash {
    uint64_t s;
    float Next() {
        s += 0x9E3779B97F4A7C15ull;
        uint64_t z = s;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        // Dropping 40 of the 64 bits leaves 24, which a float holds exactly, so the result is at
        // least 0 and stays below 1.
        return static_cast<float>(z >> 40) / static_cast<float>(1ull << 24);
    }
};

struct Painter {
    FrameRecord& r;
    float height;  // canvas height, for the flip from engine screen space

    // The engine's y grows upwards: on a canvas 1000 high, y 900 becomes 100.
    P ToCanvas(Vector2 p) const { return {p.x, height - p.y}; }
    void Put(FrameRecord::Op op) { r.ops.push_back(static_cast<float>(op)); }
    void Put(float v) { r.ops.push_back(v); }
    void Put(Color c) {
        Put(c.r), Put(c.g), Put(c.b), Put(c.a);
    }

    void Background(float w, float h, Color top, Color bottom) {
        Put(FrameRecord::Background);
        Put(0.f), Put(0.f), Put(w), Put(h), Put(top), Put(bottom);
    }
    void Picture(const std::string& sprite, float x, float y, float w, float h, Color c, bool fx, bool fy,
                 float u0 = 0, float v0 = 0, float u1 = 1, float v1 = 1) {
        Put(FrameRecord::Picture);
        Put(static_cast<float>(r.String(sprite)));
        Put(x), Put(y), Put(w), Put(h), Put(c), Put(fx ? 1.f : 0.f), Put(fy ? 1.f : 0.f);
        Put(u0), Put(v0), Put(u1), Put(v1);
    }
    void Rounded(float x, float y, float w, float h, float radius, Color c, float cx = 0, float cy = 0, float cw = -1,
                 float ch = -1) {
        Put(FrameRecord::Rounded);
        // The radius is held to half the shorter side: a 100 x 20 bar asked for 30 gets 10.
        Put(x), Put(y), Put(w), Put(h), Put(std::max(0.f, std::min({radius, w / 2, h / 2}))), Put(c);
        Put(cx), Put(cy), Put(cw), Put(ch);
    }
    void Disc(P c, float radius, Color col) {
        if (radius <= 0.05f) return;
        Put(FrameRecord::Disc);
        Put(c.x), Put(c.y), Put(radius), Put(col);
    }
    void Quad(const P p[4], Color c) {
        Put(FrameRecord::Quad);
        for (int i = 0; i < 4; ++i) Put(p[i].x), Put(p[i].y);
        Put(c);
    }
    void Segment(P a, P b, float wa, float wb, Color c) {
        const float dx = b.x - a.x, dy = b.y - a.y, len = std::sqrt(dx * dx + dy * dy);
        if (len < 1e-3f) return;
        // Unit vector across the stretch; half of each end's width is laid off on both sides,
        // which gives a tapering strip when the widths differ.
        const float nx = -dy / len, ny = dx / len;
        const P q[4] = {{a.x + nx * wa / 2, a.y + ny * wa / 2}, {b.x + nx * wb / 2, b.y + ny * wb / 2},
                        {b.x - nx * wb / 2, b.y - ny * wb / 2}, {a.x - nx * wa / 2, a.y - ny * wa / 2}};
        Quad(q, c);
    }
    void Radial(const std::string* sprite, float x, float y, float w, float h, float amount, Color c) {
        Put(FrameRecord::Radial);
        Put(sprite ? static_cast<float>(r.String(*sprite)) : -1.f);
        Put(x), Put(y), Put(w), Put(h), Put(std::clamp(amount, 0.f, 1.f)), Put(c);
    }
    void Flake(P c, float w, float h, float angle, Color col) {
        const float cs = std::cos(angle), sn = std::sin(angle);
        auto corner = [&](float x, float y) { return P{c.x + x * cs - y * sn, c.y + x * sn + y * cs}; };
        const P q[4] = {corner(-w / 2, -h / 2), corner(w / 2, -h / 2), corner(w / 2, h / 2), corner(-w / 2, h / 2)};
        Quad(q, col);
    }
};

struct Polyline {
    std::vector<P> p;
    std::vector<float> at;
    float Length() const { return at.empty() ? 0 : at.back(); }
    P Point(float s) const {
        if (s <= 0) return p.front();
        for (size_t i = 1; i < p.size(); ++i)
            if (s <= at[i]) {
                // With distances 0, 10, 30 and s = 20, the stretch is 20 long, t is 0.5 and the
                // result lies midway between the second and third points.
                const float seg = at[i] - at[i - 1], t = seg > 0 ? (s - at[i - 1]) / seg : 0;
                return {Lerp(p[i - 1].x, p[i].x, t), Lerp(p[i - 1].y, p[i].y, t)};
            }
        return p.back();
    }
};

void RecordLine(Painter& paint, const LineRenderer& lr, const Camera& cam, float ppu) {
    if (lr.positions.size() < 2) return;
    // Aside or bigger as its shaking or popping objects say.
    float widthScale = 1;
    const std::vector<Vector3> drawn = lr.DrawnPositions(widthScale);
    // Scaling here, before the widths and the dash period are worked out, lets both grow with the
    // line.
    ppu *= widthScale;
    Polyline line;
    float s = 0;
    for (size_t i = 0; i < drawn.size(); ++i) {
        const P q = paint.ToCanvas(cam.WorldToScreenPoint(drawn[i]));
        if (i > 0) s += std::hypot(q.x - line.p.back().x, q.y - line.p.back().y);
        line.p.push_back(q);
        line.at.push_back(s);
    }
    const Color tint = lr.material ? lr.material->color : Color::White();
    const float w0 = lr.startWidth * lr.widthMultiplier * ppu, w1 = lr.endWidth * lr.widthMultiplier * ppu;
    const Color c0 = Mul(lr.startColor, tint), c1 = Mul(lr.endColor, tint);
    const float total = line.Length();
    auto width = [&](float at) { return Lerp(w0, w1, total > 0 ? at / total : 0); };
    auto colour = [&](float at) { return Mix(c0, c1, total > 0 ? at / total : 0); };
    if (total <= 0.01f) {
        paint.Disc(line.p.front(), w0 / 2, c0);
        return;
    }
    const std::string texture = lr.material ? lr.material->texture : "";
    if (texture == "dash" || texture == "dot") {
        const bool tile = lr.textureMode == LineTextureMode::Tile ||
                          (lr.material && lr.material->textureMode == LineTextureMode::Tile);
        const float scale = lr.material ? std::max(lr.material->textureScale.x, 0.01f) : 1.f;
        // Tiled patterns have a fixed size: 100 pixels per unit and a scale of 2 give 50 pixels
        // each. Otherwise a whole number of them is stretched over the line: 330 pixels at scale
        // 3.2 give 3 of 110.
        float period = tile ? ppu / scale : total / std::max(1.f, std::round(scale));
        // The floor bounds the work of the loop: a 400 pixel line gets at most 100 patterns.
        period = std::max(period, 4.f);
        for (float k = 0; k * period < total; ++k) {
            const float base = k * period;
            if (texture == "dot") {
                const float mid = base + period / 2;
                if (mid > total) break;
                paint.Disc(line.Point(mid), std::min(width(mid) / 2, period * 0.36f), colour(mid));
                continue;
            }
            const float a = base + period * 0.12f, b = std::min(base + period * 0.78f, total);
            if (b <= a) break;
            // The round ends stick out by half the width, so the straight part is drawn in by as
            // much: period 100 and width 10 give a dash from 12 to 78 with its straight part from
            // 17 to 73.
            const float half = width((a + b) / 2) / 2;
            float a2 = a + half, b2 = b - half;
            // A dash shorter than it is thick has no straight part left and shrinks to its middle.
            if (b2 < a2) a2 = b2 = (a + b) / 2;
            float prev = a2;
            // The dash follows the line's corners: with a corner at 50, a straight part from 17 to
            // 73 is drawn as 17 to 50 and 50 to 73.
            for (size_t i = 1; i < line.at.size(); ++i) {
                if (line.at[i] <= prev) continue;
                const float next = std::min(line.at[i], b2);
                paint.Segment(line.Point(prev), line.Point(next), width(prev), width(next), colour((prev + next) / 2));
                prev = next;
                if (next >= b2) break;
            }
            paint.Disc(line.Point(a2), width(a2) / 2, colour(a2));
            paint.Disc(line.Point(b2), width(b2) / 2, colour(b2));
        }
        return;
    }
    const bool opaque = c0.a >= 0.99f && c1.a >= 0.99f;
    for (size_t i = 1; i < line.p.size(); ++i)
        paint.Segment(line.p[i - 1], line.p[i], width(line.at[i - 1]), width(line.at[i]),
                      colour((line.at[i - 1] + line.at[i]) / 2));
    // Round joins and ends; on a see-through line they would show as darker spots.
    if (opaque)
        for (size_t i = 0; i < line.p.size(); ++i) paint.Disc(line.p[i], width(line.at[i]) / 2, colour(line.at[i]));
}

// No particle is stored between frames: each path is worked out anew from the time since the start
// and a repeatable seed.
void RecordParticles(Painter& paint, const ParticleSystem& ps, Vector2 origin, const World& w) {
    const double t = w.timeExact() - ps.playTime;
    // A negative start time draws nothing, and an empty colour list has to leave here because the
    // colour is picked by a remainder of its size.
    if (ps.playTime < 0 || t < 0 || t > ps.duration || ps.colors.empty()) return;
    const float k = static_cast<float>(w.screenHeight) / 1920.f;
    const float tf = static_cast<float>(t), life = tf / std::max(ps.duration, 0.01f);
    // Full for the first 70 percent of the life, then fading evenly: at 0.85 the factor is 0.5.
    const float alpha = life < 0.7f ? 1.f : std::max(0.f, 1 - (life - 0.7f) / 0.3f);
    // The play count makes a replay scatter differently, while the frames of one play get the same
    // numbers. Each particle takes five numbers from h; another draw, or another order, would
    // change the paths of the burst.
    Hash h{static_cast<uint64_t>(ps.gameObject()->Ref().index) * 7919u + static_cast<uint64_t>(ps.playCount) * 104729u};
    for (int i = 0; i < ps.count; ++i) {
        const float ang = h.Next() * 2 * std::numbers::pi_v<float>;
        const float sp = ps.speed * k * (0.3f + 0.7f * h.Next());
        const float vx = std::cos(ang) * sp, vy = std::sin(ang) * sp * 0.8f + ps.speed * k * 0.45f;
        const float gravity = -ps.speed * k * 1.8f;
        // The starting speed dies away: after 1 second travel is about 0.5, and it never passes
        // 0.625. Gravity below has no such drag, so the pieces end up falling.
        const float drag = 1.6f, travel = (1 - std::exp(-drag * tf)) / drag;
        const Vector2 pos{origin.x + vx * travel, origin.y + vy * travel + 0.5f * gravity * tf * tf};
        const float size = (16 + 14 * h.Next()) * k;
        const float spin = (h.Next() - 0.5f) * 14, phase = h.Next() * 6.28f;
        const float flutter = 0.3f + 0.7f * std::abs(std::cos(tf * 8 + phase));
        const Color c = ps.colors[static_cast<size_t>(i) % ps.colors.size()];
        paint.Flake(paint.ToCanvas(pos), size, size * 0.6f * flutter, phase + spin * tf, WithAlpha(c, c.a * alpha));
    }
}

// Only the canvas on the topmost ancestor counts; without one, or with a scale of zero or less,
// the result is 1, so it can be divided by.
float RootScale(const GameObject* o) {
    while (o->Parent()) o = o->Parent();
    const Canvas* c = o->GetComponent<Canvas>();
    return c && c->scaleFactor > 0 ? c->scaleFactor : 1.f;
}


void RecordWorld(World& w, Camera& cam, Painter& paint) {
    const WorldDrawList drawn = CollectWorldDrawables(w);
    // The orthographic size is half the visible height: a 1920 high screen and size 5 give 192
    // pixels per unit. The lower limit avoids a division by zero.
    const float ppu = static_cast<float>(w.screenHeight) / (2 * std::max(cam.orthographicSize, 1e-4f));
    for (Component* item : drawn.items) {
        if (auto* sr = dynamic_cast<SpriteRenderer*>(item)) {
            if (!sr->sprite || sr->color.a <= 0) continue;
            const GameObject* o = sr->gameObject();
            // Drawn bigger, smaller or aside as its popping or shaking ancestors say.
            Vector2 k{1, 1};
            const Vector3 at = o->DrawnPoint(o->Position(), k);
            const Vector3 lossy = o->LossyScale();
            const Vector3 scale{lossy.x * k.x, lossy.y * k.y, lossy.z};
            const Vector2 size = sr->sprite->WorldSize();
            // A negative scale means mirroring: the size is taken without its sign, and the sign
            // goes on as the flip flags.
            const float pw = std::abs(size.x * scale.x) * ppu, ph = std::abs(size.y * scale.y) * ppu;
            if (pw < 0.5f || ph < 0.5f) continue;
            const P c = paint.ToCanvas(cam.WorldToScreenPoint(at));
            const Vector2 u = PartRange(*sr->sprite);
            paint.Picture(ArtKey(*sr->sprite), c.x - pw / 2, c.y - ph / 2, pw, ph, sr->color, scale.x < 0, scale.y < 0, u.x,
                          0, u.y, 1);
        } else if (auto* lr = dynamic_cast<LineRenderer*>(item)) {
            RecordLine(paint, *lr, cam, ppu);
        }
    }
    for (auto* ps : drawn.particles) RecordParticles(paint, *ps, cam.WorldToScreenPoint(ps->gameObject()->Position()), w);
}

void RecordImage(Painter& paint, const Image& img, float x, float y, float w, float h, Color c, float radius,
                 const Vector3& lossy) {
    const float fill = img.filled ? std::clamp(img.fillAmount, 0.f, 1.f) : 1.f;
    if (fill <= 0) return;
    const bool roundedShape =
        img.sprite && img.sprite->source == Sprite::Source::Shape && img.sprite->glyph == "rounded";
    const bool radial = img.filled && img.fillMethod == Image::FillMethod::Radial;
    if (!img.sprite || roundedShape) {
        // Without a radius of its own the shape gets a quarter of its sprite's shorter side: 64 x
        // 40 at scale 2 gives 20.
        if (roundedShape && radius <= 0) radius = std::min(img.sprite->width, img.sprite->height) * 0.25f * std::abs(lossy.x);
        if (radial) return paint.Radial(nullptr, x, y, w, h, fill, c);
        if (fill < 1) {
            // Part of a rounded bar: the whole shape seen through a clip.
            if (img.fillMethod == Image::FillMethod::Horizontal) return paint.Rounded(x, y, w, h, radius, c, x, y, w * fill, h);
            return paint.Rounded(x, y, w, h, radius, c, x, y + h * (1 - fill), w, h * fill);
        }
        return paint.Rounded(x, y, w, h, radius, c);
    }
    if (img.preserveAspect && img.sprite->height > 0) {
        const float aspect = img.sprite->width / img.sprite->height;
        // Fits the picture into the box, centred: a square one in 200 x 100 becomes 100 wide and
        // starts 50 further right. This comes before the fill, which then cuts the fitted picture
        // and not the box.
        if (w / h > aspect) {
            const float nw = h * aspect;
            x += (w - nw) / 2;
            w = nw;
        } else {
            const float nh = w / aspect;
            y += (h - nh) / 2;
            h = nh;
        }
    }
    const std::string key = ArtKey(*img.sprite);
    if (radial) return paint.Radial(&key, x, y, w, h, fill, c);
    const Vector2 u = PartRange(*img.sprite);
    float u1 = u.y, v0 = 0;
    if (fill < 1) {
        if (img.fillMethod == Image::FillMethod::Horizontal) {
            w *= fill;
            // Box and picture range are cut by the same share, so the picture is not squeezed: a
            // right half (0.5 to 1) at fill 0.5 shows 0.5 to 0.75.
            u1 = u.x + (u.y - u.x) * fill;
        } else {
            y += h * (1 - fill);
            h *= fill;
            v0 = 1 - fill;
        }
    }
    paint.Picture(key, x, y, w, h, c, lossy.x < 0, lossy.y < 0, u.x, v0, u1, 1);
}

void RecordUi(World& w, Painter& paint) {
    for (const UiDrawItem& item : w.events().DrawList()) {
        Graphic* g = item.graphic;
        GameObject* o = g->gameObject();
        const RectTransform* rt = o->Rect();
        if (!rt || item.alpha <= 0.002f) continue;
        Vector2 center = rt->ScreenCenter(), size = rt->ScreenSize();
        Vector2 k{1, 1};
        center = o->DrawnPoint({center.x, center.y, 0}, k).xy();
        size = {size.x * k.x, size.y * k.y};
        const Vector3 lossy = o->LossyScale().Scaled({k.x, k.y, 1});
        float press = 1;
        Color color = g->color;
        // A held button shrinks a little and darkens, with everything drawn on it.
        for (const GameObject* p = o; p; p = p->Parent())
            if (const Button* b = p->GetComponent<Button>(); b && b->pressed && b->IsLive()) {
                const Vector2 bc = p->Position().xy();
                press = 0.94f;
                // Pulled towards the button's position, so a label 100 pixels from it ends up 94
                // away and keeps its place on the shrunken button.
                center = bc + (center - bc) * press;
                size = size * press;
                color = {color.r * 0.85f, color.g * 0.85f, color.b * 0.85f, color.a};
                // The nearest pressed button decides; one further up would shrink the graphic a
                // second time.
                break;
            }
        if (size.x < 0.5f || size.y < 0.5f) continue;
        const Color c = WithAlpha(color, item.alpha);
        const P tl = paint.ToCanvas({center.x - size.x / 2, center.y + size.y / 2});
        if (auto* img = dynamic_cast<Image*>(g)) {
            RecordImage(paint, *img, tl.x, tl.y, size.x, size.y, c, img->cornerRadius * std::abs(lossy.x) * press, lossy);
        } else if (auto* txt = dynamic_cast<Text*>(g)) {
            if (txt->text.empty()) continue;
            const float root = RootScale(o);
            const float px = txt->fontSize * root * std::abs(lossy.x) / root * press;
            if (px < 2) continue;
            // item.alpha is taken as including the text's own alpha; dividing that out leaves the
            // share from around it: 0.4 over 0.8 gives 0.5, by which the outline fades. A fully
            // transparent text gives 0 instead of a division by zero.
            const float groupAlpha = txt->color.a > 0 ? item.alpha / txt->color.a : 0;
            const Color outline = WithAlpha(txt->outline, txt->outline.a * groupAlpha);
            paint.Put(FrameRecord::Label);
            paint.Put(static_cast<float>(paint.r.String(txt->text)));
            paint.Put(tl.x), paint.Put(tl.y), paint.Put(size.x), paint.Put(size.y);
            paint.Put(px);
            paint.Put(txt->align == Text::Align::Left ? 0.f : txt->align == Text::Align::Right ? 2.f : 1.f);
            paint.Put(txt->bold ? 1.f : 0.f);
            paint.Put(c);
            paint.Put(outline);
            // The outline is 7 percent of the letter size but at least one pixel, so 40 gives 3; a
            // fully transparent one gets width 0.
            paint.Put(txt->outline.a > 0 ? std::max(1.f, std::round(px * 0.07f)) : 0.f);
        }
    }
    // Confetti on the canvas goes over everything.
    auto walk = [&](auto& self, GameObject* o) -> void {
        if (!o->ActiveSelf()) return;
        for (auto& c : o->Components())
            if (auto* ps = dynamic_cast<ParticleSystem*>(c.get()); ps && ps->IsLive() && ps->screenSpace)
                RecordParticles(paint, *ps, o->Position().xy(), w);
        for (auto* child : o->Children()) self(self, child);
    };
    for (auto* root : w.Roots()) walk(walk, root);
}

}  // namespace

void RecordFrame(World& w, FrameRecord& out) {
    out.Clear();
    Painter paint{out, static_cast<float>(w.screenHeight)};
    // Without a camera the sky falls back to a fixed blue and the world is left out, but the
    // interface is still drawn.
    Camera* cam = w.MainCamera();
    const Color bg = cam ? cam->background : Color::Rgb255(120, 200, 255);
    // A bright sky: lighter at the top, the camera's colour a little deeper at the bottom.
    const Color top = Mix(bg, Color::White(), 0.38f);
    const Color bottom = Mix(bg, Color{bg.r * 0.82f, bg.g * 0.86f, bg.b * 0.95f, 1}, 0.8f);
    paint.Background(static_cast<float>(w.screenWidth), static_cast<float>(w.screenHeight), WithAlpha(top, 1),
                     WithAlpha(bottom, 1));
    if (cam) RecordWorld(w, *cam, paint);
    RecordUi(w, paint);
}

}  // namespace engine
