#pragma once
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

#include "engine/sdl/SpriteArt.h"

namespace engine {

// Pictures kept at the size they are drawn, for a renderer that would otherwise rescale them with
// filtering on every frame (SDL's software one). A picture gets a copy scaled once, the same way
// the renderer scales it when drawing, so drawing the copy unscaled looks exactly the same and is
// a plain blend. A copy drawn in one frame only (a picture changing size) goes at the next;
// one that stayed goes when it has been unused for a while.
class ScaledCopies {
public:
    ScaledCopies() = default;
    ~ScaledCopies();
    ScaledCopies(const ScaledCopies&) = delete;
    ScaledCopies& operator=(const ScaledCopies&) = delete;

    void Init(SDL_Renderer* renderer) { renderer_ = renderer; }
    // The picture to draw for region a of its texture at w x h whole pixels: its copy at that size
    // (made now if needed), else a itself (drawn at its own size, or no copy could be made).
    ArtRegion At(const ArtRegion& a, int w, int h);
    void BeginFrame() { ++frame_; }
    // Drops the copies unused for a while; all of them when the pixels they were made from may
    // have changed (sourcesChanged).
    void EndFrame(bool sourcesChanged);
    // The copies dropped since ForgetDropped: a texture made later may take one's address, so
    // geometry kept from before that names one is stale.
    const std::vector<SDL_Texture*>& Dropped() const { return dropped_; }
    void ForgetDropped() { dropped_.clear(); }
    size_t Count() const { return made_; }
    size_t Bytes() const { return bytes_; }

private:
    // Source texture, its serial (a texture freed and another made at its address differ), the
    // region in texels and the drawn size.
    using Key = std::tuple<SDL_Texture*, uintptr_t, int, int, int, int, int, int>;
    struct Entry {
        SDL_Texture* copy = nullptr;
        int64_t lastUsed = 0;
        int64_t firstUsed = 0;
    };
    uintptr_t Serial(SDL_Texture* t);
    SDL_Texture* Make(SDL_Texture* source, const SDL_Rect& from, int w, int h);
    void Drop(std::map<Key, Entry>::iterator it);

    SDL_Renderer* renderer_ = nullptr;
    std::map<Key, Entry> entries_;
    int64_t frame_ = 0;
    uintptr_t serials_ = 0;
    std::vector<SDL_Texture*> dropped_;
    size_t made_ = 0, bytes_ = 0;
};

}  // namespace engine
