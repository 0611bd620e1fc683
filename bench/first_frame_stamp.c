// Preloaded into the game by scripts/bench: stamps the monotonic clock at the first frame that
// reaches a screen (SDL_RenderPresent in a window, SDL_RenderFlush of the headless offscreen
// renderer) into $ZENTLE_STAMP_FILE, then ends the process at once, so a start-up can be timed
// from outside without changing the game.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

static void stamp(void) {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    const char* file = getenv("ZENTLE_STAMP_FILE");
    if (file && *file) {
        FILE* f = fopen(file, "w");
        if (f) {
            fprintf(f, "%lld\n", (long long)ts.tv_sec * 1000000000LL + ts.tv_nsec);
            fclose(f);
        }
    }
    _exit(0);
}

void SDL_RenderPresent(void* renderer) {
    stamp();
    void (*real)(void*) = (void (*)(void*))dlsym(RTLD_NEXT, "SDL_RenderPresent");
    if (real) real(renderer);
}

int SDL_RenderFlush(void* renderer) {
    stamp();
    int (*real)(void*) = (int (*)(void*))dlsym(RTLD_NEXT, "SDL_RenderFlush");
    return real ? real(renderer) : 0;
}
