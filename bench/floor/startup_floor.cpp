// The floors under bench/startup's figures, linked to SDL2 alone: what any program of ours pays
// before the game does anything.
//
//   startup_floor              starts, answers the first line "ok" (as the driver answers
//                              "frames 1"), then answers every line until "quit"
//   startup_floor window gpu|software
//                              the same after opening a window and a renderer and presenting one
//                              empty frame
#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

bool ReadLine(std::string& line) {
    line.clear();
    for (int c; (c = std::getchar()) != EOF;) {
        if (c == '\n') return true;
        line += char(c);
    }
    return !line.empty();
}

void Answer() {
    std::fputs("ok\n", stdout);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    std::string line;
    if (!ReadLine(line)) return 1;
    const bool window = argc > 2 && std::strcmp(argv[1], "window") == 0;
    SDL_Window* w = nullptr;
    SDL_Renderer* r = nullptr;
    if (window) {
        const bool software = std::strcmp(argv[2], "software") == 0;
        if (software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
        w = SDL_CreateWindow("startup floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        const Uint32 flags =
            software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC;
        r = w != nullptr ? SDL_CreateRenderer(w, -1, flags) : nullptr;
        if (r == nullptr) return 1;
        SDL_RenderClear(r);
        SDL_RenderPresent(r);
    } else if (SDL_Init(0) != 0) {
        return 1;
    }
    Answer();
    while (ReadLine(line) && line != "quit") Answer();
    if (r) SDL_DestroyRenderer(r);
    if (w) SDL_DestroyWindow(w);
    SDL_Quit();
    return 0;
}
