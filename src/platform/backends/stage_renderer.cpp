#include "platform/backends/stage_renderer.h"

#include "platform/backends/sdl_graphics.h"

#include <SDL_timer.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

namespace platform {

namespace {

// Drops text textures not drawn for this many frames.
constexpr uint64_t kTextKeepFrames = 120;

// How much larger than its texture a picture may be drawn before a sharper
// one is asked for: rounding, not enlargement.
constexpr double kDrawnLargerBy = 1.02;

// A picture drawn smaller than it is kept for this many frames from its
// first (long enough for an image to grow into place) is kept at the size
// it was drawn at.
constexpr uint64_t kSettleFrames = 60;

// Textures of pictures of at most this many pixels stay this many frames
// after the last image of their picture went.
constexpr double kSmallPicturePixels = 256 * 256;
constexpr uint64_t kSmallPictureKeepFrames = 600;

constexpr SDL_Color kPlaceholderFill{255, 0, 255, 70};
constexpr SDL_Color kPlaceholderInk{255, 0, 255, 255};
constexpr double kPlaceholderLine = 3;

// Whether a quad's first edge, along the texture's width, runs upright on
// the target: the texture's axes then lie across the target's.
bool swapsAxes(const SDL_Vertex& topLeft, const SDL_Vertex& topRight) {
    return topLeft.position.x == topRight.position.x && topLeft.position.y != topRight.position.y;
}

Uint8 channel(double v) { return Uint8(std::lround(std::clamp(v, 0.0, 1.0) * 255)); }

SDL_Color modulate(const Color& c, double alpha) {
    return {channel(c.r), channel(c.g), channel(c.b), channel(c.a * alpha)};
}

size_t hashCombine(size_t seed, size_t value) { return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2)); }

size_t textKey(const Text& text, int pixelSize, int wrapWidth) {
    size_t h = std::hash<std::string>{}(text.text);
    h = hashCombine(h, std::hash<std::string>{}(text.font));
    h = hashCombine(h, std::hash<std::string>{}(text.align));
    h = hashCombine(h, size_t(pixelSize));
    return hashCombine(h, size_t(wrapWidth));
}

}  // namespace

Uint32 fastestPictureFormat(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name) return kSoftwarePictureFormat;
    std::string name = info.name;
    return name == "opengl" || name == "opengles2" ? kOpenGlPictureFormat : kSoftwarePictureFormat;
}

