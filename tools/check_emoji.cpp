// Checks the picture catalog against the colour emoji font that the game draws with.
//
// Every entry of content/emoji.json must be one codepoint that the font has as a glyph that
// draws something: the game renders a picture with a single TTF_RenderGlyph32_Blended call,
// so multi-codepoint sequences cannot be shown and are rejected here. Two names for the
// same glyph are rejected too, except the status_* aliases of the title ladder.
//
// With --drag, it also measures the shadow and half levels of content/drag.json on the
// rendered glyphs: how much the three silhouettes of a shadow level overlap, and how much
// the left and right halves of a half picture differ from each other's mirror image.
//
// Built with the game (target check_emoji) and run by the tests content.glyphs*; by hand, from the
// repository root:
//   cmake --build build --target check_emoji && ./build/check_emoji content/emoji.json --drag content/drag.json
#include <SDL.h>
#include <SDL_ttf.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
// The only size at which the bitmap font opens (its strikes are 109 px).
constexpr int kFontSize = 109;
// A shadow level is refused when two silhouettes overlap more than this (intersection over union).
constexpr double kMaxSilhouetteOverlap = 0.75;
// A half picture is refused when its halves differ less than this from each other's mirror image.
constexpr double kMinHalfDifference = 0.20;

std::optional<std::vector<uint32_t>> ParseCodepoints(const std::string& hex) {
    std::vector<uint32_t> out;
    size_t start = 0;
    while (true) {
        size_t dash = hex.find('-', start);
        std::string part = hex.substr(start, dash == std::string::npos ? std::string::npos : dash - start);
        if (part.empty() || part.size() > 6) return std::nullopt;
        uint32_t value = 0;
        for (char c : part) {
            int d;
            if (c >= '0' && c <= '9') d = c - '0';
            else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
            else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
            else return std::nullopt;
            value = value * 16 + static_cast<uint32_t>(d);
        }
        if (value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return std::nullopt;
        out.push_back(value);
        if (dash == std::string::npos) break;
        start = dash + 1;
    }
    return out;
}

// A rendered glyph as straight RGBA, 4 bytes per pixel.
struct Glyph {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    const uint8_t* At(int x, int y) const { return &rgba[(static_cast<size_t>(y) * w + x) * 4]; }
};

std::optional<Glyph> Render(TTF_Font* font, uint32_t cp) {
    SDL_Color white{255, 255, 255, 255};
    SDL_Surface* raw = TTF_RenderGlyph32_Blended(font, cp, white);
    if (!raw) return std::nullopt;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(raw);
    if (!s) return std::nullopt;
    Glyph g;
    g.w = s->w;
    g.h = s->h;
    g.rgba.resize(static_cast<size_t>(g.w) * g.h * 4);
    SDL_LockSurface(s);
    for (int y = 0; y < g.h; ++y) {
        const uint8_t* row = static_cast<const uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
        std::copy(row, row + g.w * 4, g.rgba.begin() + static_cast<size_t>(y) * g.w * 4);
    }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return g;
}

// True when the glyph draws something: a codepoint that the font lacks renders as an empty
// (fully transparent) surface.
bool HasVisiblePixels(const Glyph& g) {
    size_t visible = 0;
    for (size_t i = 3; i < g.rgba.size(); i += 4) visible += g.rgba[i] >= 128;
    return visible > 200;
}

// Silhouette overlap of two glyphs placed centre on centre.
double SilhouetteOverlap(const Glyph& a, const Glyph& b) {
    int w = std::max(a.w, b.w), h = std::max(a.h, b.h);
    auto inside = [&](const Glyph& g, int x, int y) {
        int gx = x - (w - g.w) / 2, gy = y - (h - g.h) / 2;
        return gx >= 0 && gy >= 0 && gx < g.w && gy < g.h && g.At(gx, gy)[3] >= 128;
    };
    size_t both = 0, either = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            bool ia = inside(a, x, y), ib = inside(b, x, y);
            both += ia && ib;
            either += ia || ib;
        }
    return either ? static_cast<double>(both) / static_cast<double>(either) : 1.0;
}

// How much the outline of the left half differs from the mirrored outline of the right half:
// the share of pixels, of those visible in either, that are visible in only one. Round faces
// and balls score near 0, whatever their colours.
double HalfDifference(const Glyph& g) {
    size_t one = 0, either = 0;
    for (int y = 0; y < g.h; ++y)
        for (int x = 0; x < g.w / 2; ++x) {
            bool l = g.At(x, y)[3] >= 128, r = g.At(g.w - 1 - x, y)[3] >= 128;
            one += l != r;
            either += l || r;
        }
    return either ? static_cast<double>(one) / static_cast<double>(either) : 0.0;
}

