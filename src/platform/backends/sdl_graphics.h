// Pictures and fonts through SDL_image and SDL_ttf. A picture's size is read
// from its header. Its pixels are decoded for the renderer, which keeps only
// the texture it makes of them; with decoding ahead, on worker threads as
// soon as an image of it is made, so that they are ready by the first frame
// that draws it. A picture no image holds any more is let go of.
//
// A picture is kept at the size its largest image is made at on the output
// (see keptPictureSize), not at the size of its file, and at the size it is
// drawn at once that has shown to be smaller (an image made at the file's
// size and scaled down). When a later image is made larger, the output's
// density grows (the window got larger), or an image is drawn larger than
// the picture is kept, the picture is decoded again, larger: at once where
// nothing decodes ahead; otherwise on a worker, the smaller one drawn
// meanwhile, so that no frame waits for it.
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
    // A picture held without a size is kept at the size of the largest image
    // made of it so far in this run, or whole when none was made yet.
    std::shared_ptr<const void> hold(const std::string& path, std::optional<Size> made) override;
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
    // The output's pixels per canvas unit (1 until told): pictures are kept
    // at their images' size on it.
    void setPixelDensity(double density);
    // The size the picture is to be kept at now: that of its file for a
    // picture no image holds.
    PixelSize keptSize(const std::string& path);
    // The picture's own size; nothing when it has none.
    std::optional<PixelSize> fullSize(const std::string& path);
    // An image of the picture is drawn larger than it is kept: from now on
    // it is kept whole.
    void keepWhole(const std::string& path);
    // The picture's images were drawn no larger than drawn (output pixels)
    // for a while: it is kept at that size where that saves enough, also
    // for images made of it later, no larger. A later image made larger asks
    // for it larger again.
    void keepDrawnSize(const std::string& path, PixelSize drawn);
    // Whether the picture, asked for again at another size, is ready to be
    // taken (at once where nothing decodes ahead).
    bool pictureReady(const std::string& path) const;
    // Counts the pictures let go of, so a renderer sees when to look.
    uint64_t releases() const;
    // The held pictures decoded ahead and not taken yet.
    std::vector<std::string> readyPictures() const { return store_.ready(); }
    Fonts& fonts() { return fonts_; }
    // The pixel format pictures are decoded into from now on: the one the
    // window's renderer takes fastest. Until told: ARGB, or OpenGL's for
    // graphics that decode ahead for a window (its first pictures are decoded
    // while its renderer is being made).
    void setPictureFormat(Uint32 format) { store_.setFormat(format); }

private:
    struct Holds;

    void keepAtLeast(const std::string& path, PixelSize size);

    std::filesystem::path resources_;
    Fonts fonts_;
    PictureStore store_;
    bool decodeAhead_;
    double density_ = 1;
    std::shared_ptr<Holds> holds_;
    std::unordered_map<std::string, std::optional<Size>> sizes_;
    std::unordered_map<std::string, Size> largestMade_;  // of every picture an image was made of
    // The size each picture was kept at once drawn, for images made again
    // no larger on the same output.
    struct Settled {
        Size made;
        PixelSize kept;
        double density = 1;
    };
    std::unordered_map<std::string, Settled> settled_;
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