StageRenderer::StageRenderer(SDL_Renderer* renderer, SdlGraphics& graphics)
    : renderer_(renderer), graphics_(graphics) {
    SDL_RendererInfo info{};
    software_ = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

StageRenderer::~StageRenderer() {
    if (cache_) SDL_DestroyTexture(cache_);
    for (auto& [path, entry] : images_)
        if (entry.texture) SDL_DestroyTexture(entry.texture);
    for (auto& [key, entry] : texts_)
        if (entry.texture) SDL_DestroyTexture(entry.texture);
}

void StageRenderer::draw(const Stage& stage, const Affine& view) {
    ++frame_;
    dropReleasedImages();
    view_ = view;
    rasterScale_ = std::sqrt(std::abs(view.a * view.d - view.b * view.c));
    if (rasterScale_ <= 0) rasterScale_ = 1;
    SDL_GetRendererOutputSize(renderer_, &outputWidth_, &outputHeight_);

    drawList_.clear();
    collect(*stage.root(), view_, 1);
    collect(*stage.overlay(), view_, 1);
    // Nothing beneath the topmost opaque picture over the whole output shows.
    size_t first = topmostCover();
    size_t veil = lastVeil(first);
    if (veil == drawList_.size()) lastSignature_.clear();
    if (veil != drawList_.size() && drawCachedBelow(first, veil)) {
        first = veil + 1;
    } else {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
    }
    for (size_t i = first; i < drawList_.size(); ++i) drawItem(drawList_[i]);
    flush();
    dropUnusedTexts();
}

void StageRenderer::collect(const DisplayObject& object, const Affine& parentTransform, double parentAlpha) {
    if (!object.isVisible || object.isRemoved()) return;
    double alpha = parentAlpha * object.alpha;
    if (alpha <= 0) return;
    Affine m = parentTransform * object.localTransform();
    if (object.kind() == Kind::Group) {
        for (const auto& child : static_cast<const Group&>(object).children()) collect(*child, m, alpha);
        return;
    }
    drawList_.push_back({&object, m, alpha});
}

void StageRenderer::drawItem(const Drawn& item) {
    switch (item.object->kind()) {
        case Kind::Group: break;
        case Kind::Image: drawImage(static_cast<const Image&>(*item.object), item.m, item.alpha); break;
        case Kind::Rect: drawRect(static_cast<const Rect&>(*item.object), item.m, item.alpha); break;
        case Kind::Text: drawText(static_cast<const Text&>(*item.object), item.m, item.alpha); break;
    }
}

// Whether the item is drawn upright over every pixel of the output, and
// (with opaque) hides all beneath it.
bool StageRenderer::coversOutput(const Drawn& item, bool opaque) {
    if (item.m.b != 0 || item.m.c != 0) return false;
    auto box = item.object->localBox();
    if (!box) return false;
    Point a = item.m.apply({box->xMin, box->yMin}), b = item.m.apply({box->xMax, box->yMax});
    if (std::min(a.x, b.x) > 0 || std::min(a.y, b.y) > 0 || std::max(a.x, b.x) < outputWidth_ ||
        std::max(a.y, b.y) < outputHeight_)
        return false;
    if (!opaque) return true;
    return item.alpha >= 1 && item.object->fill.a >= 1;
}

size_t StageRenderer::topmostCover() {
    for (size_t i = drawList_.size(); i-- > 0;) {
        const Drawn& item = drawList_[i];
        switch (item.object->kind()) {
            case Kind::Rect:
                if (coversOutput(item, true)) return i;
                break;
            case Kind::Image: {
                const auto& image = static_cast<const Image&>(*item.object);
                if (image.missing || !coversOutput(item, true)) break;
                const ImageEntry& entry = imageEntry(image.filename);
                if (entry.texture && entry.opaque) return i;
                break;
            }
            default: break;
        }
    }
    return 0;
}

// The topmost translucent rectangle over the whole output at or above from;
// the size of the list when there is none.
size_t StageRenderer::lastVeil(size_t from) {
    for (size_t i = drawList_.size(); i-- > from;) {
        const Drawn& item = drawList_[i];
        if (item.object->kind() == Kind::Rect && coversOutput(item, false) && !coversOutput(item, true)) return i;
    }
    return drawList_.size();
}

// What decides how the items from..to draw: each one's object, transform,
// alpha, tint and picture.
std::vector<double> StageRenderer::signature(size_t from, size_t to) {
    std::vector<double> out;
    for (size_t i = from; i <= to; ++i) {
        const Drawn& item = drawList_[i];
        const DisplayObject& o = *item.object;
        double picture = 0;
        if (o.kind() == Kind::Image) {
            const auto& image = static_cast<const Image&>(o);
            picture = image.missing ? -1 : double(std::hash<std::string>{}(image.filename));
        } else if (o.kind() == Kind::Text) {
            const auto& text = static_cast<const Text&>(o);
            picture = double(std::hash<std::string>{}(text.text + '\n' + text.font + '\n' + text.align));
        }
        out.insert(out.end(), {double(reinterpret_cast<uintptr_t>(&o)), item.m.a, item.m.b, item.m.c, item.m.d,
                               item.m.e, item.m.f, item.alpha, o.fill.r, o.fill.g, o.fill.b, o.fill.a, o.width(),
                               o.height(), o.anchorX, o.anchorY, picture});
    }
    return out;
}

// Draws the items from..veil once into a texture of the output's size while
// they stay the same from frame to frame, and that texture in their place:
// a dimmed collage behind a panel costs one copy a frame. False (nothing
// drawn) while they change.
bool StageRenderer::drawCachedBelow(size_t from, size_t veil) {
    std::vector<double> now = signature(from, veil);
    // The frame a veil comes up in draws what lies beneath it into the cache
    // at once (it draws all of it anyway); after that only two frames alike.
    bool steady = now == lastSignature_ || lastSignature_.empty();
    lastSignature_ = now;
    if (!steady) {
        cacheValid_ = false;
        return false;
    }
    if (!cacheValid_ || now != cacheSignature_) {
        if (cache_) {
            int w = 0, h = 0;
            SDL_QueryTexture(cache_, nullptr, nullptr, &w, &h);
            if (w != outputWidth_ || h != outputHeight_) {
                SDL_DestroyTexture(cache_);
                cache_ = nullptr;
            }
        }
        if (!cache_) {
            cache_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, outputWidth_,
                                       outputHeight_);
            if (!cache_) return false;
            SDL_SetTextureBlendMode(cache_, SDL_BLENDMODE_NONE);
        }
        if (SDL_SetRenderTarget(renderer_, cache_) != 0) return false;
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        for (size_t i = from; i <= veil; ++i) drawItem(drawList_[i]);
        flush();
        SDL_SetRenderTarget(renderer_, nullptr);
        cacheSignature_ = std::move(now);
        cacheValid_ = true;
    }
    SDL_RenderCopy(renderer_, cache_, nullptr, nullptr);
    return true;
}

