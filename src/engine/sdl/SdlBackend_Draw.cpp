// Turning the world's render data and the UI draw list into triangles.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <numbers>
#include <string>

#include "engine/Camera.h"
#include "engine/DrawLayout.h"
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

SDL_FPoint Pt(Vector2 p) { return {p.x, p.y}; }
Vector2 Vec(SDL_FPoint p) { return {p.x, p.y}; }

// Records shapes into the frame's geometry. All positions are render pixels (y down).
struct Painter {
    GeometryList& g;
    SpriteArt& art;
    // SDL's software renderer cuts a picture's place down to whole pixels; rounded to them
    // instead, pictures sit where OpenGL draws them.
    bool wholePixels = false;
    // Copies of pictures at their drawn size (with whole pixels only), else nullptr.
    ScaledCopies* copies = nullptr;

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
                Piece({xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]},
                      {us[i], vs[j], us[i + 1] - us[i], vs[j + 1] - vs[j]}, c);
            }
    }

    // A piece of the disc strip on whole pixels, from its copy at that size where there is one.
    void Piece(SDL_FRect d, SDL_FRect uv, SDL_Color c) {
        if (copies && uv.w > 0 && uv.h > 0) {
            const ArtRegion at = copies->At({art.Discs(), uv}, static_cast<int>(d.w), static_cast<int>(d.h));
            if (at.texture != art.Discs()) {
                g.SetTexture(at.texture);
                g.Rect(d, at.uv, c);
                return;
            }
        }
        Plain();
        g.Rect(d, uv, c);
    }

    void Disc(SDL_FPoint c, float r, SDL_Color col) {
        if (r <= 0.05f) return;
        SDL_FRect d{c.x - r, c.y - r, 2 * r, 2 * r};
        if (wholePixels) {
            const float x0 = std::round(d.x), y0 = std::round(d.y);
            d = {x0, y0, std::round(d.x + d.w) - x0, std::round(d.y + d.h) - y0};
            if (d.w <= 0 || d.h <= 0) return;
        }
        Piece(d, art.DiscUV(r), col);
    }

    // A segment as a quad, its width and colour changing from a to b.
    void Segment(Vector2 a, Vector2 b, float wa, float wb, SDL_Color ca, SDL_Color cb) {
        Vector2 q[4];
        if (!SegmentCorners(a, b, wa, wb, q)) return;
        Plain();
        const SDL_FPoint p[4] = {Pt(q[0]), Pt(q[1]), Pt(q[2]), Pt(q[3])};
        const SDL_FPoint s = art.SolidUV();
        const SDL_FPoint uv[4] = {s, s, s, s};
        const SDL_Color cs[4] = {ca, cb, cb, ca};
        g.Quad(p, uv, cs);
    }

    // A textured rectangle, optionally mirrored.
    void Picture(const ArtRegion& a, SDL_FRect d, SDL_Color c, bool flipX, bool flipY, bool place = true) {
        if (!a.texture) return;
        if (wholePixels && place) {
            const float x0 = std::round(d.x), y0 = std::round(d.y);
            d = {x0, y0, std::round(d.x + d.w) - x0, std::round(d.y + d.h) - y0};
            if (copies) {
                const ArtRegion at = copies->At(a, static_cast<int>(d.w), static_cast<int>(d.h));
                if (at.texture != a.texture) return Picture(at, d, c, flipX, flipY, false);
            }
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

    // A line strip, each segment shading from the colour at one end to the colour at the other.
    void Line(const LineRenderer& lr, const Camera& cam, float height, float ppu) {
        LineLayout line;
        LayOutLine(lr, cam, height, ppu, line);
        auto col = [&](float s) {
            const Color c = line.ColorAt(s);
            return ToSdl(c, c.a);
        };
        for (const LinePiece& p : line.pieces) {
            if (p.kind == LinePiece::Dot) Disc(Pt(p.a), p.wa, col(p.sa));
            else Segment(p.a, p.b, p.wa, p.wb, col(p.sa), col(p.sb));
        }
    }

    // Confetti: rotated rectangles of one colour.
    void Particles(const ParticleSystem& ps, Vector2 origin, const World& w, const ScreenSpace& space) {
        std::vector<Flake> flakes;
        ParticleFlakes(ps, origin, w, flakes);
        for (const Flake& f : flakes) {
            Vector2 q[4];
            FlakeCorners(Vec(space.ToRender(f.center)), f, q);
            const SDL_FPoint p[4] = {Pt(q[0]), Pt(q[1]), Pt(q[2]), Pt(q[3])};
            Plain();
            g.Quad(p, SolidUv(), ToSdl(f.color, f.color.a));
        }
    }

};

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
    stats.screenPixels = static_cast<int64_t>(w) * h;
    StillLayer& l = still;
    // Pictures whose pixels changed, a new size or lost targets make the layer stale.
    if (redrawAll || l.art != art.Generation() || l.text != text.Generation() || l.w != w || l.h != h) l.valid = false;
    for (SDL_Texture* gone : copies.Dropped())
        if (l.valid && l.geometry.UsesTexture(gone)) l.valid = false;
    copies.ForgetDropped();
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
            // In the window surface's own format the layer is copied to it as plain memory.
            Uint32 format = SDL_PIXELFORMAT_ARGB8888;
            if (shortcuts)
                if (SDL_Surface* s = SDL_GetWindowSurface(sdl.window)) format = s->format->format;
            l.texture = SDL_CreateTexture(r, format, SDL_TEXTUREACCESS_TARGET, w, h);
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
    partialFrame = false;
    if (shortcuts) {
        // Only where this frame differs from the one on screen, while the window's surface still
        // holds that one.
        SDL_Surface* surface = SDL_GetWindowSurface(sdl.window);
        const bool known = !redrawAll && surface && surface == shownSurface && w == shownW && h == shownH &&
                           shownArt == art.Generation();
        shownSurface = surface;
        shownW = w;
        shownH = h;
        const SDL_Rect all{0, 0, w, h};
        if (known) frame.DamageSince(shown, all, damage);
        if (known && !(damage.size() == 1 && SDL_RectEquals(&damage[0], &all))) {
            partialFrame = true;
            for (const SDL_Rect& d : damage) {
                if (over) {
                    SDL_RenderSetClipRect(r, &d);
                    SDL_RenderCopy(r, l.texture, &d, &d);
                    frame.Submit(r, from, &d);
                } else {
                    SDL_RenderSetClipRect(r, &d);
                    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
                    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
                    SDL_RenderFillRect(r, &d);
                    frame.Submit(r, GeometryList::Cut{0, 0}, &d);
                }
                stats.shownPixels += static_cast<int64_t>(d.w) * d.h;
            }
            SDL_RenderSetClipRect(r, nullptr);
            ++stats.partial;
            if (over) ++stats.layered;
            return;
        }
        damage.clear();
    }
    stats.shownPixels += static_cast<int64_t>(w) * h;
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
    const SkyColors sky = Sky(cam);
    Painter paint{frame, art, softwareRenderer, shortcuts ? &copies : nullptr};
    paint.Gradient({0, 0, static_cast<float>(space.pixelWidth), static_cast<float>(space.pixelHeight)}, ToSdl(sky.top, 1),
                   ToSdl(sky.bottom, 1));
}

