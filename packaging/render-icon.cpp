// Renders the game's SVG icon at one size into a PNG, with SDL_image's renderer as the game
// draws it, for the icon theme's fixed-size folders.
//
//     quillmere-render-icon IN.svg SIZE OUT.png
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <exception>
#include <string>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: quillmere-render-icon IN.svg SIZE OUT.png\n");
        return 2;
    }
    int size = 0;
    try {
        size = std::stoi(argv[2]);
    } catch (const std::exception&) {
        size = 0;
    }
    if (size <= 0 || size > 1024) {
        std::fprintf(stderr, "quillmere-render-icon: SIZE must be 1 to 1024\n");
        return 2;
    }
    SDL_RWops* rw = SDL_RWFromFile(argv[1], "rb");
    SDL_Surface* icon = rw ? IMG_LoadSizedSVG_RW(rw, size, size) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (!icon) {
        std::fprintf(stderr, "quillmere-render-icon: %s: %s\n", argv[1], SDL_GetError());
        return 1;
    }
    const int saved = IMG_SavePNG(icon, argv[3]);
    SDL_FreeSurface(icon);
    if (saved != 0) {
        std::fprintf(stderr, "quillmere-render-icon: %s: %s\n", argv[3], SDL_GetError());
        return 1;
    }
    return 0;
}