void StageRenderer::drawImage(const Image& image, const Affine& m, double alpha) {
    SDL_Texture* texture = image.missing ? nullptr : imageTexture(image.filename);
    if (!texture) {
        drawPlaceholder(image, m, alpha);
        return;
    }
    auto box = image.localBox();
    if (!box) return;
    fitToDrawnSize(image, m, *box);
    ImageEntry& entry = imageEntry(image.filename);
    SDL_Color color = modulate(image.fill, alpha);
    blendOnlyWhereNeeded(entry, color);
    Bounds shown = *box, uv{0, 0, 1, 1};
    cutToOutput(m, entry.size, shown, uv);
    quad(entry.texture, m, shown, color, uv);
}

namespace {

// One side of an upright picture, [lo, hi] locally at out = scale * x +
// offset, cut to the part within [0, output] on whole texels.
void cutSide(double scale, double offset, int texels, double output, double& lo, double& hi, double& uvLo,
             double& uvHi) {
    double a = -offset / scale, b = (output - offset) / scale;
    double from = std::max(lo, std::min(a, b)), to = std::min(hi, std::max(a, b));
    if ((from <= lo && to >= hi) || to <= from || texels <= 0) return;
    double span = hi - lo;
    double first = std::floor((from - lo) / span * texels), last = std::ceil((to - lo) / span * texels);
    uvLo = first / texels;
    uvHi = last / texels;
    hi = lo + uvHi * span;
    lo = lo + uvLo * span;
}

}  // namespace

// An upright picture reaching past the output (a zoomed or panned scene) is
// cut to the part that shows, on whole texels so that every pixel shows the
// picture as before: a software renderer scales all of what it is given
// before it clips. Mirrored pictures are left whole: only upright ones are
// known to come out the same, pixel by pixel.
void StageRenderer::cutToOutput(const Affine& m, PixelSize texture, Bounds& box, Bounds& uv) {
    if (m.b != 0 || m.c != 0 || m.a <= 0 || m.d <= 0) return;
    cutSide(m.a, m.e, texture.width, outputWidth_, box.xMin, box.xMax, uv.xMin, uv.xMax);
    cutSide(m.d, m.f, texture.height, outputHeight_, box.yMin, box.yMax, uv.yMin, uv.yMax);
}

