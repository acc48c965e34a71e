#include "platform/backends/picture_store.h"

#include <SDL.h>
#include <SDL_image.h>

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

}  // namespace

DecodedPicture decodePicture(const std::filesystem::path& file) {
    SurfacePtr loaded(IMG_Load(file.string().c_str()));
    if (!loaded) return {nullptr, IMG_GetError()};
    // One pixel format for every picture keeps texture uploads and software
    // blits on their fast paths.
    SurfacePtr converted(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    if (!converted) return {nullptr, SDL_GetError()};
    bool opaque = isOpaque(*converted);
    return {std::move(converted), "", opaque};
}

void prepareSdlForWorkers() { SDL_HasSSE2(); }

PictureStore::PictureStore(std::filesystem::path resources, int workers) : resources_(std::move(resources)) {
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

void PictureStore::prefetch(const std::string& path) {
    if (workers_.empty()) return;
    {
        std::lock_guard lock(mutex_);
        auto [entry, added] = entries_.try_emplace(path);
        if (!added) {
            entry->second.dropped = false;
            return;
        }
        queue_.push_back(path);
    }
    wake_.notify_one();
}

DecodedPicture PictureStore::take(const std::string& path) {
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
            bool decodedAhead = found->second.state == State::Ready;
            DecodedPicture picture = std::move(found->second.picture);
            entries_.erase(found);
            if (decodedAhead) return picture;
        }
    }
    return decodePicture(resources_ / path);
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
        lock.unlock();
        DecodedPicture picture = decodePicture(resources_ / path);
        lock.lock();
        found = entries_.find(path);  // the table may have grown meanwhile
        if (found->second.dropped) {
            entries_.erase(found);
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
