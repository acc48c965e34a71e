// Renders colour emoji (the product pictures) into cairo surfaces.
#pragma once

#include <cairo.h>

#include <string>

namespace gen {

// Opens the colour emoji font once per generator run.
class EmojiFont {
public:
    EmojiFont();
    ~EmojiFont();
    EmojiFont(const EmojiFont&) = delete;
    EmojiFont& operator=(const EmojiFont&) = delete;

    // The UTF-8 emoji as an ARGB surface (about 136 pixels square); the
    // caller destroys it. Exits with a message when the glyph is missing.
    cairo_surface_t* render(const std::string& utf8) const;

private:
    void* font_ = nullptr;
};

}  // namespace gen
