/*
 * Keeps rendered labels as textures, so a text is laid out with the font only when it is not
 * cached. Get looks the label up by everything that affects its pixels; on a miss FaceFor picks a
 * face that has the characters, Font opens it at the wanted size, and Render makes the fill and
 * the outline. Init must come first and SetFaces after it, because Init resets the list of
 * fallback faces. EndFrame advances the counter by which labels age.
 */
#include "engine/sdl/TextCache.h"

#include <algorithm>
#include <cstdio>

#include "engine/Utf8.h"

namespace engine {

namespace {
// At 60 frames a second this is three seconds.
constexpr int64_t kKeepFrames = 180;
constexpr size_t kMaxFonts = 48;

// Never fails: a byte that cannot start a sequence counts as one character, and a sequence cut off
// by the end gives what its bytes hold.
std::vector<char32_t> Decode(const std::string& s) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        const int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        // The shift builds the mask for the lead byte: 0x1F for two bytes, 0x0F for three and 0x07
        // for four.
        char32_t cp = n == 1 ? c : c & (0x3F >> (n - 1));
        for (int k = 1; k < n && i + k < s.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(cp);
        i += static_cast<size_t>(n);
    }
    return out;
}

void Encode(char32_t cp, std::string& out) { AppendUtf8(out, cp); }

// Scripts written without spaces break between any two letters; every other word stays whole.
bool BreaksAnywhere(char32_t c) { return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF); }

// Words are split at spaces and line breaks. A word with even one letter that allows a break is
// left out altogether, as it can be spread over lines.
int WidestWord(TTF_Font* f, const std::string& text) {
    int widest = 0;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find_first_of(" \n", start);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(start, end - start);
        const std::vector<char32_t> cps = Decode(word);
        if (!word.empty() && std::none_of(cps.begin(), cps.end(), BreaksAnywhere)) {
            int w = 0;
            if (TTF_SizeUTF8(f, word.c_str(), &w, nullptr) == 0) widest = std::max(widest, w);
        }
        start = end + 1;
    }
    return widest;
}

bool Alnum(char32_t c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool Joins(char32_t c) { return Alnum(c) || c == '+' || c == '-' || c == '%' || c == '.' || c == '/' || c == '_'; }
}  // namespace

std::string ReverseLtrRuns(const std::string& utf8) {
    std::vector<char32_t> cps = Decode(utf8);
    for (size_t i = 0; i < cps.size();) {
        if (!Joins(cps[i])) {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < cps.size() && Joins(cps[end])) ++end;
        // Only signs that belong to the run: a leading sign, a trailing percent.
        size_t a = i, b = end;
        while (a < b && !Alnum(cps[a]) && !(cps[a] == '+' || cps[a] == '-')) ++a;
        while (b > a && !Alnum(cps[b - 1]) && cps[b - 1] != '%') --b;
        // A single character needs no reversal, and signs alone, such as "+%", stay as they are.
        // "12%" becomes "%21"; in "-5." the final point is trimmed from the run, giving "5-.".
        if (b - a > 1 && std::any_of(cps.begin() + static_cast<long>(a), cps.begin() + static_cast<long>(b), Alnum))
            std::reverse(cps.begin() + static_cast<long>(a), cps.begin() + static_cast<long>(b));
        i = end;
    }
    std::string out;
    for (char32_t c : cps) Encode(c, out);
    return out;
}

TextCache::~TextCache() {
    for (auto& [k, e] : entries_) {
        if (e.image.fill) SDL_DestroyTexture(e.image.fill);
        if (e.image.outline) SDL_DestroyTexture(e.image.outline);
    }
    for (auto& [k, f] : fonts_) TTF_CloseFont(f);
}

bool TextCache::Init(SDL_Renderer* r, const std::string& boldPath, const std::string& regularPath, std::string& error) {
    renderer_ = r;
    boldPath_ = boldPath;
    regularPath_ = regularPath;
    faces_["latin"] = TextFace{boldPath, 0, false, ""};
    order_ = {"latin"};
    // Opening the font here shows whether the file can be read. Bold at 48 is also what FaceFor
    // checks coverage with, so the font is reused.
    if (!Font("latin", true, 48)) {
        error = "the text font " + boldPath + " cannot be read as a font (" + TTF_GetError() + ")";
        return false;
    }
    return true;
}

// The map hands out names in sorted order, so the fallback order is latin first and then
// alphabetical.
void TextCache::SetFaces(const std::map<std::string, TextFace>& faces) {
    for (const auto& [name, face] : faces) {
        if (name == "latin" || face.path.empty()) continue;
        if (FILE* f = std::fopen(face.path.c_str(), "rb")) {
            std::fclose(f);
            faces_[name] = face;
            order_.push_back(name);
        }
    }
}

