// Draws SVG pictures as the game does (SDL_image's renderer, at the size shown) into one PNG,
// in a grid on parchment, to look at a family of pictures at once.
//
//     quillmere-art-sheet OUT.png SIZE COLUMNS FILE.svg...
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    // The program name, three settings and at least one picture make five arguments. Bad arguments
    // return 2; a drawing or saving failure returns 1.
    if (argc < 5) {
        std::fprintf(stderr, "usage: quillmere-art-sheet OUT.png SIZE COLUMNS FILE.svg...\n");
        return 2;
    }
    const int size = std::atoi(argv[2]);
    const int columns = std::atoi(argv[3]);
    // Text that is no number comes out of atoi as 0, so it is refused here too.
    if (size <= 0 || size > 2048 || columns <= 0) {
        std::fprintf(stderr, "quillmere-art-sheet: SIZE and COLUMNS must be positive\n");
        return 2;
    }
    std::vector<std::string> files(argv + 4, argv + argc);
    const int count = static_cast<int>(files.size());
    // Rounds up, so a part-filled last row still gets room: 7 files in 3 columns give (7 + 2) / 3
    // = 3 rows.
    const int rows = (count + columns - 1) / columns;
    const int gap = size / 8 + 4;
    SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(
        0, columns * (size + gap) + gap, rows * (size + gap) + gap, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!sheet) return 1;
    SDL_FillRect(sheet, nullptr, SDL_MapRGB(sheet->format, 0xF3, 0xE3, 0xC3));
    int failed = 0;
    for (int i = 0; i < count; ++i) {
        SDL_RWops* rw = SDL_RWFromFile(files[static_cast<std::size_t>(i)].c_str(), "rb");
        SDL_Surface* picture = rw ? IMG_LoadSizedSVG_RW(rw, size, size) : nullptr;
        // The SVG loader leaves the stream open, so it is closed here whether or not the drawing
        // worked.
        if (rw) SDL_RWclose(rw);
        // A picture that fails leaves its cell as bare parchment. The others keep their places,
        // and the exit code still tells of it.
        if (!picture) {
            std::fprintf(stderr, "cannot draw %s: %s\n", files[static_cast<std::size_t>(i)].c_str(),
                         IMG_GetError());
            ++failed;
            continue;
        }
        SDL_Rect at{gap + (i % columns) * (size + gap), gap + (i / columns) * (size + gap),
                    picture->w, picture->h};
        // Blending lets the parchment show through the transparent parts.
        SDL_SetSurfaceBlendMode(picture, SDL_BLENDMODE_BLEND);
        SDL_BlitSurface(picture, nullptr, sheet, &at);
        SDL_FreeSurface(picture);
    }
    const int saved = IMG_SavePNG(sheet, argv[1]);
    SDL_FreeSurface(sheet);
    return saved == 0 && failed == 0 ? 0 : 1;
}
