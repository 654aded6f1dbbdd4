// Turning the world's render data and the UI draw list into triangles.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <numbers>
#include <string>

#include "engine/Camera.h"
#include "engine/Render.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "engine/sdl/SdlBackendImpl.h"

namespace engine {

namespace {

SDL_Color ToSdl(Color c, float alpha) {
    auto b = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255)); };
    return {b(c.r), b(c.g), b(c.b), b(alpha)};
}

Color Mix(Color a, Color b, float t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

Color Mul(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

SDL_FPoint Add(SDL_FPoint a, float x, float y) { return {a.x + x, a.y + y}; }

// Small deterministic generator for particle paths: the same burst looks the same every frame.
struct Hash {
    uint64_t s;
    float Next() {
        s += 0x9E3779B97F4A7C15ull;
        uint64_t z = s;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        return static_cast<float>(z >> 40) / static_cast<float>(1ull << 24);
    }
};

// Records shapes into the frame's geometry. All positions are render pixels (y down).
struct Painter {
    GeometryList& g;
    SpriteArt& art;
    // SDL's software renderer cuts a picture's place down to whole pixels; rounded to them
    // instead, pictures sit where OpenGL draws them.
    bool wholePixels = false;

    void Plain() { g.SetTexture(art.Discs()); }
    SDL_FRect SolidUv() const { return {art.SolidUV().x, art.SolidUV().y, 0, 0}; }

    void Rect(SDL_FRect d, SDL_Color c) {
        Plain();
        g.Rect(d, SolidUv(), c);
    }

    // A rectangle whose top and bottom edges have their own colours.
    // The background covers the screen: without a texture and without blending, software
    // rasterisers fill it much faster.
    void Gradient(SDL_FRect d, SDL_Color top, SDL_Color bottom) {
        g.SetPlain(top.a == 255 && bottom.a == 255);
        const SDL_FPoint p[4] = {{d.x, d.y}, {d.x + d.w, d.y}, {d.x + d.w, d.y + d.h}, {d.x, d.y + d.h}};
        const SDL_FPoint s = art.SolidUV();
        const SDL_FPoint uv[4] = {s, s, s, s};
        const SDL_Color cs[4] = {top, top, bottom, bottom};
        g.Quad(p, uv, cs);
    }

    // A rectangle with round corners, nine pieces of one disc.
    void Rounded(SDL_FRect d, float r, SDL_Color c) {
        r = std::min({r, d.w / 2, d.h / 2});
        if (r < 0.75f) return Rect(d, c);
        Plain();
        const SDL_FRect uv = art.DiscUV(r);
        // Seams on whole pixels: a renderer that draws each piece as a rectangle of whole pixels
        // (SDL's software one) would otherwise leave a gap or a doubly blended line between them.
        auto px = [](float v) { return std::round(v); };
        const float xs[4] = {px(d.x), px(d.x + r), px(d.x + d.w - r), px(d.x + d.w)};
        const float ys[4] = {px(d.y), px(d.y + r), px(d.y + d.h - r), px(d.y + d.h)};
        const float us[4] = {uv.x, uv.x + uv.w / 2, uv.x + uv.w / 2, uv.x + uv.w};
        const float vs[4] = {uv.y, uv.y + uv.h / 2, uv.y + uv.h / 2, uv.y + uv.h};
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) {
                if (xs[i + 1] - xs[i] <= 0 || ys[j + 1] - ys[j] <= 0) continue;
                g.Rect({xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]},
                       {us[i], vs[j], us[i + 1] - us[i], vs[j + 1] - vs[j]}, c);
            }
    }

    void Disc(SDL_FPoint c, float r, SDL_Color col) {
        if (r <= 0.05f) return;
        Plain();
        g.Rect({c.x - r, c.y - r, 2 * r, 2 * r}, art.DiscUV(r), col);
    }

    // A segment as a quad, its width and colour changing from a to b.
    void Segment(SDL_FPoint a, SDL_FPoint b, float wa, float wb, SDL_Color ca, SDL_Color cb) {
        const float dx = b.x - a.x, dy = b.y - a.y, len = std::sqrt(dx * dx + dy * dy);
        if (len < 1e-3f) return;
        const float nx = -dy / len, ny = dx / len;
        Plain();
        const SDL_FPoint p[4] = {Add(a, nx * wa / 2, ny * wa / 2), Add(b, nx * wb / 2, ny * wb / 2),
                                 Add(b, -nx * wb / 2, -ny * wb / 2), Add(a, -nx * wa / 2, -ny * wa / 2)};
        const SDL_FPoint s = art.SolidUV();
        const SDL_FPoint uv[4] = {s, s, s, s};
        const SDL_Color cs[4] = {ca, cb, cb, ca};
        g.Quad(p, uv, cs);
    }

    // A textured rectangle, optionally mirrored.
    void Picture(const ArtRegion& a, SDL_FRect d, SDL_Color c, bool flipX, bool flipY) {
        if (!a.texture) return;
        if (wholePixels) {
            const float x0 = std::round(d.x), y0 = std::round(d.y);
            d = {x0, y0, std::round(d.x + d.w) - x0, std::round(d.y + d.h) - y0};
        }
        g.SetTexture(a.texture);
        const float u0 = flipX ? a.uv.x + a.uv.w : a.uv.x, u1 = flipX ? a.uv.x : a.uv.x + a.uv.w;
        const float v0 = flipY ? a.uv.y + a.uv.h : a.uv.y, v1 = flipY ? a.uv.y : a.uv.y + a.uv.h;
        const SDL_FPoint p[4] = {{d.x, d.y}, {d.x + d.w, d.y}, {d.x + d.w, d.y + d.h}, {d.x, d.y + d.h}};
        const SDL_FPoint uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
        const SDL_Color cs[4] = {c, c, c, c};
        g.Quad(p, uv, cs);
    }

    // A pie of a textured rectangle: fill clockwise from the top, as radial fill bars do.
    void Radial(const ArtRegion* a, SDL_FRect d, float amount, SDL_Color c) {
        amount = std::clamp(amount, 0.f, 1.f);
        if (amount <= 0) return;
        const SDL_FRect uvr = a && a->texture ? a->uv : SolidUv();
        g.SetTexture(a && a->texture ? a->texture : art.Discs());
        const int steps = std::max(3, static_cast<int>(48 * amount));
        auto at = [&](float t, SDL_FPoint& p, SDL_FPoint& uv) {
            // The point where a ray at angle t meets the rectangle, as a fraction of it.
            const float ang = std::numbers::pi_v<float> * 2 * t;
            const float sx = std::sin(ang), sy = -std::cos(ang);
            const float k = 0.5f / std::max(std::abs(sx), std::abs(sy));
            const float fx = 0.5f + sx * k, fy = 0.5f + sy * k;
            p = {d.x + d.w * fx, d.y + d.h * fy};
            uv = {uvr.x + uvr.w * fx, uvr.y + uvr.h * fy};
        };
        const SDL_Vertex center{{d.x + d.w / 2, d.y + d.h / 2}, c, {uvr.x + uvr.w / 2, uvr.y + uvr.h / 2}};
        SDL_FPoint p0, uv0;
        at(0, p0, uv0);
        for (int i = 1; i <= steps; ++i) {
            SDL_FPoint p1, uv1;
            at(amount * static_cast<float>(i) / static_cast<float>(steps), p1, uv1);
            const SDL_Vertex v[3] = {center, {p0, c, uv0}, {p1, c, uv1}};
            g.Triangle(v);
            p0 = p1;
            uv0 = uv1;
        }
    }

    // A rotated rectangle of one colour (confetti).
    void Flake(SDL_FPoint c, float w, float h, float angle, SDL_Color col) {
        const float cs = std::cos(angle), sn = std::sin(angle);
        auto corner = [&](float x, float y) { return SDL_FPoint{c.x + x * cs - y * sn, c.y + x * sn + y * cs}; };
        const SDL_FPoint p[4] = {corner(-w / 2, -h / 2), corner(w / 2, -h / 2), corner(w / 2, h / 2), corner(-w / 2, h / 2)};
        Plain();
        g.Quad(p, SolidUv(), col);
    }
};

