// Draws the stage with an SDL renderer: the root, then the overlay, every
// shown object in insertion order with its transform, tint and alpha.
// Shared by the window and the screenshots.
#pragma once

#include "platform/backends/picture_scale.h"
#include "platform/display.h"
#include "platform/stage.h"

#include <SDL_render.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform {

class SdlGraphics;

// The pixel format of pictures the renderer turns into textures fastest.
Uint32 fastestPictureFormat(SDL_Renderer* renderer);

class StageRenderer {
public:
    // The renderer and the graphics must outlive this object.
    StageRenderer(SDL_Renderer* renderer, SdlGraphics& graphics);
    ~StageRenderer();
    StageRenderer(const StageRenderer&) = delete;
    StageRenderer& operator=(const StageRenderer&) = delete;

    // Clears the target and draws the stage; view maps canvas units to the
    // target's pixels.
    void draw(const Stage& stage, const Affine& view);
    // Makes textures of the pictures decoded ahead, between frames, for up
    // to about budgetMs, so that the frame that first draws them only draws.
    void uploadReady(double budgetMs);
    // How far into a frame the uploads of pictures made ready ahead may go:
    // a frame that prepares the next screens stays as light as a steady one,
    // at the cost of taking more frames to do it.
    static constexpr double kUploadUntilMs = 4.0;

private:
    struct TextEntry {
        std::string text, font, align;
        int pixelSize = 0, wrapWidth = 0;
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        uint64_t lastUsed = 0;
    };

    // A shown picture, rectangle or text with where and how it is drawn.
    struct Drawn {
        const DisplayObject* object;
        Affine m;
        double alpha;
    };

    void collect(const DisplayObject& object, const Affine& parentTransform, double parentAlpha);
    void drawItem(const Drawn& item);
    bool coversOutput(const Drawn& item, bool opaque);
    size_t topmostCover();
    size_t lastVeil(size_t from);
    bool drawCachedBelow(size_t from, size_t veil);
    std::vector<double> signature(size_t from, size_t to);
    void drawImage(const Image& image, const Affine& m, double alpha);
    void drawRect(const Rect& rect, const Affine& m, double alpha);
    void drawText(const Text& text, const Affine& m, double alpha);
    void drawPlaceholder(const DisplayObject& object, const Affine& m, double alpha);
    void drawLine(const Affine& m, Point from, Point to, double thickness, SDL_Color color);

    // Queues a quad of the local box, the whole texture on it (or a plain
    // colour without one); quads of one texture in a row go to the renderer
    // in one call.
    // uv: the part of the texture on the box.
    void quad(SDL_Texture* texture, const Affine& m, const Bounds& box, SDL_Color color,
              const Bounds& uv = {0, 0, 1, 1});
    void quadPoints(SDL_Texture* texture, const Point (&corners)[4], SDL_Color color,
                    const Bounds& uv = {0, 0, 1, 1});
    void flush();

    struct ImageEntry {
        SDL_Texture* texture = nullptr;
        uint64_t lastUsed = 0;
        bool opaque = false;
        PixelSize size;      // of the texture
        PixelSize asked;     // the size the picture was kept at when it was made
        bool whole = false;  // the picture at its own size: none sharper
        // The largest it was drawn at in its first frames on screen, after
        // which it is kept at that size (settled).
        PixelSize drawnMost;
        uint64_t firstDrawn = 0;
        bool settled = false;
        bool copied = false;  // drawn without blending (opaque and not faded)
    };

    ImageEntry& imageEntry(const std::string& path);
    void fitToDrawnSize(const Image& image, const Affine& m, const Bounds& box);
    void blendOnlyWhereNeeded(ImageEntry& entry, SDL_Color color);
    void cutToOutput(const Affine& m, PixelSize texture, Bounds& box, Bounds& uv);
    void replaceImageTexture(const std::string& path, ImageEntry& entry);
    SDL_Texture* imageTexture(const std::string& path) { return imageEntry(path).texture; }
    ImageEntry makeImageTexture(const std::string& path);
    void dropReleasedImages();
    const TextEntry* textTexture(const Text& text, int pixelSize, int wrapWidth);
    void dropUnusedTexts();

    SDL_Renderer* renderer_;
    SdlGraphics& graphics_;
    bool software_ = false;  // SDL's own renderer, which blits every frame
    Affine view_;
    double rasterScale_ = 1;  // output pixels per canvas unit, for sharp text
    uint64_t frame_ = 0;

    std::unordered_map<std::string, ImageEntry> images_;
    uint64_t releasesSeen_ = 0;
    std::unordered_map<size_t, TextEntry> texts_;  // by a hash of the content

    std::vector<Drawn> drawList_;
    int outputWidth_ = 0, outputHeight_ = 0;
    // What lies beneath a veil (a translucent layer over the whole output),
    // drawn once while it stays as it is.
    SDL_Texture* cache_ = nullptr;
    std::vector<double> cacheSignature_, lastSignature_;
    bool cacheValid_ = false;

    SDL_Texture* batchTexture_ = nullptr;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace platform
