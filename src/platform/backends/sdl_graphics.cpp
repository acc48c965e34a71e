#include "platform/backends/sdl_graphics.h"

#include "platform/runtime.h"
#include "platform/backends/stage_renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <iostream>

namespace platform {

SdlGraphics::SdlGraphics(std::filesystem::path resources)
    : resources_(std::move(resources)), fonts_(resources_) {
    // Decoders that fail to start only make their pictures missing.
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
}

SdlGraphics::~SdlGraphics() {
    canvas_.reset();
    for (auto& [path, surface] : images_)
        if (surface) SDL_FreeSurface(surface);
}

SDL_Surface* SdlGraphics::imageSurface(const std::string& path) {
    auto found = images_.find(path);
    if (found != images_.end()) return found->second;
    SDL_Surface* converted = nullptr;
    if (SDL_Surface* loaded = IMG_Load((resources_ / path).string().c_str())) {
        // One pixel format for every picture keeps texture uploads and
        // software blits on their fast paths.
        converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(loaded);
    }
    images_.emplace(path, converted);
    return converted;
}

std::optional<Size> SdlGraphics::imageSize(const std::string& path) {
    SDL_Surface* surface = imageSurface(path);
    if (!surface) return std::nullopt;
    return Size{double(surface->w), double(surface->h)};
}

Size SdlGraphics::measureText(const std::string& text, const std::string& font, double size, double boxWidth,
                              double boxHeight) {
    return fonts_.measure(text, font, size, boxWidth, boxHeight);
}

bool SdlGraphics::screenshot(const Stage& stage, const std::filesystem::path& file) {
    if (!canvas_) canvas_ = std::make_unique<SoftwareCanvas>(*this);
    if (!canvas_->ok()) return false;
    canvas_->draw(stage);
    return canvas_->save(file);
}

// --- SoftwareCanvas ----------------------------------------------------------

struct SoftwareCanvas::Parts {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<StageRenderer> stageRenderer;
    Affine view;

    ~Parts() {
        stageRenderer.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }
};

SoftwareCanvas::SoftwareCanvas(SdlGraphics& graphics, int width, int height) : parts_(std::make_unique<Parts>()) {
    parts_->surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    parts_->renderer = parts_->surface ? SDL_CreateSoftwareRenderer(parts_->surface) : nullptr;
    if (!parts_->renderer) {
        std::cerr << "cannot make an offscreen canvas: " << SDL_GetError() << "\n";
        return;
    }
    parts_->stageRenderer = std::make_unique<StageRenderer>(parts_->renderer, graphics);
    parts_->view = Affine::scale(width / kCanvasWidth, height / kCanvasHeight);
}

SoftwareCanvas::~SoftwareCanvas() = default;

bool SoftwareCanvas::ok() const { return parts_->stageRenderer != nullptr; }

void SoftwareCanvas::draw(const Stage& stage) {
    if (!ok()) return;
    parts_->stageRenderer->draw(stage, parts_->view);
    SDL_RenderFlush(parts_->renderer);
}

bool SoftwareCanvas::save(const std::filesystem::path& file) const {
    if (!ok()) return false;
    if (IMG_SavePNG(parts_->surface, file.string().c_str()) != 0) {
        std::cerr << "cannot save the picture " << file.string() << ": " << IMG_GetError() << "\n";
        return false;
    }
    return true;
}

}  // namespace platform
