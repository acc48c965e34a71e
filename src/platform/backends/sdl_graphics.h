// Pictures and fonts through SDL_image and SDL_ttf. A picture's size is read
// from its header. Its pixels are decoded for the renderer, which keeps only
// the texture it makes of them; with decoding ahead, on worker threads as
// soon as an image of it is made, so that they are ready by the first frame
// that draws it. A picture no image holds any more is let go of.
// Needs no video device: screenshots are drawn with a software renderer.
#pragma once

#include "platform/backends/fonts.h"
#include "platform/backends/picture_store.h"
#include "platform/graphics.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>

namespace platform {

class SoftwareCanvas;

class SdlGraphics : public Graphics {
public:
    // decodeAhead: pictures are decoded on worker threads as soon as they
    // are held (for a window; headless runs decode only what they draw).
    explicit SdlGraphics(std::filesystem::path resources, bool decodeAhead = false);
    ~SdlGraphics() override;
    SdlGraphics(const SdlGraphics&) = delete;
    SdlGraphics& operator=(const SdlGraphics&) = delete;

    std::optional<Size> imageSize(const std::string& path) override;
    std::string imageProblem(const std::string& path) override;
    std::shared_ptr<const void> hold(const std::string& path) override;
    Size measureText(const std::string& text, const std::string& font, double size, double boxWidth,
                     double boxHeight) override;
    // The root, then the overlay, on a canvas of 1136 by 768 saved as PNG.
    bool screenshot(const Stage& stage, const std::filesystem::path& file) override;

    // The decoded picture (a path of the resource folder), handed over; null
    // when it is missing or cannot be decoded. A picture whose header was good
    // but whose pixels cannot be decoded is reported here, once, naming the
    // file.
    DecodedPicture takePicture(const std::string& path);
    // Whether an image still holds the picture.
    bool isHeld(const std::string& path) const;
    // Counts the pictures let go of, so a renderer sees when to look.
    uint64_t releases() const;
    // The held pictures decoded ahead and not taken yet.
    std::vector<std::string> readyPictures() const { return store_.ready(); }
    Fonts& fonts() { return fonts_; }

private:
    struct Holds;

    std::filesystem::path resources_;
    Fonts fonts_;
    PictureStore store_;
    bool decodeAhead_;
    std::shared_ptr<Holds> holds_;
    std::unordered_map<std::string, std::optional<Size>> sizes_;
    std::unordered_map<std::string, std::string> problems_;  // pictures that could not be decoded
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
    // Makes textures of the pictures decoded ahead, for up to about budgetMs.
    void uploadReady(double budgetMs);
    bool save(const std::filesystem::path& file) const;

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

}  // namespace platform