// A point on a polyline by arc length.
struct Polyline {
    std::vector<SDL_FPoint> p;
    std::vector<float> at;  // arc length at each point
    float Length() const { return at.empty() ? 0 : at.back(); }
    SDL_FPoint Point(float s) const {
        if (s <= 0) return p.front();
        for (size_t i = 1; i < p.size(); ++i)
            if (s <= at[i]) {
                const float seg = at[i] - at[i - 1], t = seg > 0 ? (s - at[i - 1]) / seg : 0;
                return {Lerp(p[i - 1].x, p[i].x, t), Lerp(p[i - 1].y, p[i].y, t)};
            }
        return p.back();
    }
};

struct LineStyle {
    float w0, w1;
    Color c0, c1;
    float total;
    float Width(float s) const { return Lerp(w0, w1, total > 0 ? s / total : 0); }
    SDL_Color Col(float s) const {
        const Color c = Mix(c0, c1, total > 0 ? s / total : 0);
        return ToSdl(c, c.a);
    }
};

void RecordLine(Painter& paint, const LineRenderer& lr, const Camera& cam, const ScreenSpace& space, float ppu) {
    if (lr.positions.size() < 2) return;
    // Aside or bigger as its shaking or popping objects say.
    float widthScale = 1;
    const std::vector<Vector3> drawn = lr.DrawnPositions(widthScale);
    ppu *= widthScale;
    Polyline line;
    float s = 0;
    for (size_t i = 0; i < drawn.size(); ++i) {
        const SDL_FPoint q = space.ToRender(cam.WorldToScreenPoint(drawn[i]));
        if (i > 0) s += std::hypot(q.x - line.p.back().x, q.y - line.p.back().y);
        line.p.push_back(q);
        line.at.push_back(s);
    }
    const Color tint = lr.material ? lr.material->color : Color::White();
    const LineStyle st{lr.startWidth * lr.widthMultiplier * ppu, lr.endWidth * lr.widthMultiplier * ppu,
                       Mul(lr.startColor, tint), Mul(lr.endColor, tint), line.Length()};
    if (st.total <= 0.01f) {
        paint.Disc(line.p.front(), st.w0 / 2, st.Col(0));
        return;
    }
    const std::string texture = lr.material ? lr.material->texture : "";
    if (texture == "dash" || texture == "dot") {
        // The texture repeats along the line: per world unit times the texture scale when tiled,
        // the scale's number of times over the whole line when stretched.
        const bool tile = lr.textureMode == LineTextureMode::Tile ||
                          (lr.material && lr.material->textureMode == LineTextureMode::Tile);
        const float scale = lr.material ? std::max(lr.material->textureScale.x, 0.01f) : 1.f;
        float period = tile ? ppu / scale : st.total / std::max(1.f, std::round(scale));
        period = std::max(period, 4.f);
        for (float k = 0; k * period < st.total; ++k) {
            const float base = k * period;
            if (texture == "dot") {
                const float mid = base + period / 2;
                if (mid > st.total) break;
                paint.Disc(line.Point(mid), std::min(st.Width(mid) / 2, period * 0.36f), st.Col(mid));
                continue;
            }
            const float a = base + period * 0.12f, b = std::min(base + period * 0.78f, st.total);
            if (b <= a) break;
            // A dash with round ends: the straight part stops half a width short of each end.
            const float half = st.Width((a + b) / 2) / 2;
            float a2 = a + half, b2 = b - half;
            if (b2 < a2) a2 = b2 = (a + b) / 2;
            float prev = a2;
            for (size_t i = 1; i < line.at.size(); ++i) {
                if (line.at[i] <= prev) continue;
                const float next = std::min(line.at[i], b2);
                paint.Segment(line.Point(prev), line.Point(next), st.Width(prev), st.Width(next), st.Col(prev), st.Col(next));
                prev = next;
                if (next >= b2) break;
            }
            paint.Disc(line.Point(a2), st.Width(a2) / 2, st.Col(a2));
            paint.Disc(line.Point(b2), st.Width(b2) / 2, st.Col(b2));
        }
        return;
    }
    const bool opaque = st.c0.a >= 0.99f && st.c1.a >= 0.99f;
    for (size_t i = 1; i < line.p.size(); ++i)
        paint.Segment(line.p[i - 1], line.p[i], st.Width(line.at[i - 1]), st.Width(line.at[i]), st.Col(line.at[i - 1]),
                      st.Col(line.at[i]));
    // Round joins and ends; on a see-through line they would show as darker spots.
    if (opaque)
        for (size_t i = 0; i < line.p.size(); ++i) paint.Disc(line.p[i], st.Width(line.at[i]) / 2, st.Col(line.at[i]));
}

