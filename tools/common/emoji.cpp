/*
 * Turns UTF-8 text into a cairo surface. SDL_ttf renders it from the colour font, SDL converts the
 * result to one known 32-bit format, and the pixels are then premultiplied and copied row by row.
 * The constructor starts SDL_ttf and opens the font, which render() borrows until the destructor
 * closes it. A failed start, font or rendering ends the process with status 1.
 */
#include "emoji.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace gen {

namespace {
const char* kEmojiFontPath = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
}

EmojiFont::EmojiFont() {
    if (TTF_Init() != 0) {
        std::fprintf(stderr, "TTF_Init: %s\n", TTF_GetError());
        std::exit(1);
    }
    // The colour bitmaps of this font exist at size 109 only.
    font_ = TTF_OpenFont(kEmojiFontPath, 109);
    if (!font_) {
        std::fprintf(stderr, "cannot open %s: %s\n", kEmojiFontPath, TTF_GetError());
        std::exit(1);
    }
}

EmojiFont::~EmojiFont() {
    // The font must be closed while SDL_ttf is still running.
    TTF_CloseFont(static_cast<TTF_Font*>(font_));
    TTF_Quit();
}

cairo_surface_t* EmojiFont::render(const std::string& utf8) const {
    SDL_Color white{255, 255, 255, 255};
    SDL_Surface* glyph = TTF_RenderUTF8_Blended(static_cast<TTF_Font*>(font_), utf8.c_str(), white);
    if (!glyph) {
        std::fprintf(stderr, "cannot render emoji '%s': %s\n", utf8.c_str(), TTF_GetError());
        std::exit(1);
    }
    // ARGB8888 and cairo's ARGB32 both keep alpha in the top byte of a native 32-bit word, so the
    // shifts below hold on either byte order.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(glyph, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(glyph);
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, argb->w, argb->h);
    cairo_surface_flush(out);
    unsigned char* dst = cairo_image_surface_get_data(out);
    int stride = cairo_image_surface_get_stride(out);
    for (int y = 0; y < argb->h; ++y) {
        // Source and target rows may be padded differently, so each side steps by its own row
        // length.
        auto* srcRow = static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch;
        auto* dstRow = reinterpret_cast<uint32_t*>(dst + y * stride);
        for (int x = 0; x < argb->w; ++x) {
            uint32_t p;
            std::memcpy(&p, srcRow + 4 * x, 4);
            // cairo wants premultiplied alpha.
            uint32_t a = p >> 24, r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
            // A channel of 200 at alpha 128 becomes 100; no channel can end above its alpha.
            r = r * a / 255; g = g * a / 255; b = b * a / 255;
            dstRow[x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
    // Tells cairo that the pixels were changed behind its back.
    cairo_surface_mark_dirty(out);
    SDL_FreeSurface(argb);
    return out;
}

}  // namespace gen
