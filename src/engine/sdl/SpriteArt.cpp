/*
 * Turns sprites into a texture and a region that the renderer can draw. Get sends an emoji to the
 * atlas and any other sprite to a texture kept per name and size. Emoji renders the glyph into a
 * square, and TakeSlot decides which cell receives it, reusing the longest undrawn one when the
 * atlas is full. Init must come first, because it fixes the page size that all slot arithmetic
 * relies on and paints the disc strip. BeginFrame's counter tells pictures in use from those that
 * may go.
 */
#include "engine/sdl/SpriteArt.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "engine/World.h"
#include "engine/sdl/ShapePaint.h"

namespace engine {

namespace {

// Each emoji sits in a square this big with a transparent border, so filtering never reaches
// into a neighbouring cell.
constexpr int kContent = 136;  // the emoji font's bitmaps are 136 x 128 at size 109
constexpr int kPad = 2;
constexpr int kCell = kContent + 2 * kPad;
// Pictures are 76 KiB each in an atlas. A screen of this game shows a few dozen at most, so the
// atlas is capped and the longest unused pictures make room; ahead-of-time building stops short of
// the cap, so nothing is dropped for a picture that may never be drawn.
constexpr int kMaxPages = 4;
// On pages of 1024 texels a row holds 1024 / 140 = 7 cells and a page 49, so building ahead stops
// at 98 pictures and eviction starts at 196.
constexpr int kPrebuildPages = 2;

// Gives an empty list for a bad lead byte or a sequence cut off by the end of the string, so the
// caller can reject the whole glyph. The bytes E2 9D A4 give 2, then 0x9D, then 0x2764.
std::vector<uint32_t> DecodeUtf8(const std::string& s) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + static_cast<size_t>(n) > s.size()) return {};
        uint32_t cp = n == 1 ? c : n == 2 ? (c & 0x1f) : n == 3 ? (c & 0x0f) : (c & 0x07);
        for (int k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + static_cast<size_t>(k)]) & 0x3f);
        out.push_back(cp);
        i += static_cast<size_t>(n);
    }
    return out;
}

// Transparent pixels take the colour of their visible neighbours, so linear filtering at the
// edge of a picture blends towards its own colours instead of black.
void BleedEdges(std::vector<uint32_t>& px, int w, int h) {
    // The first pass takes colour from visible pixels only, the second also from pixels the first
    // one coloured, which reaches two texels out, the width of the border. Alpha stays 0, so
    // nothing new becomes visible.
    for (int pass = 0; pass < 2; ++pass) {
        std::vector<uint32_t> src = px;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                uint32_t& d = px[static_cast<size_t>(y * w + x)];
                if (d >> 24) continue;
                int r = 0, g = 0, b = 0, n = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                        const uint32_t s = src[static_cast<size_t>(ny * w + nx)];
                        if (!(s >> 24) && !(s & 0xffffff)) continue;
                        if (!(s >> 24) && pass == 0) continue;
                        r += (s >> 16) & 0xff, g += (s >> 8) & 0xff, b += s & 0xff, ++n;
                    }
                if (n) d = static_cast<uint32_t>(((r / n) << 16) | ((g / n) << 8) | (b / n));
            }
    }
}

std::vector<uint32_t> WhiteFromCoverage(const std::vector<uint8_t>& a) {
    std::vector<uint32_t> out(a.size());
    for (size_t i = 0; i < a.size(); ++i) out[i] = (static_cast<uint32_t>(a[i]) << 24) | 0xffffffu;
    return out;
}

}  // namespace

SDL_Surface* RenderEmoji(TTF_Font* font, const std::string& utf8) {
    const std::vector<uint32_t> cps = DecodeUtf8(utf8);
    if (cps.empty()) return nullptr;
    // Variation selectors only ask for the emoji style, which this font always has.
    const bool single = std::all_of(cps.begin() + 1, cps.end(), [](uint32_t c) { return c == 0xFE0F || c == 0xFE0E; });
    const SDL_Color white{255, 255, 255, 255};
    if (single) {
        if (!TTF_GlyphIsProvided32(font, cps[0])) return nullptr;
        return TTF_RenderGlyph32_Blended(font, cps[0], white);
    }
    // In a joined sequence the joiner and the selector only steer the shaping, so they are not
    // looked up. One missing part rejects the whole emoji.
    for (uint32_t c : cps)
        if (c != 0x200D && c != 0xFE0F && !TTF_GlyphIsProvided32(font, c)) return nullptr;
    return TTF_RenderUTF8_Blended(font, utf8.c_str(), white);
}