// An opaque picture drawn at full opacity is copied rather than blended:
// the same pixels, and a software renderer then scales it straight into the
// output instead of through a picture of the whole scaled size.
void StageRenderer::blendOnlyWhereNeeded(ImageEntry& entry, SDL_Color color) {
    bool copy = entry.opaque && color.a == 255;
    if (copy == entry.copied) return;
    if (batchTexture_ == entry.texture) flush();
    SDL_SetTextureBlendMode(entry.texture, copy ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    entry.copied = copy;
}

// A picture drawn larger than its texture is kept whole from now on (where
// it is decoded at once, this very frame draws it sharp). One drawn smaller
// through its first frames on screen (an image made at the picture's size
// and scaled down) is kept at the size it was drawn at. Never both: an
// enlarged picture is not made smaller again.
void StageRenderer::fitToDrawnSize(const Image& image, const Affine& m, const Bounds& box) {
    ImageEntry& entry = imageEntry(image.filename);
    if (!entry.texture) return;
    double drawnWidth = (box.xMax - box.xMin) * std::hypot(m.a, m.b);
    double drawnHeight = (box.yMax - box.yMin) * std::hypot(m.c, m.d);
    if (!entry.whole &&
        (drawnWidth > entry.size.width * kDrawnLargerBy || drawnHeight > entry.size.height * kDrawnLargerBy)) {
        entry.settled = true;
        graphics_.keepWhole(image.filename);
        imageEntry(image.filename);
        return;
    }
    if (entry.settled) return;
    entry.drawnMost = {std::max(entry.drawnMost.width, int(std::ceil(drawnWidth - 1e-6))),
                       std::max(entry.drawnMost.height, int(std::ceil(drawnHeight - 1e-6)))};
    if (entry.firstDrawn == 0) entry.firstDrawn = frame_;
    if (frame_ - entry.firstDrawn < kSettleFrames) return;
    entry.settled = true;
    graphics_.keepDrawnSize(image.filename, entry.drawnMost);
}

void StageRenderer::drawRect(const Rect& rect, const Affine& m, double alpha) {
    if (auto box = rect.localBox()) quad(nullptr, m, *box, modulate(rect.fill, alpha));
}

void StageRenderer::drawText(const Text& text, const Affine& m, double alpha) {
    if (text.text.empty()) return;
    int pixelSize = std::max(1, int(std::lround(text.size * rasterScale_)));
    int wrapWidth = text.boxWidth > 0 ? std::max(1, int(std::lround(text.boxWidth * rasterScale_))) : 0;
    const TextEntry* entry = textTexture(text, pixelSize, wrapWidth);
    if (!entry) return;

    // The picture at its own size, placed in the object's box: a one-line
    // text by its alignment and centred vertically, a boxed text at the top.
    double w = entry->width / rasterScale_, h = entry->height / rasterScale_;
    double boxW = text.width(), boxH = text.height();
    double left = -text.anchorX * boxW, top = -text.anchorY * boxH;
    if (text.boxWidth <= 0) {
        if (text.align == "center") left += (boxW - w) / 2;
        if (text.align == "right") left += boxW - w;
        if (text.boxHeight <= 0) top += (boxH - h) / 2;
    }
    quad(entry->texture, m, {left, top, left + w, top + h}, modulate(text.fill, alpha));
}

// A visible stand-in for a picture that could not be loaded: a see-through
// magenta box with a frame and a cross.
void StageRenderer::drawPlaceholder(const DisplayObject& object, const Affine& m, double alpha) {
    auto box = object.localBox();
    if (!box) return;
    SDL_Color fill = kPlaceholderFill, ink = kPlaceholderInk;
    fill.a = channel(fill.a / 255.0 * alpha);
    ink.a = channel(alpha);
    quad(nullptr, m, *box, fill);
    double inset = kPlaceholderLine / 2;
    Point tl{box->xMin + inset, box->yMin + inset}, tr{box->xMax - inset, box->yMin + inset};
    Point bl{box->xMin + inset, box->yMax - inset}, br{box->xMax - inset, box->yMax - inset};
    drawLine(m, tl, tr, kPlaceholderLine, ink);
    drawLine(m, tr, br, kPlaceholderLine, ink);
    drawLine(m, br, bl, kPlaceholderLine, ink);
    drawLine(m, bl, tl, kPlaceholderLine, ink);
    drawLine(m, tl, br, kPlaceholderLine, ink);
    drawLine(m, tr, bl, kPlaceholderLine, ink);
}

void StageRenderer::drawLine(const Affine& m, Point from, Point to, double thickness, SDL_Color color) {
    double dx = to.x - from.x, dy = to.y - from.y, length = std::hypot(dx, dy);
    if (length <= 0) return;
    // Half the thickness across the line, and as much beyond its ends so
    // that the frame's corners close.
    double nx = -dy / length * thickness / 2, ny = dx / length * thickness / 2;
    double ex = dx / length * thickness / 2, ey = dy / length * thickness / 2;
    Point corners[4] = {m.apply({from.x - ex + nx, from.y - ey + ny}), m.apply({to.x + ex + nx, to.y + ey + ny}),
                        m.apply({to.x + ex - nx, to.y + ey - ny}), m.apply({from.x - ex - nx, from.y - ey - ny})};
    quadPoints(nullptr, corners, color);
}

void StageRenderer::quad(SDL_Texture* texture, const Affine& m, const Bounds& box, SDL_Color color,
                         const Bounds& uv) {
    Point corners[4] = {m.apply({box.xMin, box.yMin}), m.apply({box.xMax, box.yMin}),
                        m.apply({box.xMax, box.yMax}), m.apply({box.xMin, box.yMax})};
    quadPoints(texture, corners, color, uv);
}

void StageRenderer::quadPoints(SDL_Texture* texture, const Point (&corners)[4], SDL_Color color,
                               const Bounds& uv) {
    if (color.a == 0) return;
    if (texture != batchTexture_) {
        flush();
        batchTexture_ = texture;
    }
    const float u[4] = {float(uv.xMin), float(uv.xMax), float(uv.xMax), float(uv.xMin)};
    const float v[4] = {float(uv.yMin), float(uv.yMin), float(uv.yMax), float(uv.yMax)};
    int first = int(vertices_.size());
    for (int i = 0; i < 4; ++i)
        vertices_.push_back({{float(corners[i].x), float(corners[i].y)}, color, {u[i], v[i]}});
    if (!swapsAxes(vertices_[size_t(first)], vertices_[size_t(first) + 1])) {
        for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(first + i);
        return;
    }
    // A quarter-turned quad whose texture runs across the screen's axes. A
    // renderer may take two triangles that make an upright rectangle for a
    // plain copy that can flip but not turn the texture (SDL's software
    // renderer does, for a mirrored turn), so such a quad goes as four
    // triangles around its centre, which no renderer takes for a rectangle:
    // the texture lies where our own vertices put it.
    SDL_FPoint centre{(vertices_[size_t(first)].position.x + vertices_[size_t(first) + 2].position.x) / 2,
                      (vertices_[size_t(first)].position.y + vertices_[size_t(first) + 2].position.y) / 2};
    vertices_.push_back({centre, color, {float(uv.xMin + uv.xMax) / 2, float(uv.yMin + uv.yMax) / 2}});
    for (int i = 0; i < 4; ++i)
        for (int k : {4, i, (i + 1) % 4}) indices_.push_back(first + k);
}

void StageRenderer::flush() {
    if (!indices_.empty())
        SDL_RenderGeometry(renderer_, batchTexture_, vertices_.data(), int(vertices_.size()), indices_.data(),
                           int(indices_.size()));
    vertices_.clear();
    indices_.clear();
}

StageRenderer::ImageEntry& StageRenderer::imageEntry(const std::string& path) {
    auto found = images_.find(path);
    if (found == images_.end()) {
        found = images_.emplace(path, makeImageTexture(path)).first;
    } else if (found->second.texture && found->second.asked != graphics_.keptSize(path) &&
               graphics_.pictureReady(path)) {
        replaceImageTexture(path, found->second);
    }
    found->second.lastUsed = frame_;
    return found->second;
}

// The texture made again from the picture at the size it is now kept at.
void StageRenderer::replaceImageTexture(const std::string& path, ImageEntry& entry) {
    ImageEntry resized = makeImageTexture(path);
    if (!resized.texture) {
        entry.asked = resized.asked;  // tried once, not every frame
        return;
    }
    // Quads queued with the old texture are drawn before it goes.
    if (batchTexture_ == entry.texture) flush();
    SDL_DestroyTexture(entry.texture);
    resized.drawnMost = entry.drawnMost;
    resized.firstDrawn = entry.firstDrawn;
    resized.settled = entry.settled;
    entry = resized;
}

// The texture is all that is kept of the decoded picture.
StageRenderer::ImageEntry StageRenderer::makeImageTexture(const std::string& path) {
    ImageEntry entry;
    entry.lastUsed = frame_;
    entry.asked = graphics_.keptSize(path);
    DecodedPicture picture = graphics_.takePicture(path);
    if (!picture.surface) return entry;
    // SDL's own renderer would convert a picture of another format at every
    // draw: it is converted once.
    if (software_ && picture.format != kSoftwarePictureFormat)
        if (SurfacePtr converted{SDL_ConvertSurfaceFormat(picture.surface.get(), kSoftwarePictureFormat, 0)})
            picture.surface = std::move(converted);
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, picture.surface.get());
    if (texture) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    }
    entry.texture = texture;
    entry.opaque = picture.opaque;
    entry.size = {picture.surface->w, picture.surface->h};
    auto full = graphics_.fullSize(path);
    entry.whole = !full || entry.size.covers(*full);
    return entry;
}

