// Draws every level of every kind onto PNG pages, with the pictures as the player sees them
// (the colour emoji font at about game size), so that a person can review all the content in
// a few minutes: are the pictures recognisable, does every pair belong together, does only one
// answer fit, do silhouettes and halves tell their pictures apart, do the drawings miss what a
// child would notice.
//
// Each page holds a few dozen levels with their numbers; every level kind says how it draws a
// level (LevelKind::sheet, in its descriptor file) through the small ReviewSheet interface that
// this tool paints.
//
// Built with the game (target review_sheet); from the repository root:
//   cmake --build build --target review_sheet && ./build/review_sheet content /tmp/review
// writes /tmp/review/lines-01.png, ..., draw-02.png.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "content/Content.h"
#include "kinds/LevelKind.h"

namespace {

// Turns loaded game content into PNG review pages held as plain RGBA images in memory. For each
// level kind that has a sheet function, Sheets splits the levels into pages, gives each level a
// horizontal band, and lets the kind draw into it through a Painter. The Painter passes those
// calls on to Sheets for pictures and text, which need the fonts, and straight to the page's Image
// for shapes. Rendered glyphs are kept in one cache shared by all kinds, and a page is written out
// once its last band is drawn. The fonts must be open before the first page starts and stay open
// until the last is done.
constexpr const char* kEmojiFont = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
constexpr const char* kTextFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr int kEmojiStrike = 109;  // the only size the bitmap font opens at
constexpr int kPageWidth = 1500;
constexpr int kPicture = ReviewSheet::kPicture;

// Four bytes in the order r, g, b, a with no padding. Save copies whole rows of these into a
// surface, so adding or reordering fields would break the files. The default value is fully
// transparent.
struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 0;
};

// A straight-alpha RGBA image with the few drawing operations the sheets need.
struct Image {
    // px holds exactly w * h pixels, row after row from the top.
    int w = 0, h = 0;
    std::vector<Rgba> px;
    Image(int w_, int h_, Rgba fill) : w(w_), h(h_), px(static_cast<size_t>(w_) * h_, fill) {}
    // No bounds check here: callers stay inside the image, as Blend does by testing x and y first.
    Rgba& At(int x, int y) { return px[static_cast<size_t>(y) * w + x]; }
    const Rgba& At(int x, int y) const { return px[static_cast<size_t>(y) * w + x]; }

