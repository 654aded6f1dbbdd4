#pragma once
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/Render.h"

namespace engine {

class World;

// Where a sprite's picture lies: a texture and a region of it in texture coordinates (0..1).
struct ArtRegion {
    SDL_Texture* texture = nullptr;
    SDL_FRect uv{0, 0, 1, 1};
};

// The pictures of sprites: colour emoji packed into atlas pages, painted shapes, and a strip of
// antialiased discs (round corners, line caps, plain fills) that most plain geometry shares.
class SpriteArt {
public:
    SpriteArt() = default;
    ~SpriteArt();
    SpriteArt(const SpriteArt&) = delete;
    SpriteArt& operator=(const SpriteArt&) = delete;

    // The emoji font must stay open while the art is used.
    bool Init(SDL_Renderer* renderer, TTF_Font* emojiFont, std::string& error);
    // The picture of a sprite, built now if it was not yet.
    ArtRegion Get(const Sprite& s);
    // Builds the pictures of registered sprites not built yet, for at most budgetMs milliseconds,
    // while the atlas has room without dropping anything. Returns how many it left unbuilt.
    size_t Prebuild(const World& w, double budgetMs);
    // Marks the start of a frame: pictures not drawn for the longest are the ones dropped when the
    // atlas is full.
    void BeginFrame() { ++frame_; }
    bool IsBuilt(const Sprite& s) const;

    // The disc strip texture, the region of the disc that best suits a radius in pixels, and a
    // point inside every disc where the texture is fully opaque.
    SDL_Texture* Discs() const { return discs_; }
    SDL_FRect DiscUV(float radiusPx) const;
    SDL_FPoint SolidUV() const { return solid_; }

    // Changes whenever pixels that a frame drawn before may have shown are replaced (a cell of
    // the atlas given to another picture), so such a frame is never skipped. New pictures and
    // textures change nothing drawn before: a frame that shows them differs anyway.
    uint64_t Generation() const { return generation_; }
    size_t EmojiCount() const { return emoji_.size(); }
    size_t PageCount() const { return pages_.size(); }

private:
    struct Cell {
        int page = -1;
        SDL_Rect rect{0, 0, 0, 0};  // the picture's square inside the page
        int slot = -1;
        int64_t lastUsed = 0;
    };
    // The cell of an emoji, made if needed; nullptr when it is not made and may not evict.
    Cell* Emoji(const std::string& glyph, bool mayEvict = true);
    int TakeSlot(bool mayEvict);
    SDL_Texture* Shape(const std::string& name, int w, int h);
    SDL_Texture* Upload(const std::vector<uint32_t>& argb, int w, int h);
    ArtRegion FromCell(const Cell& c, const Sprite& s) const;

    SDL_Renderer* renderer_ = nullptr;
    TTF_Font* emojiFont_ = nullptr;
    std::map<std::string, Cell> emoji_;
    std::vector<SDL_Texture*> pages_;
    int pageSize_ = 1024;
    std::vector<std::string> slotOwner_;  // the glyph in each cell slot
    int64_t frame_ = 0;
    std::map<std::string, SDL_Texture*> shapes_;
    SDL_Texture* discs_ = nullptr;
    std::vector<std::pair<float, SDL_FRect>> discUv_;  // diameter in texels, region
    SDL_FPoint solid_{0, 0};
    uint64_t generation_ = 0;
};

// Renders an emoji (one or more codepoints, UTF-8) with the colour font; nullptr when the font
// has no glyph for it. The caller frees the surface.
SDL_Surface* RenderEmoji(TTF_Font* font, const std::string& utf8);

}  // namespace engine
