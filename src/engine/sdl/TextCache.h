#pragma once
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "engine/UI.h"

namespace engine {

// A rendered text label: white glyphs (tinted when drawn) and, when asked, a white outline
// image that is outlinePx larger on every side.
struct TextImage {
    SDL_Texture* fill = nullptr;
    SDL_Texture* outline = nullptr;
    int w = 0, h = 0;
    int outlinePx = 0;
    int lines = 1;  // how many lines the text was wrapped into
    int widestWord = 0;  // the widest word that must stay on one line, in pixels
};

// One face of the text font: a file (and the face's index in a collection), shaped right to
// left for a script written that way.
struct TextFace {
    std::string path;
    int index = 0;
    bool rtl = false;
    std::string script;  // ISO 15924 ("Arab", "Deva"); empty: HarfBuzz's guess
};

// For text shaped right to left without a bidirectional pass: each run of left-to-right
// characters (digits, Latin letters, with the signs between them) is reversed, so that the
// right-to-left layout puts it back in reading order ("المستوى 12" keeps its 12).
std::string ReverseLtrRuns(const std::string& utf8);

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
    // The faces besides "latin" (the fonts given to Init), by name; a face whose file is
    // missing is left out and its texts fall back to the other faces.
    void SetFaces(const std::map<std::string, TextFace>& faces);
    // The label at a pixel size in the named face (else the first face that has all its
    // characters), wrapped at wrapPx when it is wider (0: never wrapped).
    const TextImage* Get(const std::string& text, int px, bool bold, int outlinePx, int wrapPx, Text::Align align,
                         const std::string& face = "latin");
    // Frees labels unused for a few seconds of frames.
    void EndFrame();
    uint64_t Generation() const { return generation_; }
    size_t Size() const { return entries_.size(); }

private:
    using Key = std::tuple<std::string, int, bool, int, int, int, std::string>;
    struct Entry {
        TextImage image;
        int64_t lastUsed = 0;
    };
    TTF_Font* Font(const std::string& face, bool bold, int px);
    // The face to draw text in: the asked one when it has every character, else the first
    // that does, else the asked one.
    std::string FaceFor(const std::string& text, const std::string& asked);
    SDL_Texture* Render(TTF_Font* f, const std::string& text, int wrapPx, Text::Align align, int& w, int& h);

    SDL_Renderer* renderer_ = nullptr;
    std::string boldPath_, regularPath_;
    std::map<std::string, TextFace> faces_;
    std::vector<std::string> order_;  // the faces tried for a text its own face lacks
    std::map<std::tuple<std::string, bool, int>, TTF_Font*> fonts_;
    std::map<Key, Entry> entries_;
    int64_t frame_ = 0;
    uint64_t generation_ = 0;
};

}  // namespace engine
