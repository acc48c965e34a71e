/*
 * Carries pictures between image files and a Pixels buffer through SDL surfaces in RGBA32, whose
 * bytes lie in the order R, G, B, A on either endianness; a failure comes back as an empty
 * optional or false.
 */
#include "platform/backends/pixels.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

namespace platform {

static_assert(sizeof(Rgba) == 4, "rows are copied as bytes");

std::optional<Pixels> readPng(const std::filesystem::path& file) {
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    if (!loaded) return std::nullopt;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    // The conversion made a copy, so the original goes before the check, whichever way that turns
    // out.
    SDL_FreeSurface(loaded);
    if (!rgba) return std::nullopt;
    Pixels out(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    // Row by row, since a surface's pitch may be more than width * 4.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(&out.at(0, y), static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * size_t(rgba->pitch),
                    size_t(rgba->w) * sizeof(Rgba));
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return out;
}

bool writePng(const std::filesystem::path& file, const Pixels& pixels) {
    if (pixels.width <= 0 || pixels.height <= 0) return false;
    // SDL only reads the buffer here, though the call takes it as writable.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<Rgba*>(pixels.data.data()), pixels.width, pixels.height, 32, pixels.width * 4,
        SDL_PIXELFORMAT_RGBA32);
    if (!surface) return false;
    bool ok = IMG_SavePNG(surface, file.string().c_str()) == 0;
    // Frees the surface alone: its pixels are lent from the caller's buffer.
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace platform
