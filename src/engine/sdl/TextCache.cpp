/*
 * Renders text with SDL_ttf into white textures and keeps them for reuse. Get looks a text up by
 * its content and style, and on a miss takes a font from Font and lets Render make the fill and,
 * if asked, the outline. EndFrame advances the frame count and destroys images unused for a while,
 * so it belongs once at the end of each frame.
 */
#include "engine/sdl/TextCache.h"

#include <algorithm>

namespace engine {

namespace {
// About three seconds at 60 frames a second.
constexpr int64_t kKeepFrames = 180;
constexpr size_t kMaxFonts = 24;
}  // namespace

TextCache::~TextCache() {
    for (auto& [k, e] : entries_) {
        if (e.image.fill) SDL_DestroyTexture(e.image.fill);
        if (e.image.outline) SDL_DestroyTexture(e.image.outline);
    }
    // Fonts have to be closed before SDL_ttf is shut down.
    for (auto& [k, f] : fonts_) TTF_CloseFont(f);
}

bool TextCache::Init(SDL_Renderer* r, const std::string& boldPath, const std::string& regularPath, std::string& error) {
    renderer_ = r;
    boldPath_ = boldPath;
    regularPath_ = regularPath;
    // Opening one size shows early whether the bold file is usable. The regular one needs no such
    // test, because Font falls back to bold.
    if (!Font(true, 48)) {
        error = "the text font " + boldPath + " cannot be read as a font (" + TTF_GetError() + ")";
        return false;
    }
    return true;
}

TTF_Font* TextCache::Font(bool bold, int px) {
    if (!bold && regularPath_.empty()) bold = true;
    auto it = fonts_.find({bold, px});
    if (it != fonts_.end()) return it->second;
    // Clearing closes fonts handed out earlier, so a font pointer must not be kept across calls to
    // Font.
    if (fonts_.size() >= kMaxFonts) {
        // Sizes come and go with the window size; drop the others rather than grow.
        for (auto& [k, f] : fonts_) TTF_CloseFont(f);
        fonts_.clear();
    }
    TTF_Font* f = TTF_OpenFont((bold ? boldPath_ : regularPath_).c_str(), px);
    // The bold substitute is stored under its own key, so the regular file is tried again at the
    // next request.
    if (!f && !bold) return Font(true, px);
    if (f) TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    fonts_[{bold, px}] = f;
    return f;
}

SDL_Texture* TextCache::Render(TTF_Font* f, const std::string& text, int wrapPx, Text::Align align, int& w, int& h) {
    const SDL_Color white{255, 255, 255, 255};
    int single = 0;
    TTF_SizeUTF8(f, text.c_str(), &single, nullptr);
    // Text is wrapped if it has a line break or is wider on one line than the limit. A limit of 0
    // leaves just the line breaks.
    const bool wrap = text.find('\n') != std::string::npos || (wrapPx > 0 && single > wrapPx);
    SDL_Surface* s = nullptr;
    if (wrap) {
        // Alignment is a setting of the shared font, so it is set anew before each wrapped
        // rendering.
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

const TextImage* TextCache::Get(const std::string& text, int px, bool bold, int outlinePx, int wrapPx, Text::Align align) {
    if (text.empty() || px <= 0) return nullptr;
    // Whatever changes the pixels must be part of the key, or one style would be shown for
    // another.
    Key key{text, px, bold, outlinePx, wrapPx, static_cast<int>(align)};
    auto it = entries_.find(key);
    if (it != entries_.end()) {
        it->second.lastUsed = frame_;
        return &it->second.image;
    }
    TTF_Font* f = Font(bold, px);
    if (!f) return nullptr;
    Entry e;
    e.lastUsed = frame_;
    e.image.fill = Render(f, text, wrapPx, align, e.image.w, e.image.h);
    if (outlinePx > 0) {
        int ow = 0, oh = 0;
        TTF_SetFontOutline(f, outlinePx);
        e.image.outline = Render(f, text, wrapPx, align, ow, oh);
        // The font is cached and shared; without this reset the next fill made from it would be an
        // outline too.
        TTF_SetFontOutline(f, 0);
        e.image.outlinePx = outlinePx;
    }
    // The textures stay the cache's own, and EndFrame may destroy them once they go unused, so
    // callers ask again each frame.
    return &entries_.emplace(key, e).first->second.image;
}

void TextCache::EndFrame() {
    ++frame_;
    for (auto it = entries_.begin(); it != entries_.end();) {
        // An image last used in frame 10 survives until the count reaches 191, when 181 exceeds
        // 180.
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
