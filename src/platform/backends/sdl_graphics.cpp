#include "platform/backends/sdl_graphics.h"

#include "platform/runtime.h"
#include "platform/backends/stage_renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <thread>
#include <fstream>
#include <iostream>

namespace platform {

namespace {

// Workers that decode ahead: enough for a screen's few large pictures, and
// some cores left to the renderer and the rest of the machine.
int aheadWorkers() { return int(std::clamp(std::thread::hardware_concurrency(), 2u, 5u)) - 1; }

}  // namespace

// The pictures images hold, shared with the holds' tokens, which may outlive
// the graphics (the stage goes after them).
struct SdlGraphics::Holds {
    struct Held {
        std::weak_ptr<const void> token;
        Size made;       // the largest image made of it, in canvas units
        PixelSize kept;  // the size it is asked for at
    };
    SdlGraphics* graphics = nullptr;  // null once gone
    std::unordered_map<std::string, Held> live;
    uint64_t releases = 0;

    // The entry goes even once the graphics are gone: its weak pointer keeps
    // the token's control block, and with it the deleter holding these holds.
    void release(const std::string& path) {
        live.erase(path);
        if (!graphics) return;
        ++releases;
        graphics->store_.drop(path);
    }
};

SdlGraphics::SdlGraphics(std::filesystem::path resources, bool decodeAhead)
    : resources_(std::move(resources)),
      fonts_(resources_),
      store_(resources_, decodeAhead ? aheadWorkers() : 0),
      decodeAhead_(decodeAhead),
      holds_(std::make_shared<Holds>()) {
    holds_->graphics = this;
    if (decodeAhead) store_.setFormat(kOpenGlPictureFormat);
    // Decoders that fail to start only make their pictures missing.
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
}

SdlGraphics::~SdlGraphics() {
    canvas_.reset();
    holds_->graphics = nullptr;
}

namespace {

Size larger(Size a, Size b) { return {std::max(a.width, b.width), std::max(a.height, b.height)}; }

}  // namespace

std::shared_ptr<const void> SdlGraphics::hold(const std::string& path, std::optional<Size> made) {
    auto& held = holds_->live[path];
    if (made) {
        Size& largest = largestMade_[path];
        largest = larger(largest, *made);
        held.made = larger(held.made, *made);
    } else if (auto known = largestMade_.find(path); known != largestMade_.end()) {
        held.made = larger(held.made, known->second);
    }
    std::shared_ptr<const void> token = held.token.lock();
    if (!token) {
        struct Token {};
        token = std::shared_ptr<const void>(new Token, [holds = holds_, path](const Token* t) {
            delete t;
            holds->release(path);
        });
        held.token = token;
    }
    if (auto full = fullSize(path)) {
        bool sized = held.made.width > 0 || held.made.height > 0;
        auto settled = settled_.find(path);
        if (settled != settled_.end() && settled->second.density == density_ &&
            settled->second.made.width >= held.made.width && settled->second.made.height >= held.made.height)
            keepAtLeast(path, settled->second.kept);  // as it was drawn the last time
        else
            keepAtLeast(path, sized ? keptPictureSize(*full, held.made.width, held.made.height, density_) : *full);
    }
    return token;
}

bool SdlGraphics::isHeld(const std::string& path) const { return holds_->live.count(path) != 0; }

// Asks for the picture at size when it is kept smaller on either side.
void SdlGraphics::keepAtLeast(const std::string& path, PixelSize size) {
    auto found = holds_->live.find(path);
    if (found == holds_->live.end()) return;
    PixelSize& kept = found->second.kept;
    if (kept.covers(size)) return;
    kept = {std::max(kept.width, size.width), std::max(kept.height, size.height)};
    if (decodeAhead_) store_.prefetch(path, kept);
}

void SdlGraphics::setPixelDensity(double density) {
    if (!(density > 0) || density == density_) return;
    density_ = density;
    for (auto& [path, held] : holds_->live)
        if (auto full = fullSize(path))
            keepAtLeast(path, keptPictureSize(*full, held.made.width, held.made.height, density_));
}

PixelSize SdlGraphics::keptSize(const std::string& path) {
    auto found = holds_->live.find(path);
    if (found != holds_->live.end()) return found->second.kept;
    return fullSize(path).value_or(PixelSize{});
}

std::optional<PixelSize> SdlGraphics::fullSize(const std::string& path) {
    auto size = imageSize(path);
    if (!size) return std::nullopt;
    return PixelSize{int(size->width), int(size->height)};
}

void SdlGraphics::keepWhole(const std::string& path) {
    settled_.erase(path);
    if (auto full = fullSize(path)) keepAtLeast(path, *full);
}

void SdlGraphics::keepDrawnSize(const std::string& path, PixelSize drawn) {
    auto found = holds_->live.find(path);
    if (found == holds_->live.end() || found->second.kept == PixelSize{}) return;
    PixelSize& kept = found->second.kept;
    PixelSize smaller = keptPictureSize(kept, drawn.width, drawn.height, 1);
    if (smaller == kept) return;
    kept = smaller;
    settled_[path] = {found->second.made, kept, density_};
    if (decodeAhead_) store_.prefetch(path, kept);
}

bool SdlGraphics::pictureReady(const std::string& path) const { return !decodeAhead_ || store_.isReady(path); }

uint64_t SdlGraphics::releases() const { return holds_->releases; }


// The picture's pixels, handed over. One that exists but cannot be decoded
// is reported once, naming the file.
DecodedPicture SdlGraphics::takePicture(const std::string& path) {
    DecodedPicture picture = store_.take(path, keptSize(path));
    if (!picture.surface && !problems_.count(path) && std::filesystem::is_regular_file(resources_ / path)) {
        problems_[path] = picture.problem.empty() ? "the decoder gave no reason" : picture.problem;
        std::cerr << "image " << path << " cannot be decoded: " << problems_[path] << " (shown as a placeholder)\n";
    }
    return picture;
}

std::string SdlGraphics::imageProblem(const std::string& path) {
    auto found = problems_.find(path);
    return found == problems_.end() ? "" : found->second;
}

namespace {

// The size a PNG file declares in its header, without decoding it.
std::optional<Size> pngHeaderSize(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char h[24];
    if (!in.read(reinterpret_cast<char*>(h), sizeof h)) return std::nullopt;
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (std::memcmp(h, signature, 8) != 0 || std::memcmp(h + 12, "IHDR", 4) != 0) return std::nullopt;
    auto be32 = [&](int at) {
        return uint32_t(h[at]) << 24 | uint32_t(h[at + 1]) << 16 | uint32_t(h[at + 2]) << 8 | uint32_t(h[at + 3]);
    };
    uint32_t w = be32(16), hgt = be32(20);
    if (w == 0 || hgt == 0 || w > 1u << 16 || hgt > 1u << 16) return std::nullopt;
    return Size{double(w), double(hgt)};
}

}  // namespace

// Sizes come from the header where the file is a PNG, so building a screen
// decodes nothing; the pixels are decoded when the picture is first drawn.
std::optional<Size> SdlGraphics::imageSize(const std::string& path) {
    auto known = sizes_.find(path);
    if (known != sizes_.end()) return known->second;
    std::optional<Size> size = pngHeaderSize(resources_ / path);
    // Not a PNG, or a PNG without a good header: the decoder says. What it
    // says is reported by whoever asked for the size.
    if (!size) {
        DecodedPicture picture = decodePicture(resources_ / path);
        if (picture.surface)
            size = Size{double(picture.surface->w), double(picture.surface->h)};
        else
            problems_[path] = picture.problem.empty() ? "the decoder gave no reason" : picture.problem;
    }
    sizes_.emplace(path, size);
    return size;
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

void SoftwareCanvas::uploadReady(double budgetMs) {
    if (ok()) parts_->stageRenderer->uploadReady(budgetMs);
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