void RecordParticles(Painter& paint, const ParticleSystem& ps, Vector2 origin, const World& w, const ScreenSpace& space) {
    const double t = w.timeExact() - ps.playTime;
    if (ps.playTime < 0 || t < 0 || t > ps.duration || ps.colors.empty()) return;
    const float k = static_cast<float>(w.screenHeight) / 1920.f;  // speeds are for a 1920-pixel-high screen
    const float tf = static_cast<float>(t), life = tf / std::max(ps.duration, 0.01f);
    const float alpha = life < 0.7f ? 1.f : std::max(0.f, 1 - (life - 0.7f) / 0.3f);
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
        const float flutter = 0.3f + 0.7f * std::abs(std::cos(tf * 8 + phase));
        const Color c = ps.colors[static_cast<size_t>(i) % ps.colors.size()];
        paint.Flake(space.ToRender(pos), size, size * 0.6f * flutter, phase + spin * tf, ToSdl(c, c.a * alpha));
    }
}

// The root canvas's scale factor above a UI object.
float RootScale(const GameObject* o) {
    while (o->Parent()) o = o->Parent();
    const Canvas* c = o->GetComponent<Canvas>();
    return c && c->scaleFactor > 0 ? c->scaleFactor : 1.f;
}

}  // namespace

bool IsSoftwareRasterizer(const char* glRenderer) {
    if (!glRenderer) return false;
    const std::string name = glRenderer;
    for (const char* cpu : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast", "SWR"})
        if (name.find(cpu) != std::string::npos) return true;
    return false;
}

namespace {
// Whether the system has a device node of a graphics card; without one, OpenGL can only be
// rasterised on the CPU and there is no need to start it to find out.
bool HasGpuDevice() {
#if defined(__linux__)
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator("/dev/dri", ec)) {
        const std::string name = e.path().filename().string();
        if (name.rfind("card", 0) == 0 || name.rfind("renderD", 0) == 0) return true;
    }
    // The proprietary driver of one maker has nodes of its own.
    return std::filesystem::exists("/dev/nvidiactl", ec);
#else
    return true;
#endif
}
}  // namespace

