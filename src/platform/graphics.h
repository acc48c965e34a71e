// What the scene graph needs from the image and font libraries: the pixel
// size of a picture, the size of a laid-out text, and drawing the stage.
#pragma once

#include "stage.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace platform {

struct Size {
    double width = 0, height = 0;
};

class Graphics {
public:
    virtual ~Graphics() = default;
    // Natural size of an image of the resource folder; nothing when it is
    // missing or cannot be decoded (the caller logs it once).
    virtual std::optional<Size> imageSize(const std::string& path) = 0;
    // What is wrong with a picture that exists but has no size; empty when
    // nothing more is known than that it cannot be decoded.
    virtual std::string imageProblem(const std::string& path) {
        (void)path;
        return "";
    }
    // A token that keeps the picture wanted while an image made at the given
    // size (in canvas units) shows it, or, without a size, while it is wanted
    // ahead for a screen to come; when the last token of a picture goes, the
    // picture may be let go of. Null when the graphics keep nothing.
    virtual std::shared_ptr<const void> hold(const std::string& path, std::optional<Size> made) {
        (void)path;
        (void)made;
        return nullptr;
    }
    // Size of a text laid out in the font (a name of the font table), one line
    // or wrapped in a box of boxWidth when boxWidth > 0.
    virtual Size measureText(const std::string& text, const std::string& font, double size,
                             double boxWidth, double boxHeight) = 0;
    // Renders the stage as it would be shown, to a PNG file of the canvas size.
    virtual bool screenshot(const Stage& stage, const std::filesystem::path& file) = 0;
};

// A stand-in that knows no pictures or fonts: every image is missing and a
// text measures half its size per character. For tests that need no pixels.
class NullGraphics : public Graphics {
public:
    std::optional<Size> imageSize(const std::string&) override { return std::nullopt; }
    std::string imageProblem(const std::string&) override { return "this run decodes no pictures"; }
    Size measureText(const std::string& text, const std::string&, double size, double boxWidth,
                     double boxHeight) override {
        if (boxWidth > 0) return {boxWidth, boxHeight > 0 ? boxHeight : size * 1.2};
        return {double(text.size()) * size * 0.5, size * 1.2};
    }
    bool screenshot(const Stage&, const std::filesystem::path&) override { return false; }
};

}  // namespace platform
