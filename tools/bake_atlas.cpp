// Bakes the pictures of the web build: every emoji the content and the scene use, drawn with the
// colour emoji font as the desktop draws them, and every painted shape the scene registers, packed
// into PNG atlas pages with an index (atlas.json) that maps each picture to its page and square.
// The pictures of the first screen go on the first pages, so the page can show the first frame
// before the rest has loaded; the others follow in the order the levels first draw them, so the
// pages that come first after the first frame are those of the levels played first. Also writes
// the app icons, the checked content (content.pack) and the game's sounds (sounds.pack), made
// here so that the page does not spend its start making them.
//
//   bake_atlas --out DIR [--content DIR] [--emoji-font FILE]
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "automation/DrawablePictures.h"
#include "automation/GameSession.h"
#include "content/ContentPack.h"
#include "content/Content.h"
#include "engine/Render.h"
#include "engine/SoundPack.h"
#include "engine/sdl/ShapePaint.h"
#include "engine/sdl/SpriteArt.h"
#include "engine/FrameRecord.h"
#include "presentation/SoundBank.h"

namespace {

constexpr const char* kDefaultEmojiFont = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
constexpr int kContent = 136;  // the font's bitmaps are 136 x 128 at size 109
constexpr int kPad = 2;        // transparent border, so filtering never reaches a neighbour
constexpr int kPage = 1024;
constexpr int kOrderLevels = 600;           // levels whose pictures are laid out in the order drawn
constexpr int kOrderFrames = 60 * 60 * 180;  // the autoplayer's time for them, at most

struct Picture {
    std::string key;
    std::vector<uint32_t> argb;  // straight alpha
    int w = 0, h = 0;
    bool first = false;
    int use = 0;  // when the first levels first draw it (frame), later for a picture they never draw
    int page = -1, x = 0, y = 0;
};

std::vector<uint32_t> FromSurface(SDL_Surface* s, int& w, int& h) {
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    std::vector<uint32_t> out(static_cast<size_t>(kContent * kContent), 0);
    w = h = kContent;
    if (!argb) return out;
    // Fit into the square keeping the shape, centred, as the desktop atlas does.
    const float k = std::min(1.f, static_cast<float>(kContent) / static_cast<float>(std::max(argb->w, argb->h)));
    const int fw = std::max(1, static_cast<int>(argb->w * k)), fh = std::max(1, static_cast<int>(argb->h * k));
    SDL_Surface* fit = argb;
    if (fw != argb->w || fh != argb->h) {
        fit = SDL_CreateRGBSurfaceWithFormat(0, fw, fh, 32, SDL_PIXELFORMAT_ARGB8888);
        if (fit) SDL_SoftStretchLinear(argb, nullptr, fit, nullptr);
    }
    if (fit) {
        const int ox = (kContent - fw) / 2, oy = (kContent - fh) / 2;
        SDL_LockSurface(fit);
        for (int y = 0; y < fh; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(fit->pixels) + y * fit->pitch);
            std::copy(row, row + fw, out.begin() + (oy + y) * kContent + ox);
        }
        SDL_UnlockSurface(fit);
        if (fit != argb) SDL_FreeSurface(fit);
    }
    SDL_FreeSurface(argb);
    // The colour font's bitmaps come premultiplied; PNG keeps straight alpha.
    for (uint32_t& p : out) {
        const uint32_t a = p >> 24;
        if (a == 0 || a == 255) continue;
        auto un = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
        p = (a << 24) | (un((p >> 16) & 0xff) << 16) | (un((p >> 8) & 0xff) << 8) | un(p & 0xff);
    }
    return out;
}

bool Emoji(TTF_Font* font, const std::string& glyph, Picture& pic) {
    SDL_Surface* s = engine::RenderEmoji(font, glyph);
    if (!s) return false;
    pic.argb = FromSurface(s, pic.w, pic.h);
    SDL_FreeSurface(s);
    return true;
}

void Shape(const std::string& key, Picture& pic) {
    // "shape:<name>:<w>x<h>"; small shapes at twice their size, as the desktop paints them.
    const size_t a = key.find(':', 6);
    const std::string name = key.substr(6, a - 6);
    int w = 0, h = 0;
    std::sscanf(key.c_str() + a + 1, "%dx%d", &w, &h);
    const int k = std::max(w, h) < 96 ? 2 : 1;
    pic.w = std::clamp(w * k, 4, 1000);
    pic.h = std::clamp(h * k, 4, 1000);
    const std::vector<uint8_t> mask = engine::shapes::Paint(engine::shapes::Known(name) ? name : "rounded", pic.w, pic.h);
    pic.argb.resize(mask.size());
    for (size_t i = 0; i < mask.size(); ++i) pic.argb[i] = (static_cast<uint32_t>(mask[i]) << 24) | 0xffffffu;
}

