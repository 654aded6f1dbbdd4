// Checks the picture catalog against the colour emoji font that the game draws with.
//
// Every entry of content/emoji.json must be one codepoint that the font has as a glyph that
// draws something: the game renders a picture with a single TTF_RenderGlyph32_Blended call,
// so multi-codepoint sequences cannot be shown and are rejected here. Two names for the
// same glyph are rejected too, except the status_* aliases of the title ladder.
//
// With --drag, it also measures the shadow and half levels of content/drag.json on the
// rendered glyphs: how much the three silhouettes of a shadow level overlap, and how much
// the left and right halves of a half picture differ from each other's mirror image, and that
// each half draws enough to be recognised.
//
// With --halves FILE it checks the table of half extents (content/halves.json) against the
// font: for every picture of a half level, the box of each half that the font draws on, in the
// square the game draws a picture in, and the share of that square a whole picture's art spans.
// The game has no font when it runs headless, so it fits the halves to their tiles from this
// table. --write-halves FILE writes the table instead.
//
// Built with the game (target check_emoji) and run by the tests content.glyphs*; by hand, from the
// repository root:
//   cmake --build build --target check_emoji && ./build/check_emoji content/emoji.json --drag content/drag.json
#include <SDL.h>
#include <SDL_ttf.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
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
// A half picture is refused when one half draws less than this share of the other's pixels,
// or on less than this share of its own side of the square: such a half is a wheel or a tail
// that a child cannot match to its other half.
constexpr double kMinHalfBalance = 0.50;
constexpr double kMinHalfInk = 0.15;
// The square a picture is drawn in, as the game's atlas lays it out: the glyph fitted in and centred.
constexpr int kSquare = 136;
// A pixel counts as drawn from this alpha on; fainter ones are the edge's smoothing.
constexpr int kDrawnAlpha = 32;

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

// A box in the picture's square, x1 and y1 past its last column and row; empty when x1 <= x0.
struct Box {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool operator==(const Box&) const = default;
    int Span() const { return std::max(x1 - x0, y1 - y0); }
    std::string Text() const {
        return "[" + std::to_string(x0) + ", " + std::to_string(y0) + ", " + std::to_string(x1) + ", " + std::to_string(y1) + "]";
    }
};

// The drawn box of the columns [from, to) of the picture's square, where the glyph is placed as
// the atlas places it: scaled down to fit if it must, centred.
Box DrawnBox(const Glyph& g, int from, int to) {
    const double k = std::min(1.0, static_cast<double>(kSquare) / std::max(g.w, g.h));
    const int fw = std::max(1, static_cast<int>(g.w * k)), fh = std::max(1, static_cast<int>(g.h * k));
    const int ox = (kSquare - fw) / 2, oy = (kSquare - fh) / 2;
    Box b{kSquare, kSquare, 0, 0};
    for (int y = 0; y < fh; ++y)
        for (int x = 0; x < fw; ++x) {
            const int sx = ox + x;
            if (sx < from || sx >= to) continue;
            const int gx = std::min(g.w - 1, static_cast<int>(x / k)), gy = std::min(g.h - 1, static_cast<int>(y / k));
            if (g.At(gx, gy)[3] < kDrawnAlpha) continue;
            b.x0 = std::min(b.x0, sx), b.x1 = std::max(b.x1, sx + 1);
            b.y0 = std::min(b.y0, oy + y), b.y1 = std::max(b.y1, oy + y + 1);
        }
    return b.x1 > b.x0 ? b : Box{};
}

// The pixels drawn in the columns [from, to) of the picture's square, placed as DrawnBox places them.
int DrawnPixels(const Glyph& g, int from, int to) {
    const double k = std::min(1.0, static_cast<double>(kSquare) / std::max(g.w, g.h));
    const int fw = std::max(1, static_cast<int>(g.w * k)), fh = std::max(1, static_cast<int>(g.h * k));
    const int ox = (kSquare - fw) / 2;
    int n = 0;
    for (int y = 0; y < fh; ++y)
        for (int x = 0; x < fw; ++x) {
            const int sx = ox + x;
            if (sx < from || sx >= to) continue;
            const int gx = std::min(g.w - 1, static_cast<int>(x / k)), gy = std::min(g.h - 1, static_cast<int>(y / k));
            n += g.At(gx, gy)[3] >= kDrawnAlpha;
        }
    return n;
}

struct HalfExtent {
    Box left, right;
};

// The table as the game reads it: one line per picture, so a change shows as the lines it touches.
std::string HalvesText(double whole, const std::map<std::string, HalfExtent>& extents) {
    char share[16];
    std::snprintf(share, sizeof share, "%.2f", whole);
    std::string out = "{\n  \"square\": " + std::to_string(kSquare) + ",\n  \"whole\": " + share + ",\n  \"pictures\": {";
    bool first = true;
    for (const auto& [name, e] : extents) {
        out += first ? "\n" : ",\n";
        first = false;
        out += "    \"" + name + "\": {\"left\": " + e.left.Text() + ", \"right\": " + e.right.Text() + "}";
    }
    return out + "\n  }\n}\n";
}