SpriteArt::~SpriteArt() {
    for (auto* t : pages_) SDL_DestroyTexture(t);
    for (auto& [k, t] : shapes_) SDL_DestroyTexture(t);
    if (discs_) SDL_DestroyTexture(discs_);
}

SDL_Texture* SpriteArt::Upload(const std::vector<uint32_t>& argb, int w, int h) {
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!t) return nullptr;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    SDL_UpdateTexture(t, nullptr, argb.data(), w * 4);
    return t;
}

bool SpriteArt::Init(SDL_Renderer* renderer, TTF_Font* emojiFont, std::string& error) {
    renderer_ = renderer;
    emojiFont_ = emojiFont;
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) == 0 && info.max_texture_width > 0)
        pageSize_ = std::min(pageSize_, std::min(info.max_texture_width, info.max_texture_height));
    // Discs from 8 to 256 texels across, side by side; the drawing picks one at most twice the
    // size it needs, so round edges stay smooth at any radius.
    const int height = 256 + 2 * kPad;
    // The diameters 8, 16, 32, 64, 128 and 256 with 4 texels of border each add up to a width of
    // 528.
    int width = 0;
    for (int d = 8; d <= 256; d *= 2) width += d + 2 * kPad;
    std::vector<uint32_t> px(static_cast<size_t>(width * height), 0x00ffffffu);
    int x = 0;
    for (int d = 8; d <= 256; d *= 2) {
        const int side = d + 2 * kPad;
        const std::vector<uint8_t> mask = shapes::Disc(d, side);
        for (int yy = 0; yy < side; ++yy)
            for (int xx = 0; xx < side; ++xx)
                px[static_cast<size_t>(yy * width + x + xx)] =
                    (static_cast<uint32_t>(mask[static_cast<size_t>(yy * side + xx)]) << 24) | 0xffffffu;
        discUv_.push_back({static_cast<float>(d),
                           SDL_FRect{static_cast<float>(x + kPad) / width, static_cast<float>(kPad) / height,
                                     static_cast<float>(d) / width, static_cast<float>(d) / height}});
        // The centre of the largest disc is far from its edge, so filtering there reads only full
        // coverage.
        if (d == 256)
            solid_ = {static_cast<float>(x + side / 2) / width, static_cast<float>(side / 2) / height};
        x += side;
    }
    discs_ = Upload(px, width, height);
    if (!discs_) {
        error = std::string("cannot create a texture: ") + SDL_GetError();
        return false;
    }
    return true;
}

// The regions run from small to large, so the first that fits is the smallest. A radius of 10
// needs 20 texels and gets the disc of 32; a radius above 128 gets the disc of 256 stretched. Init
// must have filled the list.
SDL_FRect SpriteArt::DiscUV(float radiusPx) const {
    for (auto& [d, uv] : discUv_)
        if (d >= 2 * radiusPx) return uv;
    return discUv_.back().second;
}

// Slots are numbered in the order they are handed out and the list never shrinks, so its size is
// the next free number. With mayEvict the result is always a valid slot; without it, -1 means that
// building ahead has reached its limit. The caller must record the new owner.
int SpriteArt::TakeSlot(bool mayEvict) {
    const int perRow = pageSize_ / kCell, perPage = perRow * perRow;
    const int used = static_cast<int>(slotOwner_.size());
    if (used < perPage * kMaxPages) {
        if (!mayEvict && used >= perPage * kPrebuildPages) return -1;
        slotOwner_.emplace_back();
        return used;
    }
    if (!mayEvict) return -1;
    // Full: take the cell of the picture that has gone undrawn the longest, unless every picture
    // is on screen now, when the atlas grows instead.
    int best = -1;
    // Starting from the current frame rules out every picture already asked for in it, so a region
    // handed out this frame keeps its pixels.
    int64_t oldest = frame_;
    for (int i = 0; i < used; ++i) {
        auto it = emoji_.find(slotOwner_[static_cast<size_t>(i)]);
        if (it == emoji_.end()) return i;
        if (it->second.lastUsed < oldest) {
            oldest = it->second.lastUsed;
            best = i;
        }
    }
    if (best < 0) {
        slotOwner_.emplace_back();
        return used;
    }
    emoji_.erase(slotOwner_[static_cast<size_t>(best)]);
    // The cell's pixels change under geometry that may look the same.
    ++generation_;
    return best;
}

