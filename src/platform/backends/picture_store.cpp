#include "platform/backends/picture_store.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace platform {

namespace {

bool isOpaque(const SDL_Surface& surface) {
    for (int y = 0; y < surface.h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface.pixels) + y * surface.pitch);
        for (int x = 0; x < surface.w; ++x)
            if ((row[x] >> 24) != 0xff) return false;
    }
    return true;
}

// The picture shrunk to size; itself when it is no larger.
SurfacePtr shrunk(SurfacePtr picture, PixelSize size, Uint32 format) {
    int w = size.width > 0 ? std::min(size.width, picture->w) : picture->w;
    int h = size.height > 0 ? std::min(size.height, picture->h) : picture->h;
    if (w == picture->w && h == picture->h) return picture;
    SurfacePtr small(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format));
    if (!small) return picture;
    downscaleArea(static_cast<const uint32_t*>(picture->pixels), picture->w, picture->h, picture->pitch,
                  static_cast<uint32_t*>(small->pixels), w, h, small->pitch);
    return small;
}

}  // namespace

DecodedPicture decodePicture(const std::filesystem::path& file, PixelSize size, Uint32 format) {
    SurfacePtr loaded(IMG_Load(file.string().c_str()));
    if (!loaded) return {nullptr, IMG_GetError()};
    // One pixel format for every picture, the renderer's own, keeps texture
    // uploads and software blits on their fast paths.
    SurfacePtr converted(SDL_ConvertSurfaceFormat(loaded.get(), format, 0));
    if (!converted) return {nullptr, SDL_GetError()};
    loaded.reset();
    converted = shrunk(std::move(converted), size, format);
    bool opaque = isOpaque(*converted);
    return {std::move(converted), "", opaque, format};
}

void prepareSdlForWorkers() { SDL_HasSSE2(); }

namespace {

// The C library raises the size from which it maps a block of its own each
// time such a block is freed, so that after a few pictures their buffers
// (megabytes each, on several threads' heaps) stay with the process once
// freed. A fixed threshold gives every picture's buffer back when it goes.
void giveLargeBuffersBack() {
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
}

}  // namespace

PictureStore::PictureStore(std::filesystem::path resources, int workers) : resources_(std::move(resources)) {
    giveLargeBuffersBack();
    if (workers > 0) prepareSdlForWorkers();
    for (int i = 0; i < workers; ++i) workers_.emplace_back([this] { work(); });
}

PictureStore::~PictureStore() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    for (auto& worker : workers_) worker.join();
}

bool PictureStore::serves(PixelSize made, PixelSize wanted) {
    if (made == PixelSize{}) return true;
    return wanted != PixelSize{} && made.covers(wanted);
}

void PictureStore::prefetch(const std::string& path, PixelSize size) {
    if (workers_.empty()) return;
    {
        std::lock_guard lock(mutex_);
        auto [found, added] = entries_.try_emplace(path);
        Entry& entry = found->second;
        entry.dropped = false;
        if (!added) {
            if (serves(entry.size, size)) return;
            entry.size = size;
            if (entry.state == State::Queued) return;
            if (entry.state == State::Decoding) {
                entry.again = true;
                return;
            }
            entry.picture = {};
            entry.state = State::Queued;
        }
        entry.size = size;
        queue_.push_back(path);
    }
    wake_.notify_one();
}

DecodedPicture PictureStore::take(const std::string& path, PixelSize size) {
    {
        std::unique_lock lock(mutex_);
        decoded_.wait(lock, [&] {
            auto found = entries_.find(path);
            return found == entries_.end() || found->second.state != State::Decoding;
        });
        auto found = entries_.find(path);
        if (found != entries_.end()) {
            // A queued one is decoded here at once rather than waiting for
            // its turn; the worker that meets it later finds it gone.
            bool decodedAhead = found->second.state == State::Ready && serves(found->second.size, size);
            DecodedPicture picture = std::move(found->second.picture);
            entries_.erase(found);
            if (decodedAhead) return picture;
        }
    }
    return decodePicture(resources_ / path, size, format_);
}

void PictureStore::drop(const std::string& path) {
    std::lock_guard lock(mutex_);
    auto found = entries_.find(path);
    if (found == entries_.end()) return;
    if (found->second.state == State::Decoding)
        found->second.dropped = true;
    else
        entries_.erase(found);
}

std::vector<std::string> PictureStore::ready() const {
    std::vector<std::string> out;
    std::lock_guard lock(mutex_);
    for (const auto& [path, entry] : entries_)
        if (entry.state == State::Ready) out.push_back(path);
    return out;
}

bool PictureStore::isReady(const std::string& path) const {
    std::lock_guard lock(mutex_);
    auto found = entries_.find(path);
    return found != entries_.end() && found->second.state == State::Ready;
}

void PictureStore::work() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
        if (stopping_) break;
        std::string path = std::move(queue_.front());
        queue_.pop_front();
        auto found = entries_.find(path);
        if (found == entries_.end() || found->second.state != State::Queued) continue;
        found->second.state = State::Decoding;
        PixelSize size = found->second.size;
        lock.unlock();
        DecodedPicture picture = decodePicture(resources_ / path, size, format_);
        lock.lock();
        found = entries_.find(path);  // the table may have grown meanwhile
        if (found->second.dropped) {
            entries_.erase(found);
        } else if (found->second.again) {
            found->second.again = false;
            found->second.state = State::Queued;
            queue_.push_back(path);
        } else {
            found->second.picture = std::move(picture);
            found->second.state = State::Ready;
        }
        decoded_.notify_all();
    }
    lock.unlock();
    // SDL keeps an error message per thread; threads it did not start must
    // hand theirs back.
    SDL_TLSCleanup();
}

}  // namespace platform
