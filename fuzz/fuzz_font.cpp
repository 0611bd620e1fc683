// Fonts: any bytes opened as a font the way the game opens its font file (SDL_ttf), then a label
// drawn with it the way text is drawn. It must open and draw, or refuse, never crash. The game's
// own font cache keeps every opened font for the process, so the bytes go straight to the library.
#include <SDL.h>
#include <SDL_ttf.h>

#include "fuzz/fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = TTF_Init() == 0;
    if (!ready) abort();
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (!rw) return 0;
    TTF_Font* font = TTF_OpenFontRW(rw, 1, 24);
    if (!font) return 0;
    TTF_SetFontWrappedAlign(font, TTF_WRAPPED_ALIGN_CENTER);
    SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(font, "Tidy up! 123 \xC3\xA9\nWell done", SDL_Color{255, 255, 255, 255}, 200);
    if (s) {
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
        if (rgba) SDL_FreeSurface(rgba);
        SDL_FreeSurface(s);
    }
    TTF_CloseFont(font);
    return 0;
}
