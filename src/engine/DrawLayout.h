#pragma once
#include <vector>

#include "engine/Math.h"

namespace engine {

class Camera;
class GameObject;
class LineRenderer;
class ParticleSystem;
class SpriteRenderer;
class Text;
class World;
struct UiDrawItem;

// The geometry every drawing backend works out alike, so that the window and the browser show
// the same picture; each backend only turns it into its own output. Unless said otherwise,
// positions are pixels of the drawn frame with the origin at the top left and y down.

Color Mix(Color a, Color b, float t);
Color Mul(Color a, Color b);

// The bright sky behind everything: lighter at the top, the camera's colour a little deeper at the
// bottom (a default blue without a camera). Both opaque.
struct SkyColors {
    Color top, bottom;
};
SkyColors Sky(const Camera* cam);

// World units to pixels for a camera drawn on a frame `height` pixels high.
float PixelsPerUnit(const Camera& cam, float height);

struct DrawRect {
    float x, y, w, h;
};

// Where a world sprite lands; false when it is not drawn (no sprite, clear, or under half a pixel).
struct SpritePlace {
    DrawRect rect;
    bool flipX, flipY;
};
bool PlaceWorldSprite(const SpriteRenderer& sr, const Camera& cam, float height, float ppu, SpritePlace& out);

// A line strip as the straight pieces and round dots that paint it, in drawing order, with the
// arc length along the line where each piece takes its colour.
struct LinePiece {
    enum Kind { Segment, Dot } kind;
    Vector2 a, b;  // a segment's ends; a dot's centre is a
    float wa, wb;  // a segment's widths at a and b; a dot's radius is wa
    float sa, sb;  // arc lengths at a and b (a dot's is sa)
};
struct LineLayout {
    std::vector<LinePiece> pieces;
    float w0 = 0, w1 = 0;   // widths at the start and the end, pixels
    Color c0, c1;           // colours at the start and the end, tinted by the material
    float total = 0;        // length, pixels
    Color ColorAt(float s) const;
    float WidthAt(float s) const;
};
// Lays out a line in a frame `height` pixels high, where its shaking or popping objects draw it:
// plain strips as segments with round joins and ends (no joins on a see-through line, where they
// would show as darker spots), the "dash" and "dot" textures as rows of round-ended dashes or
// dots, repeating per world unit when tiled and the texture scale's number of times over the
// line when stretched.
void LayOutLine(const LineRenderer& lr, const Camera& cam, float height, float ppu, LineLayout& out);

// The four corners of a segment from a to b as a quad, its width going from wa to wb; false
// when the segment is too short to have a direction.
bool SegmentCorners(Vector2 a, Vector2 b, float wa, float wb, Vector2 out[4]);

// One piece of confetti: a rotated rectangle at `center`, in engine screen space (y up).
struct Flake {
    Vector2 center;
    float w, h, angle;
    Color color;
};
// The pieces of a particle burst at this moment, from origin (engine screen space); the same
// burst follows the same paths on every frame and in every backend.
void ParticleFlakes(const ParticleSystem& ps, Vector2 origin, const World& w, std::vector<Flake>& out);
// The corners of a flake whose centre is c (in the frame's pixels).
void FlakeCorners(Vector2 c, const Flake& f, Vector2 out[4]);

// Where a UI graphic is drawn this frame, in engine screen space: moved and scaled as its popping
// or shaking ancestors say, and shrunk and darkened while a button it is on is held. False when
// nothing is drawn (no rectangle, see-through, or under half a pixel).
struct UiPlace {
    Vector2 center, size;
    Vector3 lossy;      // its scale, with the animation's
    float press = 1;    // 0.94 while a button under it is held
    Color color;        // the graphic's colour, darker while held
};
bool PlaceUiGraphic(const UiDrawItem& item, UiPlace& out);

// The root canvas's scale factor above a UI object.
float RootScale(const GameObject* o);

// Shrinks a rectangle about its centre to a picture's width-to-height ratio.
void FitAspect(DrawRect& r, float aspect);

// A label's outline colour under the canvas groups that fade the label to `alpha`.
Color OutlineColor(const Text& t, float alpha);

}  // namespace engine