    // Lays c over the pixel already there (source-over). Positions outside the image are ignored,
    // so the shapes built on this may run over the page's edge. Half-transparent black (alpha 128)
    // over opaque white gives 255 * 127 / 255 = 127 per channel and keeps the page opaque.
    void Blend(int x, int y, Rgba c) {
        if (x < 0 || y < 0 || x >= w || y >= h || c.a == 0) return;
        Rgba& d = At(x, y);
        const float a = c.a / 255.f, da = d.a / 255.f, oa = a + da * (1 - a);
        if (oa <= 0) return;
        // Both colours are weighted by their share of the result, then divided by the resulting
        // alpha, because the image stores straight and not premultiplied colour.
        auto mix = [&](uint8_t s, uint8_t t) { return static_cast<uint8_t>((s * a + t * da * (1 - a)) / oa + 0.5f); };
        d = {mix(c.r, d.r), mix(c.g, d.g), mix(c.b, d.b), static_cast<uint8_t>(oa * 255 + 0.5f)};
    }
    void FillRect(int x0, int y0, int rw, int rh, Rgba c) {
        for (int y = y0; y < y0 + rh; ++y)
            for (int x = x0; x < x0 + rw; ++x) Blend(x, y, c);
    }
    // The four bars lie inside the rectangle, so a frame thickens inwards and does not reach into
    // neighbouring pictures.
    void Frame(int x0, int y0, int rw, int rh, int t, Rgba c) {
        FillRect(x0, y0, rw, t, c);
        FillRect(x0, y0 + rh - t, rw, t, c);
        FillRect(x0, y0, t, rh, c);
        FillRect(x0 + rw - t, y0, t, rh, c);
    }
    void Disc(float cx, float cy, float r, Rgba c) {
        for (int y = static_cast<int>(cy - r - 1); y <= static_cast<int>(cy + r + 1); ++y)
            for (int x = static_cast<int>(cx - r - 1); x <= static_cast<int>(cx + r + 1); ++x) {
                // Distance is measured from the pixel's centre, hence the halves.
                const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
                if (d <= r) Blend(x, y, c);
            }
    }
    // Stamps overlapping discs along the segment, which gives it round ends reaching width / 2
    // past each point. A length of 30 makes 20 steps and so 21 discs.
    void Line(float x0, float y0, float x1, float y1, float width, Rgba c) {
        const float len = std::hypot(x1 - x0, y1 - y0);
        // At least one step, so that a line of no length draws a dot and does not divide by zero.
        const int steps = std::max(1, static_cast<int>(len / 1.5f));
        for (int i = 0; i <= steps; ++i) {
            const float t = static_cast<float>(i) / steps;
            Disc(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, width / 2, c);
        }
    }
    // Even-odd scanline fill.
    void Polygon(const std::vector<std::pair<float, float>>& p, Rgba c) {
        if (p.size() < 3) return;
        float top = p[0].second, bottom = p[0].second;
        for (auto& q : p) top = std::min(top, q.second), bottom = std::max(bottom, q.second);
        // Rows are clamped to the image, so a shape reaching far off the page costs no extra
        // scanning.
        for (int y = std::max(0, static_cast<int>(top)); y <= std::min(h - 1, static_cast<int>(bottom)); ++y) {
            const float sy = y + 0.5f;
            std::vector<float> xs;
            // j trails i by one point and starts at the last, so the closing edge is included
            // without repeating the first point.
            for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
                auto [xi, yi] = p[i];
                auto [xj, yj] = p[j];
                // An edge counts when its ends lie on different sides of the row's centre line. A
                // corner exactly on that line is therefore not counted twice by a passing outline,
                // and a horizontal edge is skipped, which keeps yj - yi from being zero.
                if ((yi > sy) != (yj > sy)) xs.push_back(xi + (sy - yi) / (yj - yi) * (xj - xi));
            }
            std::sort(xs.begin(), xs.end());
            // Sorted crossings pair up as enter and leave. The right end is excluded: crossings at
            // 2 and 5 fill pixels 2, 3 and 4, so shapes sharing an edge do not overlap.
            for (size_t k = 0; k + 1 < xs.size(); k += 2)
                for (int x = static_cast<int>(xs[k] + 0.5f); x < static_cast<int>(xs[k + 1] + 0.5f); ++x) Blend(x, y, c);
        }
    }
    // src scaled into the box (x, y, size) by area averaging, keeping its aspect.
    void Put(const Image& src, int x, int y, int size, int sx0 = 0, int sw = -1) {
        // A negative sw means everything from sx0 to the right edge.
        if (sw < 0) sw = src.w - sx0;
        // The scale comes from the whole source, not the chosen slice, so a slice keeps the size
        // it has within the full picture. The result sits at the left of the box and is centred
        // vertically: a 136x128 source in a box of 68 becomes 68x64, placed 2 pixels down.
        const float scale = static_cast<float>(size) / std::max(src.w, src.h);
        const int dw = std::max(1, static_cast<int>(sw * scale)), dh = std::max(1, static_cast<int>(src.h * scale));
        const int ox = x, oy = y + (size - dh) / 2;
        for (int dy = 0; dy < dh; ++dy)
            for (int dx = 0; dx < dw; ++dx) {
                // The source columns this target pixel covers. The range is at least one wide, so
                // enlarging repeats source pixels where it would otherwise find none.
                const int ax = sx0 + static_cast<int>(dx / scale), bx = sx0 + std::max(static_cast<int>((dx + 1) / scale), static_cast<int>(dx / scale) + 1);
                const int ay = static_cast<int>(dy / scale), by = std::max(static_cast<int>((dy + 1) / scale), ay + 1);
                float r = 0, g = 0, b = 0, a = 0;
                int n = 0;
                for (int yy = ay; yy < std::min(by, src.h); ++yy)
                    for (int xx = ax; xx < std::min(bx, sx0 + sw); ++xx) {
                        const Rgba& s = src.At(xx, yy);
                        const float sa = s.a / 255.f;
                        // Colour is weighted by alpha so that the hidden colour of transparent
                        // pixels does not tint the edges. One opaque red and one clear pixel
                        // average to pure red at alpha 127.
                        r += s.r * sa, g += s.g * sa, b += s.b * sa, a += sa;
                        ++n;
                    }
                // Nothing to draw where the block is fully transparent, or where rounding put it
                // past the source's edge; this also guards the divisions below.
                if (n == 0 || a <= 0) continue;
                Blend(ox + dx, oy + dy, {static_cast<uint8_t>(r / a), static_cast<uint8_t>(g / a), static_cast<uint8_t>(b / a),
                                         static_cast<uint8_t>(a / n * 255)});
            }
    }
};