void StageRenderer::uploadReady(double budgetMs) {
    Uint64 start = SDL_GetPerformanceCounter();
    double ticksPerMs = double(SDL_GetPerformanceFrequency()) / 1000.0;
    for (const auto& path : graphics_.readyPictures()) {
        if (double(SDL_GetPerformanceCounter() - start) / ticksPerMs >= budgetMs) return;
        if (!graphics_.isHeld(path)) continue;
        auto found = images_.find(path);
        if (found == images_.end())
            images_.emplace(path, makeImageTexture(path));
        else if (found->second.texture && found->second.asked != graphics_.keptSize(path))
            replaceImageTexture(path, found->second);
    }
}

// Textures of pictures no image holds any more go once they were not drawn
// for a frame (a screen's objects are let go of at the end of the frame that
// left it; an image made without a hold keeps its texture while drawn).
// Small ones stay a while: a hint or a product that comes again soon is
// drawn at once rather than decoded again in the frame that shows it.
void StageRenderer::dropReleasedImages() {
    if (graphics_.releases() == releasesSeen_) return;
    bool lookAgain = false;
    for (auto it = images_.begin(); it != images_.end();) {
        const ImageEntry& entry = it->second;
        bool small = double(entry.size.width) * entry.size.height <= kSmallPicturePixels;
        if (graphics_.isHeld(it->first)) {
            ++it;
        } else if (entry.lastUsed + 1 >= frame_ || (small && entry.lastUsed + kSmallPictureKeepFrames >= frame_)) {
            lookAgain = true;
            ++it;
        } else {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = images_.erase(it);
        }
    }
    if (!lookAgain) releasesSeen_ = graphics_.releases();
}

