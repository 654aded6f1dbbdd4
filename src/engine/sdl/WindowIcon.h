#pragma once
#include <SDL.h>

namespace engine {

// The game's icon (a smiling face joined by a line to a star, on the game's sky) drawn at
// size x size pixels; null when it cannot be drawn. The caller frees the surface.
SDL_Surface* MakeWindowIcon(int size);

}  // namespace engine
