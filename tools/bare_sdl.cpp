// The smallest SDL2 program that does what the game must do before its first frame: open the
// same window with the same renderer, load the same two fonts, and present one frame. The game's
// start-up time and memory are measured against this.
//
//   bare_sdl [--emoji-font FILE] [--text-font FILE]
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    const char* emoji = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
    const char* text = "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf";
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--emoji-font")) emoji = argv[i + 1];
        if (!std::strcmp(argv[i], "--text-font")) text = argv[i + 1];
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0 || TTF_Init() != 0) {
        std::fprintf(stderr, "bare_sdl: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("Face Puzzle", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN);
    SDL_Renderer* renderer =
        window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC) : nullptr;
    TTF_Font* emojiFont = TTF_OpenFont(emoji, 109);
    TTF_Font* textFont = TTF_OpenFont(text, 48);
    if (!renderer || !emojiFont || !textFont) {
        std::fprintf(stderr, "bare_sdl: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    SDL_SetRenderDrawColor(renderer, 118, 196, 255, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    TTF_CloseFont(textFont);
    TTF_CloseFont(emojiFont);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    TTF_Quit();
    SDL_Quit();
    return 0;
}