// A call may close all open fonts, so a pointer from an earlier call must not be used after a
// later one. Get keeps to this: FaceFor finishes its lookups before Get asks for the font it
// renders with.
TTF_Font* TextCache::Font(const std::string& face, bool bold, int px) {
    // Only the Latin face has a regular weight of its own.
    if (face != "latin" || (!bold && regularPath_.empty())) bold = true;
    const auto key = std::make_tuple(face, bold, px);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    const auto faceIt = faces_.find(face);
    if (faceIt == faces_.end()) return face == "latin" ? nullptr : Font("latin", bold, px);
    if (fonts_.size() >= kMaxFonts) {
        // Sizes come and go with the window size; drop the others rather than grow.
        for (auto& [k, f] : fonts_) TTF_CloseFont(f);
        fonts_.clear();
    }
    const TextFace& tf = faceIt->second;
    TTF_Font* f = face == "latin" && !bold ? TTF_OpenFont(regularPath_.c_str(), px)
                                           : TTF_OpenFontIndex(tf.path.c_str(), px, tf.index);
    // A regular weight that cannot be opened is replaced by the bold one. As bold is then true,
    // this recurses only once.
    if (!f && !bold) return Font(face, true, px);
    if (f) {
        TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
        if (tf.rtl) TTF_SetFontDirection(f, TTF_DIRECTION_RTL);
        if (!tf.script.empty()) TTF_SetFontScriptName(f, tf.script.c_str());
    }
    fonts_[key] = f;
    return f;
}

// Spaces and control characters do not count towards coverage. After Init the result is always a
// name in faces_, which lets Get index that map without adding an entry.
std::string TextCache::FaceFor(const std::string& text, const std::string& asked) {
    const std::vector<char32_t> cps = Decode(text);
    auto covers = [&](const std::string& face) {
        TTF_Font* f = faces_.count(face) ? Font(face, true, 48) : nullptr;
        if (!f) return false;
        for (char32_t c : cps)
            if (c > ' ' && c != 0xA0 && c != 0x202F && !TTF_GlyphIsProvided32(f, c)) return false;
        return true;
    };
    if (covers(asked)) return asked;
    for (const std::string& face : order_)
        if (face != asked && covers(face)) return face;
    return faces_.count(asked) ? asked : "latin";
}

SDL_Texture* TextCache::Render(TTF_Font* f, const std::string& text, int wrapPx, Text::Align align, int& w, int& h) {
    const SDL_Color white{255, 255, 255, 255};
    int single = 0;
    TTF_SizeUTF8(f, text.c_str(), &single, nullptr);
    // A text that fits is rendered unwrapped. With wrapPx 0, a text with line breaks is split at
    // those only.
    const bool wrap = text.find('\n') != std::string::npos || (wrapPx > 0 && single > wrapPx);
    SDL_Surface* s = nullptr;
    if (wrap) {
        TTF_SetFontWrappedAlign(f, align == Text::Align::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                   : align == Text::Align::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                 : TTF_WRAPPED_ALIGN_CENTER);
        s = TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), white, static_cast<Uint32>(std::max(wrapPx, 0)));
    } else {
        s = TTF_RenderUTF8_Blended(f, text.c_str(), white);
    }
    if (!s) return nullptr;
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, s);
    w = s->w;
    h = s->h;
    SDL_FreeSurface(s);
    if (t) {
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        ++generation_;
    }
    return t;
}

// The pointer stays valid until EndFrame drops the label, as map entries do not move. Asking for a
// label again renews its age.
const TextImage* TextCache::Get(const std::string& text, int px, bool bold, int outlinePx, int wrapPx, Text::Align align,
                                const std::string& face) {
    if (text.empty() || px <= 0) return nullptr;
    Key key{text, px, bold, outlinePx, wrapPx, static_cast<int>(align), face};
    auto it = entries_.find(key);
    if (it != entries_.end()) {
        it->second.lastUsed = frame_;
        return &it->second.image;
    }
    const std::string used = FaceFor(text, face);
    TTF_Font* f = Font(used, bold, px);
    if (!f) return nullptr;
    const std::string shaped = faces_[used].rtl ? ReverseLtrRuns(text) : text;
    Entry e;
    e.lastUsed = frame_;
    e.image.fill = Render(f, shaped, wrapPx, align, e.image.w, e.image.h);
    e.image.widestWord = WidestWord(f, shaped);
    // With a height of 118 and a line skip of 60, the ratio 1.97 rounds to 2 lines.
    e.image.lines = std::max(1, static_cast<int>(std::lround(static_cast<double>(e.image.h) / std::max(1, TTF_FontLineSkip(f)))));
    if (outlinePx > 0) {
        int ow = 0, oh = 0;
        TTF_SetFontOutline(f, outlinePx);
        e.image.outline = Render(f, shaped, wrapPx, align, ow, oh);
        // The font is shared by the labels of this face and size, so the outline must be switched
        // off again or later fills and measurements would include it.
        TTF_SetFontOutline(f, 0);
        e.image.outlinePx = outlinePx;
    }
    return &entries_.emplace(key, e).first->second.image;
}

void TextCache::EndFrame() {
    ++frame_;
    for (auto it = entries_.begin(); it != entries_.end();) {
        // A label last used in frame 10 goes when the counter reaches 191.
        if (frame_ - it->second.lastUsed > kKeepFrames) {
            if (it->second.image.fill) SDL_DestroyTexture(it->second.image.fill);
            if (it->second.image.outline) SDL_DestroyTexture(it->second.image.outline);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