std::optional<nlohmann::json> ReadJson(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "%s: cannot open\n", path.c_str());
        return std::nullopt;
    }
    try {
        return nlohmann::json::parse(in);
    } catch (const nlohmann::json::parse_error& e) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), e.what());
        return std::nullopt;
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::string catalogPath, dragPath, fontPath = kDefaultFont;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--drag" && i + 1 < argc) dragPath = argv[++i];
        else if (a == "--font" && i + 1 < argc) fontPath = argv[++i];
        else if (catalogPath.empty() && a[0] != '-') catalogPath = a;
        else {
            std::fprintf(stderr, "usage: %s emoji.json [--drag drag.json] [--font font.ttf]\n", argv[0]);
            return 2;
        }
    }
    if (catalogPath.empty()) catalogPath = "content/emoji.json";

    auto catalog = ReadJson(catalogPath);
    if (!catalog) return 1;
    if (!catalog->is_object()) {
        std::fprintf(stderr, "%s: expected an object of name -> codepoints\n", catalogPath.c_str());
        return 1;
    }

    if (TTF_Init() != 0) {
        std::fprintf(stderr, "TTF_Init: %s\n", TTF_GetError());
        return 1;
    }
    TTF_Font* font = TTF_OpenFont(fontPath.c_str(), kFontSize);
    if (!font) {
        std::fprintf(stderr, "%s: %s\n", fontPath.c_str(), TTF_GetError());
        return 1;
    }

    int failures = 0;
    std::map<std::string, Glyph> glyphs;
    std::map<uint32_t, std::string> owner;  // codepoint -> first non-alias name
    for (auto& [name, value] : catalog->items()) {
        auto fail = [&](const std::string& why) {
            std::printf("FAIL %-28s %s\n", name.c_str(), why.c_str());
            ++failures;
        };
        if (!value.is_string()) { fail("value is not a string"); continue; }
        std::string hex = value.get<std::string>();
        auto cps = ParseCodepoints(hex);
        if (!cps) { fail("bad codepoint string \"" + hex + "\""); continue; }
        if (cps->size() != 1) { fail("\"" + hex + "\" is a sequence; the game draws one glyph per picture"); continue; }
        uint32_t cp = cps->front();
        if (!TTF_GlyphIsProvided32(font, cp)) { fail("U+" + hex + " is not in the font"); continue; }
        auto g = Render(font, cp);
        if (!g) { fail(std::string("render failed: ") + TTF_GetError()); continue; }
        if (!HasVisiblePixels(*g)) { fail("U+" + hex + " renders empty"); continue; }
        bool alias = name.rfind("status_", 0) == 0;
        if (!alias) {
            auto [it, fresh] = owner.emplace(cp, name);
            if (!fresh) { fail("same glyph as \"" + it->second + "\""); continue; }
        }
        glyphs.emplace(name, std::move(*g));
    }
    std::printf("%zu pictures checked, %d failed\n", catalog->size(), failures);

    if (!dragPath.empty()) {
        auto drag = ReadJson(dragPath);
        if (!drag) return 1;
        auto pictures = [&](const nlohmann::json& level) {
            std::vector<std::string> out;
            if (level.contains("pictures") && level["pictures"].is_array())
                for (auto& p : level["pictures"]) if (p.is_string()) out.push_back(p.get<std::string>());
            return out;
        };
        int n = 0;
        for (auto& level : drag->value("shadow", nlohmann::json::array())) {
            ++n;
            auto names = pictures(level);
            for (size_t i = 0; i < names.size(); ++i)
                for (size_t j = i + 1; j < names.size(); ++j) {
                    if (!glyphs.count(names[i]) || !glyphs.count(names[j])) continue;
                    double o = SilhouetteOverlap(glyphs[names[i]], glyphs[names[j]]);
                    bool bad = o > kMaxSilhouetteOverlap;
                    failures += bad;
                    std::printf("%s shadow %d: %s / %s overlap %.2f\n", bad ? "FAIL" : "ok  ", n,
                                names[i].c_str(), names[j].c_str(), o);
                }
        }
        n = 0;
        for (auto& level : drag->value("half", nlohmann::json::array())) {
            ++n;
            for (auto& name : pictures(level)) {
                if (!glyphs.count(name)) continue;
                double d = HalfDifference(glyphs[name]);
                bool bad = d < kMinHalfDifference;
                failures += bad;
                std::printf("%s half %d: %s halves differ %.2f\n", bad ? "FAIL" : "ok  ", n, name.c_str(), d);
            }
        }
    }

    TTF_CloseFont(font);
    TTF_Quit();
    return failures ? 1 : 0;
}