// Shelf packing, first-screen pictures first, then by first use; a page holds only first or only
// later pictures.
int Pack(std::vector<Picture>& pics) {
    std::stable_sort(pics.begin(), pics.end(), [](const Picture& a, const Picture& b) {
        if (a.first != b.first) return a.first;
        if (a.use != b.use) return a.use < b.use;
        return a.h > b.h;
    });
    int page = -1, x = 0, y = 0, shelf = 0;
    bool pageFirst = false;
    for (Picture& p : pics) {
        const int w = p.w + 2 * kPad, h = p.h + 2 * kPad;
        if (page < 0 || p.first != pageFirst) {
            ++page, x = y = shelf = 0;
            pageFirst = p.first;
        }
        if (x + w > kPage) x = 0, y += shelf, shelf = 0;
        if (y + h > kPage) ++page, x = y = shelf = 0;
        p.page = page, p.x = x + kPad, p.y = y + kPad;
        x += w;
        shelf = std::max(shelf, h);
    }
    return page + 1;
}

bool SavePage(const std::vector<Picture>& pics, int page, const std::string& file) {
    int used = 0;
    for (const Picture& p : pics)
        if (p.page == page) used = std::max(used, p.y + p.h + kPad);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kPage, std::max(used, 1), 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return false;
    SDL_FillRect(s, nullptr, 0);
    SDL_LockSurface(s);
    for (const Picture& p : pics) {
        if (p.page != page) continue;
        for (int y = 0; y < p.h; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + (p.y + y) * s->pitch) + p.x;
            std::copy(p.argb.begin() + y * p.w, p.argb.begin() + (y + 1) * p.w, row);
        }
    }
    SDL_UnlockSurface(s);
    const bool ok = IMG_SavePNG(s, file.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

// The home-screen icon: the game's face on a round-cornered sky, with room for masks.
bool SaveIcon(TTF_Font* font, const std::string& glyph, int size, const std::string& file) {
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* e = engine::RenderEmoji(font, glyph);
    if (!icon || !e) return false;
    SDL_FillRect(icon, nullptr, SDL_MapRGBA(icon->format, 120, 200, 255, 255));
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(e, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(e);
    if (!argb) return false;
    // Premultiplied font bitmap over an opaque background: add, scaled by what shows through.
    SDL_Surface* scaled = SDL_CreateRGBSurfaceWithFormat(0, size * 6 / 10, size * 6 / 10, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_SoftStretchLinear(argb, nullptr, scaled, nullptr);
    const int o = size * 2 / 10;
    for (int y = 0; y < scaled->h; ++y)
        for (int x = 0; x < scaled->w; ++x) {
            const uint32_t s = static_cast<uint32_t*>(scaled->pixels)[y * scaled->pitch / 4 + x];
            uint32_t& d = static_cast<uint32_t*>(icon->pixels)[(y + o) * icon->pitch / 4 + x + o];
            const uint32_t a = s >> 24;
            auto ch = [&](int sh) {
                return std::min<uint32_t>(255, ((s >> sh) & 0xff) + ((d >> sh) & 0xff) * (255 - a) / 255) << sh;
            };
            d = 0xff000000u | ch(16) | ch(8) | ch(0);
        }
    const bool ok = IMG_SavePNG(icon, file.c_str()) == 0;
    SDL_FreeSurface(scaled);
    SDL_FreeSurface(argb);
    SDL_FreeSurface(icon);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    std::string out, contentDir = FP_CONTENT_DIR, fontFile = kDefaultEmojiFont;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--out") out = argv[i + 1];
        else if (a == "--content") contentDir = argv[i + 1];
        else if (a == "--emoji-font") fontFile = argv[i + 1];
        else {
            std::fprintf(stderr, "bake_atlas: unknown option %s\n", a.c_str());
            return 2;
        }
    }
    if (out.empty()) {
        std::fprintf(stderr, "usage: bake_atlas --out DIR [--content DIR] [--emoji-font FILE]\n");
        return 2;
    }
    if (SDL_Init(0) != 0 || TTF_Init() != 0) {
        std::fprintf(stderr, "bake_atlas: cannot start SDL: %s\n", SDL_GetError());
        return 1;
    }
    TTF_Font* font = TTF_OpenFont(fontFile.c_str(), 109);
    if (!font) {
        std::fprintf(stderr, "bake_atlas: cannot open %s: %s\n", fontFile.c_str(), TTF_GetError());
        return 1;
    }

    // The scene as the game builds it, run to its first screen on a phone-shaped screen.
    automation::Options o;
    o.headless = true;
    o.seed = 1;
    o.contentDir = contentDir;
    // The order of first use: the autoplayer wins the first levels in a session of its own, gone
    // before the first screen's is built (one scene at a time in a process).
    std::map<std::string, int> firstUse;
    {
        automation::Options play = o;
        play.autoplay = kOrderLevels;
        automation::SessionSetup playSetup;
        playSetup.screenWidth = 1170;
        playSetup.screenHeight = 2532;
        playSetup.settings = std::make_unique<engine::MemorySettings>();
        automation::GameSession player(play, std::move(playSetup));
        if (!player.Start()) return 1;
        for (int f = 0; f < kOrderFrames && !player.Done(); ++f) {
            player.Frame(1.f / 60);
            engine::FrameRecord rec;
            engine::RecordFrame(player.world(), rec);
            for (const auto& c : rec.Commands())
                if (!c.text.empty() && c.op != engine::FrameRecord::Label) firstUse.emplace(c.text, f);
        }
        // The order only speeds the pages' arrival; a run that stops early leaves the rest after.
        if (!player.Done() || player.ExitCode() != 0)
            std::fprintf(stderr, "bake_atlas: the autoplayer stopped before %d levels (%s); what it did not reach goes last\n",
                         kOrderLevels, player.Error().empty() ? "out of time" : player.Error().c_str());
    }
    automation::SessionSetup setup;
    setup.screenWidth = 1170;
    setup.screenHeight = 2532;
    setup.settings = std::make_unique<engine::MemorySettings>();
    automation::GameSession session(o, std::move(setup));
    if (!session.Start()) return 1;
    const std::set<std::string> drawable = automation::DrawablePictures(session.world(), session.content());
    // The first screen's pictures are those of its first two seconds: the level's pictures pop in
    // over its first frames, and each must be there by the frame it appears in.
    std::set<std::string> firstKeys;
    for (int f = 0; f < 120; ++f) {
        session.Frame(1.f / 60);
        engine::FrameRecord rec;
        engine::RecordFrame(session.world(), rec);
        for (const auto& c : rec.Commands())
            if (!c.text.empty() && c.op != engine::FrameRecord::Label) firstKeys.insert(c.text);
    }
    std::set<std::string> keys = firstKeys;
    keys.insert(drawable.begin(), drawable.end());
    const content::Content& content = session.content();
    std::filesystem::create_directories(out);
    // The checked content in one file: the page loads it instead of the JSON files.
    {
        std::ofstream pack(out + "/content.pack", std::ios::binary);
        pack << content::PackContent(content);
        if (!pack.flush()) {
            std::fprintf(stderr, "bake_atlas: cannot write %s/content.pack\n", out.c_str());
            return 1;
        }
    }

    {
        std::ofstream pack(out + "/sounds.pack", std::ios::binary);
        pack << engine::PackSounds(MakeGameSounds(44100, 22050));
        if (!pack.flush()) {
            std::fprintf(stderr, "bake_atlas: cannot write %s/sounds.pack\n", out.c_str());
            return 1;
        }
    }

    std::vector<Picture> pics;
    for (const std::string& key : keys) {
        Picture p;
        p.key = key;
        p.first = firstKeys.count(key) != 0;
        const auto use = firstUse.find(key);
        p.use = use == firstUse.end() ? kOrderFrames : use->second;
        if (key.rfind("shape:", 0) == 0) {
            Shape(key, p);
        } else if (!Emoji(font, key, p)) {
            std::fprintf(stderr, "bake_atlas: the emoji font has no picture for \"%s\"\n", key.c_str());
            return 1;
        }
        pics.push_back(std::move(p));
    }
    const int pages = Pack(pics);
    nlohmann::json index;
    index["pages"] = nlohmann::json::array();
    for (int page = 0; page < pages; ++page) {
        const std::string file = "atlas-" + std::to_string(page) + ".png";
        if (!SavePage(pics, page, out + "/" + file)) {
            std::fprintf(stderr, "bake_atlas: cannot write %s/%s: %s\n", out.c_str(), file.c_str(), SDL_GetError());
            return 1;
        }
        const bool first = std::any_of(pics.begin(), pics.end(), [&](const Picture& p) { return p.page == page && p.first; });
        index["pages"].push_back({{"file", file}, {"first", first}});
    }
    for (const Picture& p : pics) index["pictures"][p.key] = {p.page, p.x, p.y, p.w, p.h};
    std::ofstream(out + "/atlas.json") << index.dump();
    for (int size : {192, 512})
        if (!SaveIcon(font, "\U0001F9E0", size, out + "/icon-" + std::to_string(size) + ".png")) {
            std::fprintf(stderr, "bake_atlas: cannot write the icons\n");
            return 1;
        }
    const auto ordered = std::count_if(pics.begin(), pics.end(), [](const Picture& p) { return p.use < kOrderFrames; });
    std::printf("bake_atlas: %zu pictures (%zu on the first screen, %td drawn by the first %d levels) on %d pages in %s\n",
                pics.size(), firstKeys.size(), ordered, kOrderLevels, pages, out.c_str());
    TTF_CloseFont(font);
    TTF_Quit();
    SDL_Quit();
    return 0;
}