// Copies the surface into an Image. The caller still owns raw and frees it; only the converted
// copy is freed here.
Image FromSurface(SDL_Surface* raw) {
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ABGR8888, 0);
    Image img(s->w, s->h, {});
    for (int y = 0; y < s->h; ++y) {
        // Rows are found by pitch, since a surface may pad them beyond w * 4 bytes.
        const auto* row = static_cast<const uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
        for (int x = 0; x < s->w; ++x) img.At(x, y) = {row[4 * x], row[4 * x + 1], row[4 * x + 2], row[4 * x + 3]};
    }
    SDL_FreeSurface(s);
    return img;
}

// Borrows the content and both fonts, so they must outlive it.
class Sheets {
public:
    Sheets(const content::Content& c, TTF_Font* emoji, TTF_Font* text, std::filesystem::path out)
        : c_(c), emoji_(emoji), text_(text), out_(std::move(out)) {}

    // Renders a picture on first use and returns the cached copy after that. The reference stays
    // valid while more glyphs are added, because std::map does not move its entries. The first
    // code point alone is drawn, and a name absent from the content makes at() throw.
    const Image& Glyph(const std::string& name) {
        auto it = glyphs_.find(name);
        if (it != glyphs_.end()) return it->second;
        const auto& cps = c_.codepoints.at(name);
        SDL_Surface* s = TTF_RenderGlyph32_Blended(emoji_, static_cast<Uint32>(cps.front()), SDL_Color{255, 255, 255, 255});
        if (!s) {
            std::fprintf(stderr, "no glyph for %s\n", name.c_str());
            // A clear 1x1 image is cached in its place, so the picture stays blank and the message
            // appears once per name.
            return glyphs_.emplace(name, Image(1, 1, {})).first->second;
        }
        Image img = FromSurface(s);
        SDL_FreeSurface(s);
        return glyphs_.emplace(name, std::move(img)).first->second;
    }

    // x, y is the top left corner of the text. The alpha of c is not used: text is drawn opaque.
    void Text(Image& page, int x, int y, const std::string& s, Rgba c = {60, 60, 60, 255}) {
        SDL_Surface* t = TTF_RenderUTF8_Blended(text_, s.c_str(), SDL_Color{c.r, c.g, c.b, 255});
        if (!t) return;
        Image img = FromSurface(t);
        SDL_FreeSurface(t);
        for (int yy = 0; yy < img.h; ++yy)
            for (int xx = 0; xx < img.w; ++xx) page.Blend(x + xx, y + yy, img.At(xx, yy));
    }

