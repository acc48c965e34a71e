// The floor for the game's cold start and memory: a program that does nothing
// but open the game's window (1136 by 768, resizable, the same renderer),
// clear it and present one frame (or N, with --frames N, at 60 a second). It
// reports the time the same way `playshop --report-startup` does, and with
// --frames its peak resident memory on standard output ("empty peak_rss MIB").

#include "memory.h"
#include "platform/backends/process_clock.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace {

void report() {
    auto sinceStart = platform::msSinceProcessStart();
    std::fprintf(stderr, "empty_window: startup %.1f ms from the process start to %s (%.1f ms after loading)\n",
                 sinceStart ? *sinceStart : -1.0, "the first presented frame", platform::msSinceProgramLoaded());
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 0;
    if (argc == 3 && std::strcmp(argv[1], "--frames") == 0) frames = std::atoi(argv[2]);
    platform::traceStartup("main");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "cannot start the video: %s\n", SDL_GetError());
        return 1;
    }
    platform::traceStartup("video started");
    SDL_Window* window = SDL_CreateWindow("Playshop", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1136, 768,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* renderer = nullptr;
    if (window) {
        platform::traceStartup("window made");
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer) {
        std::fprintf(stderr, "cannot open the window: %s\n", SDL_GetError());
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
        return 1;
    }
    // One round of events, as the game's loop has before its first frame.
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    platform::traceStartup("renderer made, frame drawn");
    SDL_RenderPresent(renderer);
    platform::traceStartup("frame presented");
    report();
    for (int i = 1; i < frames; ++i) {
        while (SDL_PollEvent(&event)) {
        }
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
        SDL_Delay(16);
    }
    if (frames > 0) std::printf("empty peak_rss %.1f\n", bench::peakResidentMiB());
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
