#pragma once
#include <string>
#include <vector>

#include "engine/Math.h"

// The line drawings of the drawing level, made in code from strokes. Each stroke is a poly-line
// in world units around the origin (the drawing fits a sheet of about 5 x 5.4 units); a stroke is
// closed when its last point repeats its first.
namespace drawings {

struct Stroke {
    std::vector<engine::Vector2> points;
    // 0: always part of the visible outline. 1, 2, ...: the part the stroke belongs to, in the
    // order parts are hidden, so a level that hides k parts hides those ranked 1 to k and shows
    // the others in grey. Strokes of one rank are one part (a window and its bars).
    int rank = 0;
};

// The paper a drawing lies on, the width of its strokes and the least room between a stroke's
// edge and the paper's edge, in world units.
inline constexpr float kSheetWidth = 4.76f;
inline constexpr float kSheetHeight = 6.86f;
inline constexpr float kStrokeWidth = 0.17f;
inline constexpr float kSheetMargin = 0.2f;

// About half a fingertip in world units: a tap this far outside a part still finds it.
inline constexpr float kFingertip = 0.3f;

struct Drawing {
    std::string name;
    engine::Color color;  // of the strokes the player reveals
    std::vector<Stroke> strokes;
    // How many parts can be hidden (the highest rank).
    int Hideable() const;
    // Where a tap reveals the part of that rank: the whole place it takes (the convex hull of
    // its strokes, so the middle of a door or a wheel counts) grown by tolerance on every side.
    std::vector<engine::Vector2> TapArea(int rank, float tolerance = kFingertip) const;
    // A point on the part's first stroke, where the part object stands.
    engine::Vector2 Anchor(int rank) const;
};

// Every drawing, by name: "house", "face", "cat", "flower", "tree", "fish", "bicycle",
// "snowman", "car", "boat", "rocket", "butterfly", "owl", "train".
const std::vector<Drawing>& All();
// The drawing of that name, or nullptr.
const Drawing* Find(const std::string& name);

bool IsClosed(const std::vector<engine::Vector2>& points);
// The point halfway along the poly-line (by length); it lies on the stroke.
engine::Vector2 Midpoint(const std::vector<engine::Vector2>& points);
// The tappable area of a stroke as a polygon: an open stroke gets a band of halfWidth on each side
// (mitred at its corners, reaching halfWidth past its ends); a closed stroke gets its whole inside
// plus halfWidth, so a small loop such as an eye is tapped anywhere within it.
std::vector<engine::Vector2> HitPolygon(const std::vector<engine::Vector2>& points, float halfWidth);
// Indices of the points where a round cap belongs: both ends of an open stroke and every corner
// that turns by more than 20 degrees, so thick segments join without notches.
std::vector<size_t> CapPoints(const std::vector<engine::Vector2>& points);

}  // namespace drawings
