// The font table and text layout: font names to font files, one-line and
// word-wrapped measuring, and rasterising laid-out text.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct SDL_Surface;
struct _TTF_Font;

namespace platform {

struct Size;

class Fonts {
public:
    explicit Fonts(std::filesystem::path resources);
    ~Fonts();
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

    // Size in canvas units of the text at size (one line, or wrapped into
    // boxWidth when it is > 0; a boxHeight > 0 fixes the height).
    Size measure(const std::string& text, const std::string& font, double size, double boxWidth,
                 double boxHeight);

    // The text in white on transparent, pixelSize pixels high, wrapped into
    // wrapWidth pixels when > 0 (the picture is then that wide and the lines
    // are aligned in it: "left", "center" or "right"). Null when no font could
    // be found or the text is empty. The caller frees the surface.
    SDL_Surface* render(const std::string& text, const std::string& font, int pixelSize, int wrapWidth,
                        const std::string& align);

private:
    struct Face;
    Face* face(const std::string& name);
    _TTF_Font* font(const std::string& name, int pixelSize);
    std::vector<std::string> layout(_TTF_Font* font, const std::string& text, int wrapWidth) const;

    std::filesystem::path resources_;
    std::map<std::string, std::unique_ptr<Face>> faces_;
};

}  // namespace platform