std::optional<Box> ReadBox(const nlohmann::json& v) {
    if (!v.is_array() || v.size() != 4) return std::nullopt;
    for (auto& n : v)
        if (!n.is_number_integer()) return std::nullopt;
    return Box{v[0].get<int>(), v[1].get<int>(), v[2].get<int>(), v[3].get<int>()};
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

// The middle of the spans of every whole picture's drawn box: how much of its square a picture
// fills, so a half can be made to fill its tile as much.
double WholeShare(const std::map<std::string, Glyph>& glyphs) {
    std::vector<int> spans;
    for (const auto& [name, g] : glyphs)
        if (name.rfind("status_", 0) != 0) spans.push_back(DrawnBox(g, 0, kSquare).Span());
    if (spans.empty()) return 1;
    std::nth_element(spans.begin(), spans.begin() + static_cast<long>(spans.size() / 2), spans.end());
    return static_cast<double>(spans[spans.size() / 2]) / kSquare;
}

// Writes the table, or checks it line by line; the number of faults found.
int Halves(const std::string& path, bool write, const std::map<std::string, Glyph>& glyphs,
           const std::map<std::string, HalfExtent>& extents) {
    const double whole = WholeShare(glyphs);
    if (write) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << HalvesText(whole, extents);
        if (!out) {
            std::fprintf(stderr, "%s: cannot write\n", path.c_str());
            return 1;
        }
        std::printf("%s: %zu half pictures written\n", path.c_str(), extents.size());
        return 0;
    }
    auto table = ReadJson(path);
    if (!table) return 1;
    int failures = 0;
    auto fail = [&](const std::string& what) {
        std::printf("FAIL half extent %s\n", what.c_str());
        ++failures;
    };
    if (!table->is_object() || !(*table)["pictures"].is_object()) {
        fail(path + ": expected {\"square\": ..., \"whole\": ..., \"pictures\": {...}}");
        return failures;
    }
    if (table->value("square", 0) != kSquare) fail("square: the table is not of " + std::to_string(kSquare) + " px squares");
    char share[16];
    std::snprintf(share, sizeof share, "%.2f", whole);
    const double stored = (*table)["whole"].is_number() ? (*table)["whole"].get<double>() : -1;
    if (std::abs(stored - std::stod(share)) > 0.001) fail(std::string("whole: the font's pictures span ") + share);
    const nlohmann::json& rows = (*table)["pictures"];
    for (const auto& [name, e] : extents) {
        if (!rows.contains(name)) {
            fail(name + ": missing");
            continue;
        }
        const nlohmann::json& row = rows[name];
        const auto left = row.is_object() && row.contains("left") ? ReadBox(row["left"]) : std::nullopt;
        const auto right = row.is_object() && row.contains("right") ? ReadBox(row["right"]) : std::nullopt;
        if (!left || *left != e.left) fail(name + ": left is " + e.left.Text());
        if (!right || *right != e.right) fail(name + ": right is " + e.right.Text());
    }
    for (auto it = rows.begin(); it != rows.end(); ++it)
        if (!extents.count(it.key())) fail(it.key() + ": in no half level");
    std::printf("%s: %zu half pictures checked\n", path.c_str(), extents.size());
    if (failures) std::printf("to write it again: check_emoji emoji.json --drag drag.json --write-halves %s\n", path.c_str());
    return failures;
}

}  // namespace

int main(int argc, char** argv) {
    std::string catalogPath, dragPath, halvesPath, fontPath = kDefaultFont;
    bool writeHalves = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--drag" && i + 1 < argc) dragPath = argv[++i];
        else if (a == "--font" && i + 1 < argc) fontPath = argv[++i];
        else if ((a == "--halves" || a == "--write-halves") && i + 1 < argc) {
            halvesPath = argv[++i];
            writeHalves = a == "--write-halves";
        }
        else if (catalogPath.empty() && a[0] != '-') catalogPath = a;
        else {
            std::fprintf(stderr,
                         "usage: %s emoji.json [--drag drag.json [--halves | --write-halves halves.json]] [--font font.ttf]\n",
                         argv[0]);
            return 2;
        }
    }
    if (catalogPath.empty()) catalogPath = "content/emoji.json";
    if (!halvesPath.empty() && dragPath.empty()) {
        std::fprintf(stderr, "the half extents are those of the half levels: give --drag too\n");
        return 2;
    }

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
        std::map<std::string, HalfExtent> extents;
        for (auto& level : drag->value("half", nlohmann::json::array())) {
            ++n;
            for (auto& name : pictures(level)) {
                if (!glyphs.count(name)) continue;
                double d = HalfDifference(glyphs[name]);
                bool bad = d < kMinHalfDifference;
                failures += bad;
                std::printf("%s half %d: %s halves differ %.2f\n", bad ? "FAIL" : "ok  ", n, name.c_str(), d);
                const int l = DrawnPixels(glyphs[name], 0, kSquare / 2), r = DrawnPixels(glyphs[name], kSquare / 2, kSquare);
                const double balance = std::max(l, r) ? std::min(l, r) / static_cast<double>(std::max(l, r)) : 0.0;
                const double least = std::min(l, r) / (kSquare / 2.0 * kSquare);
                const bool thin = balance < kMinHalfBalance || least < kMinHalfInk;
                failures += thin;
                std::printf("%s half %d: %s halves drawn %.2f of each other, the smaller on %.2f of its side\n",
                            thin ? "FAIL" : "ok  ", n, name.c_str(), balance, least);
                extents[name] = {DrawnBox(glyphs[name], 0, kSquare / 2), DrawnBox(glyphs[name], kSquare / 2, kSquare)};
            }
        }
        if (!halvesPath.empty()) failures += Halves(halvesPath, writeHalves, glyphs, extents);
    }

    TTF_CloseFont(font);
    TTF_Quit();
    return failures ? 1 : 0;
}
