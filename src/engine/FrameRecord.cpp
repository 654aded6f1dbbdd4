/*
 * Turns one frame of a world into a flat stream of floats, where an op code is followed by a fixed
 * number of values and strings are kept once in a table. RecordFrame empties the record, then
 * appends background, world and UI through a Painter that writes straight into it, so call order
 * is painting order. Commands splits the stream again with the counts parsed from DrawOps.def,
 * which what Painter writes must match in number and order.
 */
#include "engine/FrameRecord.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string_view>

#include "engine/Camera.h"
#include "engine/DrawLayout.h"
#include "engine/Render.h"
#include "engine/UI.h"
#include "engine/World.h"

namespace engine {

// The index goes together with the strings: an entry left behind would hand out a position in a
// table that is now empty.
void FrameRecord::Clear() {
    ops.clear();
    strings.clear();
    index_.clear();
}

int FrameRecord::String(const std::string& s) {
    // The size before insertion is the new string's position; for a known string emplace changes
    // nothing and yields the old entry. Recording "a", "b", "a" returns 0, 1, 0.
    auto [it, added] = index_.emplace(s, static_cast<int>(strings.size()));
    if (added) strings.push_back(s);
    return it->second;
}

namespace {

// A command's values as DrawOps.def writes them: words, "name:rgba" four values.
struct OpValues {
    int count = 0;
    int text = -1;
    bool optional = false;
};

// For "x y c:rgba s:text" the count is 2 + 4 + 1 = 7 and text is 6, the number of values before
// it. Later text words still count but leave text and optional alone.
constexpr OpValues Parse(std::string_view values) {
    OpValues out;
    while (!values.empty()) {
        const size_t space = values.find(' ');
        const std::string_view word = values.substr(0, space);
        values = space == std::string_view::npos ? std::string_view{} : values.substr(space + 1);
        if (word.empty()) continue;
        if (word.ends_with(":rgba")) {
            out.count += 4;
            continue;
        }
        if ((word.ends_with(":text") || word.ends_with(":text?")) && out.text < 0) {
            out.text = out.count;
            out.optional = word.ends_with('?');
        }
        ++out.count;
    }
    return out;
}

// The cases come from the FP_DRAW_OP entries. A number that matches none falls out of the switch
// with count 0, which ends the walk in Commands.
constexpr OpValues Values(FrameRecord::Op op) {
    switch (op) {
#define FP_DRAW_OP(name, code, values) \
    case FrameRecord::name: return Parse(values);
#include "engine/DrawOps.def"
#undef FP_DRAW_OP
    }
    return {};
}

}  // namespace

int FrameRecord::ValueCount(Op op) { return Values(op).count; }
int FrameRecord::TextValue(Op op) { return Values(op).text; }
bool FrameRecord::TextOptional(Op op) { return Values(op).optional; }

std::vector<FrameRecord::Command> FrameRecord::Commands() const {
    std::vector<Command> out;
    for (size_t i = 0; i < ops.size();) {
        Command c{static_cast<Op>(static_cast<int>(ops[i])), {}, {}};
        const int n = ValueCount(c.op);
        // Without a length nothing after this op can be located, and a command whose values run
        // past the end is incomplete. Both stop the walk and keep the commands already split off.
        if (n == 0 || i + 1 + static_cast<size_t>(n) > ops.size()) break;
        c.values.assign(ops.begin() + static_cast<long>(i) + 1, ops.begin() + static_cast<long>(i) + 1 + n);
        const int text = TextValue(c.op);
        // A negative index means no string and leaves the text empty; an index beyond the table
        // makes at() throw.
        if (text >= 0 && c.values[static_cast<size_t>(text)] >= 0)
            c.text = strings.at(static_cast<size_t>(c.values[static_cast<size_t>(text)]));
        out.push_back(std::move(c));
        i += 1 + static_cast<size_t>(n);
    }
    return out;
}

std::string ArtKey(const Sprite& s) {
    if (s.source == Sprite::Source::Emoji) return s.glyph;
    // The size is part of a shape's key, cut to whole numbers: "rounded" at 64.5 by 32 gives
    // "shape:rounded:64x32".
    return "shape:" + s.glyph + ":" + std::to_string(static_cast<int>(s.width)) + "x" +
           std::to_string(static_cast<int>(s.height));
}


namespace {

// Replaces the colour's own alpha instead of multiplying by it, so the caller passes the full
// opacity.
Color WithAlpha(Color c, float a) { return {c.r, c.g, c.b, std::clamp(a, 0.f, 1.f)}; }

struct Painter {
    FrameRecord& r;
    float height;  // canvas height, for the flip from engine screen space