SDL_Renderer* CreateWindowRenderer(SDL_Window* window, bool vsync) {
    const Uint32 flags = SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    if (!SDL_GetHint(SDL_HINT_RENDER_DRIVER) && !HasGpuDevice()) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE)) return r;
    }
    SDL_Renderer* r = SDL_CreateRenderer(window, -1, flags);
    if (!r) return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    SDL_RendererInfo info;
    if (SDL_GetHint(SDL_HINT_RENDER_DRIVER) || SDL_GetRendererInfo(r, &info) != 0 || std::strncmp(info.name, "opengl", 6))
        return r;
    using GetString = const unsigned char* (*)(unsigned);
    constexpr unsigned kGlRenderer = 0x1F01;
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!getString || !IsSoftwareRasterizer(reinterpret_cast<const char*>(getString(kGlRenderer)))) return r;
    SDL_DestroyRenderer(r);
    // Without this SDL would show the software renderer's frame through an OpenGL texture again.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    return r ? r : SDL_CreateRenderer(window, -1, flags);
}

void SdlBackend::Impl::Compose(bool redrawAll) {
    SDL_Renderer* r = sdl.renderer;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(r, &w, &h);
    StillLayer& l = still;
    // Pictures whose pixels changed, a new size or lost targets make the layer stale.
    if (redrawAll || l.art != art.Generation() || l.text != text.Generation() || l.w != w || l.h != h) l.valid = false;
    GeometryList::Cut from;
    bool over = l.valid && frame.StartsWith(l.geometry, from);
    if (!over && useStillLayer) {
        l.valid = false;
        // What this frame shares with the last one drawn is likely to stay; a layer built the frame
        // before and stale already means the screen changes low down, so it is drawn plainly.
        from = frame.CommonPrefix(shown);
        const bool worth = frame.StartsOpaque() && (from.batch >= 2 || (from.batch == 1 && from.index > 0)) &&
                           stats.drawn - l.builtAt > 2;
        if (worth && (l.texture == nullptr || l.w != w || l.h != h)) {
            if (l.texture) SDL_DestroyTexture(l.texture);
            l.texture = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
            l.w = w;
            l.h = h;
            if (l.texture) {
                SDL_SetTextureBlendMode(l.texture, SDL_BLENDMODE_NONE);
                SDL_SetTextureScaleMode(l.texture, SDL_ScaleModeNearest);
            }
        }
        if (worth && l.texture && SDL_SetRenderTarget(r, l.texture) == 0) {
            frame.CopyPrefix(from, l.geometry);
            SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
            SDL_RenderClear(r);
            l.geometry.Submit(r);
            SDL_SetRenderTarget(r, nullptr);
            l.valid = over = true;
            l.art = art.Generation();
            l.text = text.Generation();
            l.builtAt = stats.drawn;
        }
    }
    if (over) {
        SDL_RenderCopy(r, l.texture, nullptr, nullptr);
        frame.Submit(r, from);
        ++stats.layered;
        return;
    }
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    frame.Submit(r);
}

