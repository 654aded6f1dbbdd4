#include "engine/sdl/ScaledCopies.h"

#include <cmath>
#include <iterator>

namespace engine {

namespace {
// Frames a copy may go unused before it is dropped: a picture hidden for a frame or two keeps
// it, and the copies of a screen left behind do not add to the peak memory of the next.
constexpr int64_t kKeepFrames = 3;
// Beyond this the pictures are drawn from their sources: a screen of many sizes stays bounded.
constexpr size_t kMaxBytes = size_t{48} << 20;

// A texture coordinate as a whole texel, or -1 when it falls between texels.
int Texel(float uv, int size) {
    const float t = uv * static_cast<float>(size);
    const float r = std::round(t);
    return std::abs(t - r) < 1e-3f ? static_cast<int>(r) : -1;
}
}  // namespace

ScaledCopies::~ScaledCopies() {
    for (auto& [key, e] : entries_)
        if (e.copy) SDL_DestroyTexture(e.copy);
}

uintptr_t ScaledCopies::Serial(SDL_Texture* t) {
    auto s = reinterpret_cast<uintptr_t>(SDL_GetTextureUserData(t));
    if (s == 0) {
        s = ++serials_;
        SDL_SetTextureUserData(t, reinterpret_cast<void*>(s));
    }
    return s;
}

ArtRegion ScaledCopies::At(const ArtRegion& a, int w, int h) {
    if (!renderer_ || !a.texture || w <= 0 || h <= 0) return a;
    int tw = 0, th = 0;
    if (SDL_QueryTexture(a.texture, nullptr, nullptr, &tw, &th) != 0) return a;
    const int x0 = Texel(a.uv.x, tw), y0 = Texel(a.uv.y, th);
    const int x1 = Texel(a.uv.x + a.uv.w, tw), y1 = Texel(a.uv.y + a.uv.h, th);
    if (x0 < 0 || y0 < 0 || x1 <= x0 || y1 <= y0) return a;
    const SDL_Rect from{x0, y0, x1 - x0, y1 - y0};
    if (from.w == w && from.h == h) return a;  // drawn at its own size already
    const Key key{a.texture, Serial(a.texture), from.x, from.y, from.w, from.h, w, h};
    auto [it, fresh] = entries_.try_emplace(key);
    Entry& e = it->second;
    if (fresh) e.firstUsed = frame_;
    e.lastUsed = frame_;
    if (!e.copy && bytes_ + size_t(w) * size_t(h) * 4 <= kMaxBytes) e.copy = Make(a.texture, from, w, h);
    if (!e.copy) return a;
    return {e.copy, {0, 0, 1, 1}};
}

SDL_Texture* ScaledCopies::Make(SDL_Texture* source, const SDL_Rect& from, int w, int h) {
    Uint32 format = SDL_PIXELFORMAT_ARGB8888;
    SDL_QueryTexture(source, &format, nullptr, nullptr, nullptr);
    SDL_Texture* copy = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!copy) return nullptr;
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    Uint8 r = 255, g = 255, b = 255, alpha = 255;
    SDL_GetTextureBlendMode(source, &blend);
    SDL_GetTextureColorMod(source, &r, &g, &b);
    SDL_GetTextureAlphaMod(source, &alpha);
    SDL_Texture* target = SDL_GetRenderTarget(renderer_);
    // The source's own pixels scaled as drawing scales them; tint and blending come when the copy is drawn.
    SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(source, 255, 255, 255);
    SDL_SetTextureAlphaMod(source, 255);
    bool ok = SDL_SetRenderTarget(renderer_, copy) == 0;
    ok = ok && SDL_RenderCopy(renderer_, source, &from, nullptr) == 0;
    SDL_SetRenderTarget(renderer_, target);
    SDL_SetTextureBlendMode(source, blend);
    SDL_SetTextureColorMod(source, r, g, b);
    SDL_SetTextureAlphaMod(source, alpha);
    if (!ok) {
        SDL_DestroyTexture(copy);
        return nullptr;
    }
    SDL_SetTextureBlendMode(copy, blend);
    SDL_SetTextureScaleMode(copy, SDL_ScaleModeNearest);
    ++made_;
    bytes_ += size_t(w) * size_t(h) * 4;
    return copy;
}

void ScaledCopies::Drop(std::map<Key, Entry>::iterator it) {
    if (SDL_Texture* c = it->second.copy) {
        int w = 0, h = 0;
        SDL_QueryTexture(c, nullptr, nullptr, &w, &h);
        bytes_ -= size_t(w) * size_t(h) * 4;
        --made_;
        SDL_DestroyTexture(c);
        dropped_.push_back(c);
    }
    entries_.erase(it);
}

void ScaledCopies::EndFrame(bool sourcesChanged) {
    for (auto it = entries_.begin(); it != entries_.end();) {
        auto next = std::next(it);
        const Entry& e = it->second;
        const bool once = e.firstUsed == e.lastUsed;
        if (sourcesChanged || e.lastUsed < frame_ - kKeepFrames || (e.lastUsed < frame_ && (once || !e.copy)))
            Drop(it);
        it = next;
    }
}

}  // namespace engine