    // The canvas has y down: with height 600, y 550 becomes 50.
    Vector2 ToCanvas(Vector2 p) const { return {p.x, height - p.y}; }
    // The op travels as a float in the same stream as its values. Exactly ValueCount(op) floats
    // must follow it, or Commands reads what comes later from the wrong place.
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
    // A call without a clip records 0, 0, -1, -1 as its last four values. The radius is held to
    // half the shorter side: 50 on a 40 by 20 box becomes 10.
    void Rounded(float x, float y, float w, float h, float radius, Color c, float cx = 0, float cy = 0, float cw = -1,
                 float ch = -1) {
        Put(FrameRecord::Rounded);
        Put(x), Put(y), Put(w), Put(h), Put(std::max(0.f, std::min({radius, w / 2, h / 2}))), Put(c);
        Put(cx), Put(cy), Put(cw), Put(ch);
    }
    void Disc(Vector2 c, float radius, Color col) {
        // Returning before the op is written keeps the stream whole when a dot is too small to
        // record.
        if (radius <= 0.05f) return;
        Put(FrameRecord::Disc);
        Put(c.x), Put(c.y), Put(radius), Put(col);
    }
    void Quad(const Vector2 p[4], Color c) {
        Put(FrameRecord::Quad);
        for (int i = 0; i < 4; ++i) Put(p[i].x), Put(p[i].y);
        Put(c);
    }
    void Radial(const std::string* sprite, float x, float y, float w, float h, float amount, Color c) {
        Put(FrameRecord::Radial);
        Put(sprite ? static_cast<float>(r.String(*sprite)) : -1.f);
        Put(x), Put(y), Put(w), Put(h), Put(std::clamp(amount, 0.f, 1.f)), Put(c);
    }