void SdlBackend::Impl::Record(World& w) {
    Camera* cam = w.MainCamera();
    RecordBackground(cam);
    if (cam) RecordWorld(w, *cam);
    RecordUi(w);
}

void SdlBackend::Impl::RecordBackground(const Camera* cam) {
    const Color bg = cam ? cam->background : Color::Rgb255(120, 200, 255);
    // A bright sky: lighter at the top, the camera's colour a little deeper at the bottom.
    const Color top = Mix(bg, Color::White(), 0.38f);
    const Color bottom = Mix(bg, Color{bg.r * 0.82f, bg.g * 0.86f, bg.b * 0.95f, 1}, 0.8f);
    Painter paint{frame, art, softwareRenderer};
    paint.Gradient({0, 0, static_cast<float>(space.pixelWidth), static_cast<float>(space.pixelHeight)}, ToSdl(top, 1),
                   ToSdl(bottom, 1));
}

void SdlBackend::Impl::RecordWorld(World& w, Camera& cam) {
    const WorldDrawList drawn = CollectWorldDrawables(w);

    Painter paint{frame, art, softwareRenderer};
    const float ppu = static_cast<float>(space.pixelHeight) / (2 * std::max(cam.orthographicSize, 1e-4f));
    for (Component* item : drawn.items) {
        if (auto* sr = dynamic_cast<SpriteRenderer*>(item)) {
            if (!sr->sprite || sr->color.a <= 0) continue;
            const GameObject* o = sr->gameObject();
            Vector3 scale = o->LossyScale();
            // Drawn bigger, smaller or aside as its popping or shaking ancestors say.
            Vector2 k{1, 1};
            const Vector3 at = o->DrawnPoint(o->Position(), k);
            scale = {scale.x * k.x, scale.y * k.y, scale.z};
            const Vector2 size = sr->sprite->WorldSize();
            const Vector2 px{std::abs(size.x * scale.x) * ppu, std::abs(size.y * scale.y) * ppu};
            if (px.x < 0.5f || px.y < 0.5f) continue;
            const SDL_FRect d = space.RectToRender(cam.WorldToScreenPoint(at), px);
            const Sprite& sp = *sr->sprite;
            if (sp.source == Sprite::Source::Shape && sp.glyph == "rounded" && sp.part == Sprite::Part::Whole &&
                sp.width > 4 && sp.height > 4) {
                // The painted rounded box (corners 0.45 of the shorter half, a pixel of margin) in
                // nine pieces of the disc strip: nothing to paint at start-up, crisp at any size.
                const float kx = d.w / sp.width, ky = d.h / sp.height;
                const float r = 0.45f * (std::min(sp.width, sp.height) / 2 - 1) * std::min(kx, ky);
                paint.Rounded({d.x + kx, d.y + ky, d.w - 2 * kx, d.h - 2 * ky}, r, ToSdl(sr->color, sr->color.a));
                continue;
            }
            paint.Picture(art.Get(sp), d, ToSdl(sr->color, sr->color.a), scale.x < 0, scale.y < 0);
        } else if (auto* lr = dynamic_cast<LineRenderer*>(item)) {
            RecordLine(paint, *lr, cam, space, ppu);
        }
    }
    for (auto* ps : drawn.particles) RecordParticles(paint, *ps, cam.WorldToScreenPoint(ps->gameObject()->Position()), w, space);
}