    void Pic(Image& page, int x, int y, const std::string& name, int size = kPicture) { page.Put(Glyph(name), x, y, size); }

    // A picture as the silhouette the shadow level shows: its shape in one dark colour.
    void Silhouette(Image& page, int x, int y, const std::string& name) {
        // A copy, because recolouring the cached glyph would turn every later use of the picture
        // dark.
        Image s = Glyph(name);
        for (auto& p : s.px) p = {40, 40, 60, p.a};
        page.Put(s, x, y, kPicture);
    }

    // A half as the level shows it: the box of the picture's square it draws, the glyph placed
    // in the square as the game's atlas places it, centred in the picture's place.
    void Half(Image& page, int x, int y, const std::string& name, const std::array<float, 4>& box, float span) {
        constexpr int kSquare = 136;
        const Image& g = Glyph(name);
        // Offsets that centre the glyph in the square; they go negative for a glyph larger than
        // the square, which then gets cropped.
        const int ox = (kSquare - g.w) / 2, oy = (kSquare - g.h) / 2;
        // box holds left, top, right and bottom as fractions of the square: {0, 0, 0.5, 1} cuts
        // columns 0 to 67 over the full height.
        const int x0 = static_cast<int>(std::lround(box[0] * kSquare)), y0 = static_cast<int>(std::lround(box[1] * kSquare));
        const int x1 = static_cast<int>(std::lround(box[2] * kSquare)), y1 = static_cast<int>(std::lround(box[3] * kSquare));
        if (x1 <= x0 || y1 <= y0 || span <= 0) return;
        Image cut(x1 - x0, y1 - y0, {});
        for (int yy = y0; yy < y1; ++yy)
            for (int xx = x0; xx < x1; ++xx)
                if (xx - ox >= 0 && yy - oy >= 0 && xx - ox < g.w && yy - oy < g.h) cut.At(xx - x0, yy - y0) = g.At(xx - ox, yy - oy);
        // span is the fraction of the square that fills kPicture. With span 1 the cut above
        // becomes half of kPicture wide and all of it high.
        const float k = kPicture / (span * kSquare);
        const int dw = static_cast<int>(cut.w * k), dh = static_cast<int>(cut.h * k), size = std::max(dw, dh);
        // Put centres vertically within size but aligns left, so x is centred by the drawn width
        // and y by the box.
        page.Put(cut, x + (kPicture - dw) / 2, y + (kPicture - size) / 2, size);
    }

    // Levels of one kind, `perPage` to a page, each drawn by `draw` into a band `band` high.
    void Pages(const std::string& kind, size_t count, int perPage, int band,
               const std::function<void(Image&, size_t, int)>& draw) {
        if (count == 0 || perPage <= 0) return;
        // Rounds up: 45 levels at 20 to a page make 3 pages, the last with 5 levels and so less
        // tall.
        const int pages = static_cast<int>((count + perPage - 1) / perPage);
        for (int p = 0; p < pages; ++p) {
            const int levels = static_cast<int>(std::min<size_t>(perPage, count - static_cast<size_t>(p) * perPage));
            Image page(kPageWidth, 60 + levels * band, {255, 255, 255, 255});
            Text(page, 16, 14, kind + " levels " + std::to_string(p * perPage + 1) + "-" + std::to_string(p * perPage + levels) +
                                   " of " + std::to_string(count));
            for (int k = 0; k < levels; ++k) {
                const size_t i = static_cast<size_t>(p) * perPage + k;
                const int y = 60 + k * band;
                // The shading of every second band goes down first, or it would cover the number
                // and the drawing.
                if (k % 2) page.FillRect(0, y, kPageWidth, band, {244, 244, 250, 255});
                Text(page, 12, y + band / 2 - 12, std::to_string(i + 1));
                // draw gets the level's index from 0, while the printed number starts at 1.
                draw(page, i, y);
            }
            char file[128];
            std::snprintf(file, sizeof file, "%s-%02d.png", kind.c_str(), p + 1);
            Save(page, out_ / file);
        }
    }

