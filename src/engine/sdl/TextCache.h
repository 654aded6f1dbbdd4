#pragma once
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <string>
#include <tuple>

#include "engine/UI.h"

namespace engine {

// A rendered text label: white glyphs (tinted when drawn) and, when asked, a white outline
// image that is outlinePx larger on every side.
struct TextImage {
    SDL_Texture* fill = nullptr;
    SDL_Texture* outline = nullptr;
    int w = 0, h = 0;
    int outlinePx = 0;
};

// Text labels rendered once and kept until they go unused for a while; fonts opened per pixel
// size. Colour is applied when drawing, so a colour change costs nothing.
class TextCache {
public:
    TextCache() = default;
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // boldPath is required; regularPath (for labels that are not bold) may be empty.
    bool Init(SDL_Renderer* r, const std::string& boldPath, const std::string& regularPath, std::string& error);
    // The label at a pixel size, wrapped at wrapPx when it is wider (0: never wrapped).
    const TextImage* Get(const std::string& text, int px, bool bold, int outlinePx, int wrapPx, Text::Align align);
    // Frees labels unused for a few seconds of frames.
    void EndFrame();
    uint64_t Generation() const { return generation_; }
    size_t Size() const { return entries_.size(); }

private:
    using Key = std::tuple<std::string, int, bool, int, int, int>;
    struct Entry {
        TextImage image;
        int64_t lastUsed = 0;
    };
    TTF_Font* Font(bool bold, int px);
    SDL_Texture* Render(TTF_Font* f, const std::string& text, int wrapPx, Text::Align align, int& w, int& h);

    SDL_Renderer* renderer_ = nullptr;
    std::string boldPath_, regularPath_;
    std::map<std::pair<bool, int>, TTF_Font*> fonts_;
    std::map<Key, Entry> entries_;
    int64_t frame_ = 0;
    uint64_t generation_ = 0;
};

}  // namespace engine
