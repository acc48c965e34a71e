// Pictures and fonts through SDL_image and SDL_ttf. A picture's size is read
// from its header; its pixels are decoded once, when first drawn, and kept.
// Needs no video device: screenshots are drawn with a software renderer.
#pragma once

#include "platform/backends/fonts.h"
#include "platform/graphics.h"

#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>

struct SDL_Surface;

namespace platform {

class SoftwareCanvas;

class SdlGraphics : public Graphics {
public:
    explicit SdlGraphics(std::filesystem::path resources);
    ~SdlGraphics() override;
    SdlGraphics(const SdlGraphics&) = delete;
    SdlGraphics& operator=(const SdlGraphics&) = delete;

    std::optional<Size> imageSize(const std::string& path) override;
    std::string imageProblem(const std::string& path) override;
    Size measureText(const std::string& text, const std::string& font, double size, double boxWidth,
                     double boxHeight) override;
    // The root, then the overlay, on a canvas of 1136 by 768 saved as PNG.
    bool screenshot(const Stage& stage, const std::filesystem::path& file) override;

    // The decoded picture (a path of the resource folder); null when it is
    // missing or cannot be decoded. Owned by this object. A picture whose
    // header was good but whose pixels cannot be decoded is reported here,
    // once, naming the file.
    SDL_Surface* imageSurface(const std::string& path);
    Fonts& fonts() { return fonts_; }

private:
    std::filesystem::path resources_;
    Fonts fonts_;
    std::unordered_map<std::string, SDL_Surface*> images_;
    std::unordered_map<std::string, std::optional<Size>> sizes_;
    std::unordered_map<std::string, std::string> problems_;  // pictures that could not be decoded
    SDL_Surface* decode(const std::string& path);
    std::unique_ptr<SoftwareCanvas> canvas_;
};

// An offscreen picture of the canvas drawn with the software renderer, the
// same drawing as the window's. Keeps its textures between draws.
class SoftwareCanvas {
public:
    explicit SoftwareCanvas(SdlGraphics& graphics, int width = 1136, int height = 768);
    ~SoftwareCanvas();
    SoftwareCanvas(const SoftwareCanvas&) = delete;
    SoftwareCanvas& operator=(const SoftwareCanvas&) = delete;

    // False when the canvas could not be made (it then draws nothing).
    bool ok() const;
    void draw(const Stage& stage);
    bool save(const std::filesystem::path& file) const;

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

}  // namespace platform