void SdlBackend::Impl::RecordWorld(World& w, Camera& cam) {
    const WorldDrawList drawn = CollectWorldDrawables(w);

    Painter paint{frame, art, softwareRenderer, shortcuts ? &copies : nullptr};
    const float height = static_cast<float>(space.pixelHeight);
    const float ppu = PixelsPerUnit(cam, height);
    for (Component* item : drawn.items) {
        if (auto* sr = dynamic_cast<SpriteRenderer*>(item)) {
            SpritePlace at;
            if (!PlaceWorldSprite(*sr, cam, height, ppu, at)) continue;
            const SDL_FRect d{at.rect.x, at.rect.y, at.rect.w, at.rect.h};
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
            paint.Picture(art.Get(sp), d, ToSdl(sr->color, sr->color.a), at.flipX, at.flipY);
        } else if (auto* lr = dynamic_cast<LineRenderer*>(item)) {
            paint.Line(*lr, cam, height, ppu);
        }
    }
    for (auto* ps : drawn.particles) paint.Particles(*ps, cam.WorldToScreenPoint(ps->gameObject()->Position()), w, space);
}

void SdlBackend::Impl::RecordUi(World& w) {
    Painter paint{frame, art, softwareRenderer, shortcuts ? &copies : nullptr};
    for (const UiDrawItem& item : w.events().DrawList()) {
        UiPlace at;
        if (!PlaceUiGraphic(item, at)) continue;
        Graphic* g = item.graphic;
        GameObject* o = g->gameObject();
        const Vector3& lossy = at.lossy;
        const Vector2 size = at.size;
        const float press = at.press;
        const SDL_Color c = ToSdl(at.color, item.alpha);
        const SDL_FRect d = space.RectToRender(at.center, size);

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
                DrawRect fit{dst.x, dst.y, dst.w, dst.h};
                FitAspect(fit, img->sprite->width / img->sprite->height);
                dst = {fit.x, fit.y, fit.w, fit.h};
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
            // Rendered at the canvas's size times the steady part of what grows it (a layer the
            // layout grows, in quarter steps) and scaled by what animates on top, so a pulsing
            // label is not rendered again every frame and a grown one stays sharp.
            const float canvasScale = RootScale(o);
            const float root = canvasScale * std::max(1.f, std::floor(std::abs(lossy.x) / canvasScale * 4) / 4);
            int px = static_cast<int>(std::lround(txt->fontSize * root));
            if (px < 2) continue;
            const int asked = px;
            const float k = std::abs(lossy.x) / root * press;
            if (k <= 0.01f) continue;
            const int wrap = static_cast<int>(size.x / k) / 4 * 4;
            const int outline = txt->outline.a > 0 ? std::max(1, static_cast<int>(std::lround(px * 0.07f))) : 0;
            const std::string& face = txt->font.empty() ? w.textFont : txt->font;
            const TextImage* ti = text.Get(txt->text, px, txt->bold, outline, wrap, txt->align, face);
            // A text longer or taller than its box (a long word, a tall script) is drawn
            // smaller until it fits, down to half its size.
            // A text's height is its lines at 1.2 times the size: the faces of tall scripts
            // leave more room above and below their letters than the box needs.
            auto height = [&](const TextImage* t, int size) { return static_cast<float>(t->lines) * 1.2f * size * k; };
            for (int tries = 0; ti && ti->fill && tries < 4; ++tries) {
                // A word wider than the box would be broken across lines: shrink it whole instead.
                const float wide = static_cast<float>(std::max(ti->w, ti->widestWord)) * k;
                const float over = std::max(wide / std::max(size.x, 1.f), height(ti, px) / std::max(size.y, 1.f));
                if (over <= 1.001f) break;
                const int smaller = std::max(px / 2, static_cast<int>(std::floor(px / (over > 1.3f ? std::sqrt(over) : over))));
                if (smaller >= px) break;
                px = smaller;
                const int o2 = txt->outline.a > 0 ? std::max(1, static_cast<int>(std::lround(px * 0.07f))) : 0;
                ti = text.Get(txt->text, px, txt->bold, o2, wrap, txt->align, face);
            }
            if (!ti || !ti->fill) continue;
            const float tw = static_cast<float>(ti->w) * k, th = static_cast<float>(ti->h) * k;
            txt->drawnSize = {tw, height(ti, px)};
            txt->drawnWord = static_cast<float>(ti->widestWord) * k;
            txt->drawnBox = {size.x, size.y};
            txt->drawnScale = static_cast<float>(px) / static_cast<float>(asked);
            float x = d.x + (d.w - tw) / 2;
            if (txt->align == Text::Align::Left) x = d.x;
            if (txt->align == Text::Align::Right) x = d.x + d.w - tw;
            const SDL_FRect td{x, d.y + (d.h - th) / 2, tw, th};
            if (ti->outline) {
                int ow = 0, oh = 0;
                SDL_QueryTexture(ti->outline, nullptr, nullptr, &ow, &oh);
                const float w2 = static_cast<float>(ow) * k, h2 = static_cast<float>(oh) * k;
                const Color outline = OutlineColor(*txt, item.alpha);
                paint.Picture({ti->outline, {0, 0, 1, 1}}, {td.x + (tw - w2) / 2, td.y + (th - h2) / 2, w2, h2},
                              ToSdl(outline, outline.a), false, false);
            }
            paint.Picture({ti->fill, {0, 0, 1, 1}}, td, c, false, false);
        }
    }
    // Confetti on the canvas goes over everything.
    for (auto* ps : CollectCanvasParticles(w)) paint.Particles(*ps, ps->gameObject()->Position().xy(), w, space);
}

}  // namespace engine
