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
// paints in a single call (web/paint2d.js with Canvas 2D, web/paintgl.js with WebGL). Positions are canvas pixels, origin top left, y down;
// colours are 0..1 with alpha. Pictures and texts are indices into `strings`.
//
//   Background  x y w h  top(rgba) bottom(rgba)
//   Picture     sprite  x y w h  rgba  flipX flipY  u0 v0 u1 v1 (part of the sprite's region)
//   Rounded     x y w h radius rgba  clipX clipY clipW clipH (clipW < 0: no clip)
//   Disc        x y r  rgba
//   Quad        x0 y0 x1 y1 x2 y2 x3 y3  rgba
//   Radial      sprite(-1: plain)  x y w h amount rgba
//   Label       text  x y w h  size align(0 left 1 centre 2 right) bold  fill(rgba)  outline(rgba) outlineWidth
struct FrameRecord {
    enum Op : int { Background = 1, Picture, Rounded, Disc, Quad, Radial, Label };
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
    static int ValueCount(Op op);

private:
    std::map<std::string, int> index_;
};

// The name of a sprite's picture in the page's atlas: the emoji's UTF-8 text, or
// "shape:<name>:<width>x<height>" for a painted shape. Halves share their emoji's picture.
std::string ArtKey(const Sprite& s);
// The part of the picture a sprite shows, as a range of its width (0..1).
Vector2 PartRange(const Sprite& s);

// Records what the world shows: the sky, world sprites and lines sorted by layer and order,
// world particles, then the UI canvas in drawing order and the confetti on top. The canvas is
// the world's screen size.
void RecordFrame(World& w, FrameRecord& out);

}  // namespace engine
