#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Coverage masks of the shapes the backend paints itself, antialiased from signed distances.
// Shapes are white; the sprite colour tints them.
namespace shapes {

// Whether the name is one of "rounded", "circle", "ring", "star", "check", "cross".
bool Known(const std::string& name);
// Coverage 0..255 of a width x height picture, row by row from the top. Unknown names give an
// empty mask.
std::vector<uint8_t> Paint(const std::string& name, int width, int height);
// A disc of the given diameter centred in a square of side `side`.
std::vector<uint8_t> Disc(int diameter, int side);

}  // namespace shapes
}  // namespace engine