// The pointer stays valid until that picture is evicted, as map entries do not move. Marking the
// picture as used at each call protects it for the rest of the frame.
SpriteArt::Cell* SpriteArt::Emoji(const std::string& glyph, bool mayEvict) {
    auto it = emoji_.find(glyph);
    if (it != emoji_.end()) {
        it->second.lastUsed = frame_;
        return &it->second;
    }
    const int slot = TakeSlot(mayEvict);
    if (slot < 0) return nullptr;
    slotOwner_[static_cast<size_t>(slot)] = glyph;
    Cell cell;
    cell.slot = slot;
    cell.lastUsed = frame_;
    std::vector<uint32_t> px(static_cast<size_t>(kCell * kCell), 0);
    SDL_Surface* s = RenderEmoji(emojiFont_, glyph);
    SDL_Surface* argb = s ? SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    if (s) SDL_FreeSurface(s);
    if (argb && argb->w > 0 && argb->h > 0) {
        // Fit into the square keeping the shape, centred.
        const float k = std::min(1.f, static_cast<float>(kContent) / static_cast<float>(std::max(argb->w, argb->h)));
        // A 136 x 128 bitmap keeps its size and lands at 2, 6 in the cell; one of 272 x 128 is
        // halved to 136 x 64 and lands at 2, 38. The lower bound of 1 keeps a very thin picture
        // from vanishing.
        const int w = std::max(1, static_cast<int>(argb->w * k)), h = std::max(1, static_cast<int>(argb->h * k));
        SDL_Surface* fit = argb;
        if (w != argb->w || h != argb->h) {
            fit = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
            // Scaling comes before the division by alpha below, while the colours are still
            // premultiplied, so transparent pixels add no colour to the average.
            if (fit) SDL_SoftStretchLinear(argb, nullptr, fit, nullptr);
        }
        if (fit) {
            const int ox = kPad + (kContent - w) / 2, oy = kPad + (kContent - h) / 2;
            SDL_LockSurface(fit);
            for (int y = 0; y < h; ++y) {
                const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(fit->pixels) + y * fit->pitch);
                std::copy(row, row + w, px.begin() + (oy + y) * kCell + ox);
            }
            SDL_UnlockSurface(fit);
            if (fit != argb) SDL_FreeSurface(fit);
        }
        // The colour font's bitmaps come premultiplied; the renderer blends straight alpha.
        for (uint32_t& p : px) {
            const uint32_t a = p >> 24;
            if (a == 0 || a == 255) continue;
            // Half of alpha is added to round to the nearest value, and the cap catches colours
            // above their alpha. With alpha 128 a stored 64 becomes (16320 + 64) / 128 = 128.
            auto un = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
            p = (a << 24) | (un((p >> 16) & 0xff) << 16) | (un((p >> 8) & 0xff) << 8) | un(p & 0xff);
        }
    } else {
        // The disc is cached under the glyph like a real picture, so the message appears when the
        // cell is built and not at each draw.
        std::fprintf(stderr, "facepuzzle: the emoji font has no picture for \"%s\"; drawing a blank disc\n", glyph.c_str());
        const std::vector<uint8_t> mask = shapes::Paint("circle", kContent, kContent);
        for (int y = 0; y < kContent; ++y)
            for (int x = 0; x < kContent; ++x)
                px[static_cast<size_t>((y + kPad) * kCell + x + kPad)] =
                    (static_cast<uint32_t>(mask[static_cast<size_t>(y * kContent + x)]) << 24) | 0xc8c8d2u;
    }
    if (argb) SDL_FreeSurface(argb);
    BleedEdges(px, kCell, kCell);

    const int perRow = pageSize_ / kCell, perPage = perRow * perRow;
    // Slot 100 with 49 cells to a page is page 2, index 2, so its cell starts at 280, 0 and its
    // picture at 282, 2.
    const int page = slot / perPage, index = slot % perPage;
    while (page >= static_cast<int>(pages_.size())) {
        SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, pageSize_, pageSize_);
        if (t) {
            SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        }
        // A page that could not be created still takes its place in the list, so page numbers keep
        // matching slots. Its cells keep page -1, for which FromCell gives an empty region.
        pages_.push_back(t);
    }
    const SDL_Rect dst{(index % perRow) * kCell, (index / perRow) * kCell, kCell, kCell};
    if (pages_[static_cast<size_t>(page)]) {
        SDL_UpdateTexture(pages_[static_cast<size_t>(page)], &dst, px.data(), kCell * 4);
        cell.page = page;
        cell.rect = {dst.x + kPad, dst.y + kPad, kContent, kContent};
    }
    return &emoji_.emplace(glyph, cell).first->second;
}