void SdlBackend::Impl::RecordUi(World& w) {
    Painter paint{frame, art, softwareRenderer};
    for (const UiDrawItem& item : w.events().DrawList()) {
        Graphic* g = item.graphic;
        GameObject* o = g->gameObject();
        const RectTransform* rt = o->Rect();
        if (!rt || item.alpha <= 0.002f) continue;
        Vector2 center = rt->ScreenCenter(), size = rt->ScreenSize();
        Vector3 lossy = o->LossyScale();
        Vector2 k{1, 1};
        center = o->DrawnPoint({center.x, center.y, 0}, k).xy();
        size = {size.x * k.x, size.y * k.y};
        lossy = {lossy.x * k.x, lossy.y * k.y, lossy.z};
        float press = 1;
        Color color = g->color;
        // A held button shrinks a little and darkens, with everything drawn on it.
        for (const GameObject* p = o; p; p = p->Parent())
            if (const Button* b = p->GetComponent<Button>(); b && b->pressed && b->IsLive()) {
                const Vector2 bc = p->Position().xy();
                press = 0.94f;
                center = bc + (center - bc) * press;
                size = size * press;
                color = {color.r * 0.85f, color.g * 0.85f, color.b * 0.85f, color.a};
                break;
            }
        if (size.x < 0.5f || size.y < 0.5f) continue;
        const SDL_Color c = ToSdl(color, item.alpha);
        const SDL_FRect d = space.RectToRender(center, size);

        if (auto* img = dynamic_cast<Image*>(g)) {
            const float fill = img->filled ? std::clamp(img->fillAmount, 0.f, 1.f) : 1.f;
            if (fill <= 0) continue;
            const bool roundedShape = img->sprite && img->sprite->source == Sprite::Source::Shape && img->sprite->glyph == "rounded";
            if (!img->sprite || roundedShape) {
                float radius = img->cornerRadius;
                if (roundedShape && radius <= 0) radius = std::min(img->sprite->width, img->sprite->height) * 0.25f;
                radius *= std::abs(lossy.x) * press;
                if (img->filled && img->fillMethod == Image::FillMethod::Radial) {
                    paint.Radial(nullptr, d, fill, c);
                    continue;
                }
                if (fill < 1) {
                    // Part of a rounded bar: the whole shape seen through a clip.
                    SDL_Rect clip{static_cast<int>(std::floor(d.x)), static_cast<int>(std::floor(d.y)),
                                  static_cast<int>(std::ceil(d.w)) + 1, static_cast<int>(std::ceil(d.h)) + 1};
                    if (img->fillMethod == Image::FillMethod::Horizontal) {
                        clip.w = static_cast<int>(std::lround(d.w * fill));
                    } else {
                        const int hh = static_cast<int>(std::lround(d.h * fill));
                        clip.y = static_cast<int>(std::lround(d.y + d.h)) - hh;
                        clip.h = hh;
                    }
                    if (clip.w <= 0 || clip.h <= 0) continue;
                    frame.SetClip(&clip);
                    paint.Rounded(d, radius, c);
                    frame.SetClip(nullptr);
                } else {
                    paint.Rounded(d, radius, c);
                }
                continue;
            }
            ArtRegion a = art.Get(*img->sprite);
            SDL_FRect dst = d;
            if (img->preserveAspect && img->sprite->height > 0) {
                const float aspect = img->sprite->width / img->sprite->height;
                if (dst.w / dst.h > aspect) {
                    const float nw = dst.h * aspect;
                    dst.x += (dst.w - nw) / 2;
                    dst.w = nw;
                } else {
                    const float nh = dst.w / aspect;
                    dst.y += (dst.h - nh) / 2;
                    dst.h = nh;
                }
            }
            if (img->filled && img->fillMethod == Image::FillMethod::Radial) {
                paint.Radial(&a, dst, fill, c);
                continue;
            }
            if (fill < 1) {
                if (img->fillMethod == Image::FillMethod::Horizontal) {
                    dst.w *= fill;
                    a.uv.w *= fill;
                } else {
                    const float keep = dst.h * fill;
                    dst.y += dst.h - keep;
                    dst.h = keep;
                    a.uv.y += a.uv.h * (1 - fill);
                    a.uv.h *= fill;
                }
            }
            paint.Picture(a, dst, c, lossy.x < 0, lossy.y < 0);
        } else if (auto* txt = dynamic_cast<Text*>(g)) {
            const float root = RootScale(o);
            const int px = static_cast<int>(std::lround(txt->fontSize * root));
            if (px < 2) continue;
            // Rendered at the canvas's size and scaled by what animates on top, so a pulsing
            // label is not rendered again every frame.
            const float k = std::abs(lossy.x) / root * press;
            if (k <= 0.01f) continue;
            const int wrap = (static_cast<int>(size.x / k) + 3) / 4 * 4;
            const int outline = txt->outline.a > 0 ? std::max(1, static_cast<int>(std::lround(px * 0.07f))) : 0;
            const TextImage* ti = text.Get(txt->text, px, txt->bold, outline, wrap, txt->align);
            if (!ti || !ti->fill) continue;
            const float tw = static_cast<float>(ti->w) * k, th = static_cast<float>(ti->h) * k;
            float x = d.x + (d.w - tw) / 2;
            if (txt->align == Text::Align::Left) x = d.x;
            if (txt->align == Text::Align::Right) x = d.x + d.w - tw;
            const SDL_FRect td{x, d.y + (d.h - th) / 2, tw, th};
            if (ti->outline) {
                int ow = 0, oh = 0;
                SDL_QueryTexture(ti->outline, nullptr, nullptr, &ow, &oh);
                const float groupAlpha = txt->color.a > 0 ? item.alpha / txt->color.a : 0;
                const float w2 = static_cast<float>(ow) * k, h2 = static_cast<float>(oh) * k;
                paint.Picture({ti->outline, {0, 0, 1, 1}}, {td.x + (tw - w2) / 2, td.y + (th - h2) / 2, w2, h2},
                              ToSdl(txt->outline, txt->outline.a * groupAlpha), false, false);
            }
            paint.Picture({ti->fill, {0, 0, 1, 1}}, td, c, false, false);
        }
    }
    // Confetti on the canvas goes over everything.
    auto walk = [&](auto& self, GameObject* o) -> void {
        if (!o->ActiveSelf()) return;
        for (auto& c : o->Components())
            if (auto* ps = dynamic_cast<ParticleSystem*>(c.get()); ps && ps->IsLive() && ps->screenSpace)
                RecordParticles(paint, *ps, o->Position().xy(), w, space);
        for (auto* child : o->Children()) self(self, child);
    };
    for (auto* r : w.Roots()) walk(walk, r);
}

}  // namespace engine