const StageRenderer::TextEntry* StageRenderer::textTexture(const Text& text, int pixelSize, int wrapWidth) {
    size_t key = textKey(text, pixelSize, wrapWidth);
    auto found = texts_.find(key);
    if (found != texts_.end()) {
        TextEntry& entry = found->second;
        if (entry.pixelSize == pixelSize && entry.wrapWidth == wrapWidth && entry.text == text.text &&
            entry.font == text.font && entry.align == text.align) {
            entry.lastUsed = frame_;
            return entry.texture ? &entry : nullptr;
        }
        // Another text with the same hash: it gives way. Its texture may
        // still be queued.
        flush();
        if (entry.texture) SDL_DestroyTexture(entry.texture);
        texts_.erase(found);
    }

    TextEntry entry{text.text, text.font, text.align, pixelSize, wrapWidth, nullptr, 0, 0, frame_};
    if (SDL_Surface* surface = graphics_.fonts().render(text.text, text.font, pixelSize, wrapWidth, text.align)) {
        entry.texture = SDL_CreateTextureFromSurface(renderer_, surface);
        entry.width = surface->w;
        entry.height = surface->h;
        SDL_FreeSurface(surface);
        if (entry.texture) {
            SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
        }
    }
    // Remembered even without a texture, so that a text that cannot be drawn
    // is not tried again every frame.
    TextEntry& stored = texts_.emplace(key, std::move(entry)).first->second;
    return stored.texture ? &stored : nullptr;
}

void StageRenderer::dropUnusedTexts() {
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (frame_ - it->second.lastUsed > kTextKeepFrames) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace platform
