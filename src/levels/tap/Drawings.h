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
    // 0: always part of the visible outline. 1, 2, ...: the order in which strokes are hidden, so
    // a level that hides k strokes hides those ranked 1 to k and shows the others in grey.
    int rank = 0;
};

struct Drawing {
    std::string name;
    engine::Color color;  // of the strokes the player reveals
    std::vector<Stroke> strokes;
    // How many strokes can be hidden (those with a rank).
    int Hideable() const;
};

// Every drawing, by name: "house", "face", "cat", "flower", "tree", "fish".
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
