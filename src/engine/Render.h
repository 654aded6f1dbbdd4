#pragma once
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {

// A named picture. Backends draw it from its source: an emoji glyph (whole, or its left or right
// half) or a shape the backend paints itself. Sizes are in pixels of the picture.
struct Sprite {
    enum class Part { Whole, Left, Right };
    enum class Source { Emoji, Shape };
    std::string name;
    Source source = Source::Emoji;
    std::string glyph;   // UTF-8 emoji for Source::Emoji; shape name ("rounded", "circle", ...) otherwise
    Part part = Part::Whole;
    // A cut picture's art: the box of its square it draws, as shares of the side from the top
    // left (x0, y0, x1, y1), and the share of the side that is drawn as large as the box it is
    // fitted into, one for every cut of one picture so they are drawn at one scale. Without a
    // box (span 0) it draws its part's share of the square.
    float box[4] = {0, 0, 1, 1};
    float span = 0;
    float width = 128, height = 128;
    float pixelsPerUnit = 100;
    // World size at scale 1.
    Vector2 WorldSize() const { return {width / pixelsPerUnit, height / pixelsPerUnit}; }
};

// The box of its art's square that a sprite draws, as shares of the side from the top left.
struct ArtBox {
    float x0 = 0, y0 = 0, x1 = 1, y1 = 1;
};
inline ArtBox DrawnBox(const Sprite& s) {
    if (s.span > 0) return {s.box[0], s.box[1], s.box[2], s.box[3]};
    switch (s.part) {
        case Sprite::Part::Left: return {0, 0, 0.5f, 1};
        case Sprite::Part::Right: return {0.5f, 0, 1, 1};
        case Sprite::Part::Whole: break;
    }
    return {};
}

// How a line strip's texture is laid along it.
enum class LineTextureMode { Stretch, Tile };

// Shared look of line strips.
struct Material {
    std::string name;
    std::string texture;  // "" for a plain colour; "dash", "dot" for the textured styles
    LineTextureMode textureMode = LineTextureMode::Stretch;
    Vector2 textureScale{1, 1};
    Color color = Color::White();
};

// Draws a sprite at its object's world position, scaled by the object's scale.
class SpriteRenderer : public ComponentT<SpriteRenderer> {
public:
    const char* TypeName() const override { return "SpriteRenderer"; }
    bool UsesUpdate() const override { return false; }
    const Sprite* sprite = nullptr;
    Color color = Color::White();
    std::string sortingLayer = "Default";
    int sortingOrder = 0;
};

// A poly-line drawn in world space with widths and colours from start to end.
class LineRenderer : public ComponentT<LineRenderer> {
public:
    const char* TypeName() const override { return "LineRenderer"; }
    bool UsesUpdate() const override { return false; }
    void SetPositions(std::vector<Vector3> p) { positions = std::move(p); }
    void SetPosition(int index, Vector3 p);
    int PositionCount() const { return static_cast<int>(positions.size()); }
    // The points where the line is drawn: its positions moved and scaled as the draw-only
    // offset and scale of its object and their ancestors say (a shaking line); `widthScale` is
    // multiplied by how much bigger that draws it.
    std::vector<Vector3> DrawnPositions(float& widthScale) const;

    std::vector<Vector3> positions;
    float startWidth = 0.1f, endWidth = 0.1f, widthMultiplier = 1;
    Color startColor = Color::White(), endColor = Color::White();
    Material* material = nullptr;
    LineTextureMode textureMode = LineTextureMode::Stretch;
    std::string sortingLayer = "Default";
    int sortingOrder = 0;
};

// A burst of particles that the backend draws for `duration` seconds after each Play.
class ParticleSystem : public ComponentT<ParticleSystem> {
public:
    const char* TypeName() const override { return "ParticleSystem"; }
    bool UsesUpdate() const override { return false; }
    void Play();
    // Ends the burst now: nothing of it is drawn any more.
    void Stop();
    bool IsPlaying() const;
    int playCount = 0;
    double playTime = -1;
    float duration = 1.2f;
    int count = 40;
    float speed = 900;  // pixels per second on a 1920-pixel-high screen
    std::vector<Color> colors{Color::Rgb255(255, 214, 64), Color::Rgb255(255, 99, 132),
                              Color::Rgb255(80, 200, 255), Color::Rgb255(120, 230, 120)};
    bool screenSpace = true;  // position is in screen pixels (on the canvas) rather than world units
};

// What the world camera draws: live sprites and lines outside the UI in drawing order (sorting
// layer, then order, then hierarchy order) and the world-space particle systems. One list for
// every backend, so they all draw the world alike.
struct WorldDrawList {
    std::vector<Component*> items;  // SpriteRenderer or LineRenderer
    std::vector<ParticleSystem*> particles;
};
WorldDrawList CollectWorldDrawables(World& w);
// The live particle systems on the canvas (screen space), in hierarchy order: drawn over everything.
std::vector<ParticleSystem*> CollectCanvasParticles(World& w);

}  // namespace engine