    // A segment is one quad of one colour, the line's colour half way along it.
    void Line(const LineRenderer& lr, const Camera& cam, float ppu) {
        LineLayout line;
        LayOutLine(lr, cam, height, ppu, line);
        for (const LinePiece& p : line.pieces) {
            if (p.kind == LinePiece::Dot) {
                Disc(p.a, p.wa, line.ColorAt(p.sa));
                continue;
            }
            Vector2 q[4];
            if (SegmentCorners(p.a, p.b, p.wa, p.wb, q)) Quad(q, line.ColorAt((p.sa + p.sb) / 2));
        }
    }
    void Particles(const ParticleSystem& ps, Vector2 origin, const World& w) {
        std::vector<Flake> flakes;
        ParticleFlakes(ps, origin, w, flakes);
        for (const Flake& f : flakes) {
            Vector2 q[4];
            FlakeCorners(ToCanvas(f.center), f, q);
            Quad(q, f.color);
        }
    }
};

// Keeps the order CollectWorldDrawables gives, since later commands paint over earlier ones.
// Particles follow after all the items, and a sprite that PlaceWorldSprite refuses leaves no
// command.
void RecordWorld(World& w, Camera& cam, Painter& paint) {
    const WorldDrawList drawn = CollectWorldDrawables(w);
    const float ppu = PixelsPerUnit(cam, paint.height);
    for (Component* item : drawn.items) {
        if (auto* sr = dynamic_cast<SpriteRenderer*>(item)) {
            SpritePlace at;
            if (!PlaceWorldSprite(*sr, cam, paint.height, ppu, at)) continue;
            const ArtBox u = DrawnBox(*sr->sprite);
            paint.Picture(ArtKey(*sr->sprite), at.rect.x, at.rect.y, at.rect.w, at.rect.h, sr->color, at.flipX, at.flipY,
                          u.x0, u.y0, u.x1, u.y1);
        } else if (auto* lr = dynamic_cast<LineRenderer*>(item)) {
            paint.Line(*lr, cam, ppu);
        }
    }
    for (auto* ps : drawn.particles) paint.Particles(*ps, cam.WorldToScreenPoint(ps->gameObject()->Position()), w);
}

// Chooses Radial for a radial fill, Rounded for no sprite or the "rounded" shape, and Picture for
// the rest. x and y are the top left corner in canvas pixels; an empty fill records nothing.
void RecordImage(Painter& paint, const Image& img, float x, float y, float w, float h, Color c, const Vector3& lossy,
                 float press) {
    float radius = img.cornerRadius;
    const float fill = img.filled ? std::clamp(img.fillAmount, 0.f, 1.f) : 1.f;
    if (fill <= 0) return;
    const bool roundedShape =
        img.sprite && img.sprite->source == Sprite::Source::Shape && img.sprite->glyph == "rounded";
    const bool radial = img.filled && img.fillMethod == Image::FillMethod::Radial;
    if (!img.sprite || roundedShape) {
        // As the window draws it: a rounded shape's own corner, and a held button's shrink.
        if (roundedShape && radius <= 0) radius = std::min(img.sprite->width, img.sprite->height) * 0.25f;
        radius *= std::abs(lossy.x) * press;
        if (radial) return paint.Radial(nullptr, x, y, w, h, fill, c);
        if (fill < 1) {
            // Part of a rounded bar: the whole shape seen through a clip.
            if (img.fillMethod == Image::FillMethod::Horizontal) return paint.Rounded(x, y, w, h, radius, c, x, y, w * fill, h);
            // Vertical fills grow from the bottom: at 0.25 a box 100 high is clipped to its last
            // 25 pixels, from y + 75.
            return paint.Rounded(x, y, w, h, radius, c, x, y + h * (1 - fill), w, h * fill);
        }
        return paint.Rounded(x, y, w, h, radius, c);
    }
    // Fitting comes before the fill, which then cuts the fitted picture and not the box around it.
    // The height test avoids a division by zero.
    if (img.preserveAspect && img.sprite->height > 0) {
        DrawRect fit{x, y, w, h};
        FitAspect(fit, img.sprite->width / img.sprite->height);
        x = fit.x, y = fit.y, w = fit.w, h = fit.h;
    }
    const std::string key = ArtKey(*img.sprite);
    if (radial) return paint.Radial(&key, x, y, w, h, fill, c);
    const ArtBox u = DrawnBox(*img.sprite);
    float u1 = u.x1, v0 = u.y0;
    // Box and picture region shrink by the same share, so the art is cut and not squeezed. For a
    // region of 0 to 1 and a fill of 0.25, horizontal keeps u 0 to 0.25 and vertical keeps v 0.75
    // to 1.
    if (fill < 1) {
        if (img.fillMethod == Image::FillMethod::Horizontal) {
            w *= fill;
            u1 = u.x0 + (u.x1 - u.x0) * fill;
        } else {
            y += h * (1 - fill);
            h *= fill;
            v0 = u.y1 - (u.y1 - u.y0) * fill;
        }
    }
    paint.Picture(key, x, y, w, h, c, lossy.x < 0, lossy.y < 0, u.x0, v0, u1, u.y1);
}

void RecordUi(World& w, Painter& paint) {
    for (const UiDrawItem& item : w.events().DrawList()) {
        UiPlace at;
        if (!PlaceUiGraphic(item, at)) continue;
        Graphic* g = item.graphic;
        const Vector3& lossy = at.lossy;
        const float press = at.press;
        const Vector2 size = at.size;
        const Color c = WithAlpha(at.color, item.alpha);
        const Vector2 tl = paint.ToCanvas({at.center.x - size.x / 2, at.center.y + size.y / 2});
        if (auto* img = dynamic_cast<Image*>(g)) {
            RecordImage(paint, *img, tl.x, tl.y, size.x, size.y, c, lossy, press);
        } else if (auto* txt = dynamic_cast<Text*>(g)) {
            if (txt->text.empty()) continue;
            const float root = RootScale(g->gameObject());
            const float px = txt->fontSize * root * std::abs(lossy.x) / root * press;
            if (px < 2) continue;
            const Color outline = OutlineColor(*txt, item.alpha);
            paint.Put(FrameRecord::Label);
            paint.Put(static_cast<float>(paint.r.String(txt->text)));
            paint.Put(tl.x), paint.Put(tl.y), paint.Put(size.x), paint.Put(size.y);
            paint.Put(px);
            paint.Put(txt->align == Text::Align::Left ? 0.f : txt->align == Text::Align::Right ? 2.f : 1.f);
            paint.Put(txt->bold ? 1.f : 0.f);
            paint.Put(c);
            paint.Put(outline);
            // The width is 7 percent of the text size in whole pixels, at least 1: size 40 gives
            // 2.8, so 3, and size 10 gives 1. An outline with zero alpha gets width 0.
            paint.Put(txt->outline.a > 0 ? std::max(1.f, std::round(px * 0.07f)) : 0.f);
            paint.Put(static_cast<float>(paint.r.String(txt->font.empty() ? w.textFont : txt->font)));
        }
    }
    // Confetti on the canvas goes over everything.
    for (auto* ps : CollectCanvasParticles(w)) paint.Particles(*ps, ps->gameObject()->Position().xy(), w);
}

}  // namespace

// Clear comes first because the record may still hold an earlier frame. Without a main camera the
// background and the UI are still recorded.
void RecordFrame(World& w, FrameRecord& out) {
    out.Clear();
    Painter paint{out, static_cast<float>(w.screenHeight)};
    Camera* cam = w.MainCamera();
    const SkyColors sky = Sky(cam);
    paint.Background(static_cast<float>(w.screenWidth), static_cast<float>(w.screenHeight), sky.top, sky.bottom);
    if (cam) RecordWorld(w, *cam, paint);
    RecordUi(w, paint);
}

}  // namespace engine