// The box's corners are used as fractions of the picture's square. For a picture at 282, a box
// from 0.25 to 0.75 starts at 282 + 34 = 316 and is 68 texels wide, before the division by the
// page size.
ArtRegion SpriteArt::FromCell(const Cell& c, const Sprite& s) const {
    if (c.page < 0) return {};
    const float ps = static_cast<float>(pageSize_);
    const ArtBox b = DrawnBox(s);
    const SDL_FRect uv{(c.rect.x + b.x0 * c.rect.w) / ps, (c.rect.y + b.y0 * c.rect.h) / ps, (b.x1 - b.x0) * c.rect.w / ps,
                       (b.y1 - b.y0) * c.rect.h / ps};
    return {pages_[static_cast<size_t>(c.page)], uv};
}

SDL_Texture* SpriteArt::Shape(const std::string& name, int w, int h) {
    // Small sprites are painted at twice their size so they stay crisp when scaled up.
    const int k = std::max(w, h) < 96 ? 2 : 1;
    w = std::clamp(w * k, 4, 1024);
    h = std::clamp(h * k, 4, 1024);
    // The key holds the painted size, so requests that end at the same size share one texture: a
    // 40 x 20 ring is kept as "ring:80x40".
    const std::string key = name + ":" + std::to_string(w) + "x" + std::to_string(h);
    auto it = shapes_.find(key);
    if (it != shapes_.end()) return it->second;
    SDL_Texture* t = Upload(WhiteFromCoverage(shapes::Paint(shapes::Known(name) ? name : "rounded", w, h)), w, h);
    shapes_[key] = t;
    return t;
}

ArtRegion SpriteArt::Get(const Sprite& s) {
    // Emoji may evict here and so never returns nullptr, which the dereference depends on.
    if (s.source == Sprite::Source::Emoji) return FromCell(*Emoji(s.glyph), s);
    const ArtBox b = DrawnBox(s);
    return {Shape(s.glyph, static_cast<int>(s.width), static_cast<int>(s.height)), {b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0}};
}

bool SpriteArt::IsBuilt(const Sprite& s) const {
    // A glyph the font lacks counts as built, because its blank disc is stored too.
    if (s.source == Sprite::Source::Emoji) return emoji_.count(s.glyph) != 0;
    return true;  // shapes are cheap and made when first drawn
}

size_t SpriteArt::Prebuild(const World& w, double budgetMs) {
    const int perRow = pageSize_ / kCell;
    // At the limit the answer is 0 even if sprites are still unbuilt, so a caller that repeats
    // until 0 comes to an end.
    if (static_cast<int>(slotOwner_.size()) >= perRow * perRow * kPrebuildPages) return 0;
    const auto start = std::chrono::steady_clock::now();
    size_t remaining = 0;
    for (auto& [name, sprite] : w.Sprites()) {
        if (IsBuilt(*sprite)) continue;
        const double spent = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        // The time is checked before each picture, so the last one started may overrun the budget.
        // Once it is spent, the loop only counts.
        if (spent >= budgetMs || !Emoji(sprite->glyph, false)) {
            ++remaining;
            continue;
        }
    }
    return remaining;
}

}  // namespace engine