    // A page that cannot be written is reported, and the pages after it are still drawn.
    void Save(const Image& img, const std::filesystem::path& path) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, img.w, img.h, 32, SDL_PIXELFORMAT_ABGR8888);
        for (int y = 0; y < img.h; ++y)
            std::memcpy(static_cast<uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch, &img.px[static_cast<size_t>(y) * img.w],
                        static_cast<size_t>(img.w) * 4);
        if (IMG_SavePNG(s, path.string().c_str()) != 0) std::fprintf(stderr, "cannot write %s\n", path.string().c_str());
        else std::printf("%s\n", path.string().c_str());
        SDL_FreeSurface(s);
    }

    void All() {
        for (const LevelKind* kind : LevelKinds()) {
            if (!kind->sheet) continue;
            Pages(kind->name, kind->count(c_), kind->sheetPerPage, kind->sheetBand, [&](Image& page, size_t i, int y) {
                Painter painter(*this, page);
                kind->sheet(painter, c_, i, y);
            });
        }
    }

private:
    // One page as a kind draws on it.
    class Painter : public ReviewSheet {
    public:
        // Holds two references and nothing else, so making a new one for each level is cheap.
        Painter(Sheets& sheets, Image& page) : sheets_(sheets), page_(page) {}
        void Picture(int x, int y, const std::string& name, int size) override { sheets_.Pic(page_, x, y, name, size); }
        void Silhouette(int x, int y, const std::string& name) override { sheets_.Silhouette(page_, x, y, name); }
        void Half(int x, int y, const std::string& name, const std::array<float, 4>& box, float span) override {
            sheets_.Half(page_, x, y, name, box, span);
        }
        void Text(int x, int y, const std::string& text) override { sheets_.Text(page_, x, y, text); }
        void FillRect(int x, int y, int w, int h, Rgba c) override { page_.FillRect(x, y, w, h, Pixel(c)); }
        void Frame(int x, int y, int w, int h, int thickness, Rgba c) override { page_.Frame(x, y, w, h, thickness, Pixel(c)); }
        void Line(float x0, float y0, float x1, float y1, float width, Rgba c) override {
            page_.Line(x0, y0, x1, y1, width, Pixel(c));
        }
        void Polygon(const std::vector<std::pair<float, float>>& points, Rgba c) override { page_.Polygon(points, Pixel(c)); }

    private:
        // Copies field by field into the pixel type that Image works with.
        static ::Rgba Pixel(Rgba c) { return {c.r, c.g, c.b, c.a}; }
        Sheets& sheets_;
        Image& page_;
    };

    const content::Content& c_;
    TTF_Font* emoji_;
    TTF_Font* text_;
    std::filesystem::path out_;
    // Grows for the whole run, so a picture used by several kinds is rendered once.
    std::map<std::string, Image> glyphs_;
};

}  // namespace

// Exits with 2 for wrong arguments and 1 when the content or fonts fail to load.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <content dir> <output dir>\n", argv[0]);
        return 2;
    }
    content::Content c;
    try {
        c = content::LoadContent(argv[1]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    if (TTF_Init() != 0) return 1;
    TTF_Font* emoji = TTF_OpenFont(kEmojiFont, kEmojiStrike);
    TTF_Font* text = TTF_OpenFont(kTextFont, 22);
    if (!emoji || !text) {
        std::fprintf(stderr, "cannot open the fonts: %s\n", TTF_GetError());
        return 1;
    }
    std::filesystem::create_directories(argv[2]);
    // The temporary is gone by the end of this statement, before the fonts it borrows are closed.
    Sheets(c, emoji, text, argv[2]).All();
    // Fonts have to be closed before TTF_Quit shuts down the library behind them.
    TTF_CloseFont(text);
    TTF_CloseFont(emoji);
    TTF_Quit();
    return 0;
}
