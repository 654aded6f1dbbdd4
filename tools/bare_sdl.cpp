// The smallest SDL2 program that does what the game must do before its first frame: open the
// same window with the same renderer, load the same two fonts, draw one emoji and one label and
// present them. The game's start-up, memory and frame costs are measured against it.
//
//   bare_sdl [--emoji-font FILE] [--text-font FILE] [--loop S | --wait S] [--software]
//
// Without --loop or --wait it exits after the first frame. --software draws with SDL's software
// renderer on the window's own framebuffer, as the game does where there is no GPU. --loop S then clears and presents at
// 60 frames a second for S seconds (what any moving screen costs at the least); --wait S waits for
// events for S seconds (what a still screen costs at the least).
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

SDL_Texture* Render(SDL_Renderer* r, TTF_Font* font, const char* utf8, SDL_Color c, int& w, int& h) {
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, utf8, c);
    if (!s) return nullptr;
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
    w = s->w;
    h = s->h;
    SDL_FreeSurface(s);
    return t;
}

}  // namespace

int main(int argc, char** argv) {
    const char* emoji = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
    const char* text = "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf";
    double loop = 0, wait = 0;
    bool software = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--software")) {
            software = true;
            continue;
        }
        if (i + 1 >= argc) break;
        if (!std::strcmp(argv[i], "--emoji-font")) emoji = argv[i + 1];
        else if (!std::strcmp(argv[i], "--text-font")) text = argv[i + 1];
        else if (!std::strcmp(argv[i], "--loop")) loop = std::atof(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--wait")) wait = std::atof(argv[i + 1]);
        ++i;
    }
    if (software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0 || TTF_Init() != 0) {
        std::fprintf(stderr, "bare_sdl: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("Face Puzzle", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN);
    const Uint32 flags = software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC;
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, flags) : nullptr;
    TTF_Font* emojiFont = TTF_OpenFont(emoji, 109);
    TTF_Font* textFont = TTF_OpenFont(text, 48);
    if (!renderer || !emojiFont || !textFont) {
        std::fprintf(stderr, "bare_sdl: %s\n", SDL_GetError());
        return 1;
    }
    int ew = 0, eh = 0, lw = 0, lh = 0;
    SDL_Texture* face = Render(renderer, emojiFont, "\xF0\x9F\x99\x82", SDL_Color{255, 255, 255, 255}, ew, eh);
    SDL_Texture* label = Render(renderer, textFont, "LEVEL 1", SDL_Color{40, 50, 90, 255}, lw, lh);
    if (!face || !label) {
        std::fprintf(stderr, "bare_sdl: %s\n", TTF_GetError());
        return 1;
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    SDL_SetRenderDrawColor(renderer, 118, 196, 255, 255);
    SDL_RenderClear(renderer);
    const SDL_Rect faceAt{(540 - ew) / 2, 400, ew, eh}, labelAt{(540 - lw) / 2, 40, lw, lh};
    SDL_RenderCopy(renderer, face, nullptr, &faceAt);
    SDL_RenderCopy(renderer, label, nullptr, &labelAt);
    SDL_RenderPresent(renderer);

    const Uint64 freq = SDL_GetPerformanceFrequency(), start = SDL_GetPerformanceCounter();
    auto elapsed = [&] { return static_cast<double>(SDL_GetPerformanceCounter() - start) / static_cast<double>(freq); };
    Uint64 deadline = start;
    while (loop > 0 && elapsed() < loop) {
        while (SDL_PollEvent(&e)) {
        }
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
        // Paced as the game paces itself when vsync does not wait.
        deadline += freq / 60;
        const Uint64 now = SDL_GetPerformanceCounter();
        if (now < deadline) SDL_Delay(static_cast<Uint32>((deadline - now) * 1000 / freq));
        else if (now - deadline > freq / 60) deadline = now;
    }
    while (wait > 0 && elapsed() < wait) SDL_WaitEventTimeout(&e, static_cast<int>((wait - elapsed()) * 1000) + 1);

    SDL_DestroyTexture(label);
    SDL_DestroyTexture(face);
    TTF_CloseFont(textFont);
    TTF_CloseFont(emojiFont);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    TTF_Quit();
    SDL_Quit();
    return 0;
}
