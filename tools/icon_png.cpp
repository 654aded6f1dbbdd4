// Draws the game's SVG icon at the PNG sizes of the desktop's icon theme, for desktops and
// menus that do not draw SVG icons themselves.
//   icon_png ICON.svg OUT_DIR SIZE...   writes OUT_DIR/<size>x<size>/apps/facepuzzle.png
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: icon_png ICON.svg OUT_DIR SIZE...\n");
        return 2;
    }
    for (int i = 3; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        if (size < 16 || size > 1024) {
            std::fprintf(stderr, "icon_png: size %s is not from 16 to 1024\n", argv[i]);
            return 2;
        }
        SDL_RWops* rw = SDL_RWFromFile(argv[1], "rb");
        SDL_Surface* icon = rw ? IMG_LoadSizedSVG_RW(rw, size, size) : nullptr;
        if (rw) SDL_RWclose(rw);
        if (!icon || icon->w != size || icon->h != size) {
            std::fprintf(stderr, "icon_png: cannot draw %s at %d px: %s\n", argv[1], size, IMG_GetError());
            if (icon) SDL_FreeSurface(icon);
            return 1;
        }
        const std::string n = std::to_string(size);
        const std::filesystem::path dir = std::filesystem::path(argv[2]) / (n + "x" + n) / "apps";
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        const std::string file = (dir / "facepuzzle.png").string();
        const bool saved = IMG_SavePNG(icon, file.c_str()) == 0;
        SDL_FreeSurface(icon);
        if (!saved) {
            std::fprintf(stderr, "icon_png: cannot write %s: %s\n", file.c_str(), IMG_GetError());
            return 1;
        }
    }
    return 0;
}
