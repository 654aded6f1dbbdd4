#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace engine {

class World;
struct Sprite;

// One frame of the browser backend's drawing as a flat list of commands that the page's script
// paints in a single call (web/paint2d.js with Canvas 2D, web/paintgl.js with WebGL). The
// commands and their values are listed in engine/DrawOps.def, which the page's decoder is made
// from. Pictures and texts are indices into `strings`.
struct FrameRecord {
#define FP_DRAW_OP(name, code, values) name = code,
    enum Op : int {
#include "engine/DrawOps.def"
    };
#undef FP_DRAW_OP
    std::vector<float> ops;
    std::vector<std::string> strings;

    void Clear();
    int String(const std::string& s);
    // Each command in order: its op and its values (for tests and dumps).
    struct Command {
        Op op;
        std::vector<float> values;
        std::string text;  // the sprite or label text, when it has one
    };
    std::vector<Command> Commands() const;
    // The values that follow the op in the stream (0: no such op).
    static int ValueCount(Op op);
    // The first of them that is an index into `strings` (-1: none), and whether it may be -1 (no
    // string).
    static int TextValue(Op op);
    static bool TextOptional(Op op);

private:
    std::map<std::string, int> index_;
};

// The name of a sprite's picture in the page's atlas: the emoji's UTF-8 text, or
// "shape:<name>:<width>x<height>" for a painted shape. Halves share their emoji's picture.
std::string ArtKey(const Sprite& s);

// Records what the world shows: the sky, world sprites and lines sorted by layer and order,
// world particles, then the UI canvas in drawing order and the confetti on top. The canvas is
// the world's screen size.
void RecordFrame(World& w, FrameRecord& out);

}  // namespace engine
