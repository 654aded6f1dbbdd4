/*
 * Rasterises an SVG held in memory at the requested size and returns it as an RGBA surface.
 */
#include "engine/sdl/WindowIcon.h"

#include <SDL_image.h>

#include "IconSvg.h"

namespace engine {

SDL_Surface* MakeWindowIcon(int size) {
    SDL_RWops* rw = SDL_RWFromConstMem(fpicon::kIconSvg, static_cast<int>(sizeof fpicon::kIconSvg - 1));
    if (!rw) return nullptr;
    SDL_Surface* drawn = IMG_LoadSizedSVG_RW(rw, size, size);
    SDL_RWclose(rw);
    if (!drawn) return nullptr;
    // The conversion makes a separate surface, so the drawn one is freed either way.
    SDL_Surface* icon = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(drawn);
    return icon;
}

}  // namespace engine
