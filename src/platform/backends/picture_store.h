// Decoded pictures of the resource folder on their way to the renderer. A
// picture asked for ahead is decoded on a worker thread, so that the frame
// that first draws it finds it ready; the renderer then takes it (the store
// lets go of it) and keeps only its texture. Each is asked for at the size
// it is kept at, and shrunk to it as it is decoded.
#pragma once

#include "platform/backends/picture_scale.h"

#include <SDL_surface.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace platform {

struct SurfaceFree {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

// A picture decoded into a 32-bit pixel format with alpha in the top byte:
// null, with the reason, when the file is missing or cannot be decoded.
struct DecodedPicture {
    SurfacePtr surface;
    std::string problem;
    bool opaque = false;  // no pixel lets anything beneath show through
    // The surface's pixel format, kept here: SDL shares one format record
    // among threads behind a lock of its own that race checkers cannot see.
    Uint32 format = 0;
};
// Shrunk (by area) to fit within size, where size is given and smaller than
// the file's picture; never enlarged.
DecodedPicture decodePicture(const std::filesystem::path& file, PixelSize size = {},
                             Uint32 format = SDL_PIXELFORMAT_ARGB8888);

// OpenGL takes the bytes R, G, B, A as they are and swizzles every other
// order while it uploads (about six times slower on a software GL); SDL's
// software renderer blits ARGB without converting.
inline constexpr Uint32 kOpenGlPictureFormat = SDL_PIXELFORMAT_ABGR8888;
inline constexpr Uint32 kSoftwarePictureFormat = SDL_PIXELFORMAT_ARGB8888;

// SDL works out the processor's features the first time it is asked, which
// is not safe from two threads at once (a thread that reads them half done
// takes the machine for one without vector units, and the audio converters
// are then never set up). Called before any thread of ours starts.
void prepareSdlForWorkers();

class PictureStore {
public:
    // workers: how many threads decode ahead (0: none, every picture is
    // decoded when it is taken).
    PictureStore(std::filesystem::path resources, int workers);
    // Waits for the pictures being decoded and joins the workers.
    ~PictureStore();
    PictureStore(const PictureStore&) = delete;
    PictureStore& operator=(const PictureStore&) = delete;

    // The pixel format of the pictures decoded from now on (ARGB at first).
    void setFormat(Uint32 format) { format_ = format; }
    // Starts decoding the picture on a worker at size (none: its own),
    // unless it is on its way at that size or larger. One on its way smaller
    // is decoded again at the larger size.
    void prefetch(const std::string& path, PixelSize size = {});
    // The decoded picture at size, handed over: the one a worker made
    // (waiting for it when it is being decoded), or decoded here when none
    // has started or the one made is smaller.
    DecodedPicture take(const std::string& path, PixelSize size = {});
    // Forgets the picture: a decoded one is freed, a queued one not decoded.
    void drop(const std::string& path);
    // The pictures decoded ahead and not taken yet.
    std::vector<std::string> ready() const;
    // Whether the picture was decoded ahead and not taken yet.
    bool isReady(const std::string& path) const;

private:
    enum class State { Queued, Decoding, Ready };
    struct Entry {
        State state = State::Queued;
        bool dropped = false;  // let go of while being decoded
        bool again = false;    // asked larger while being decoded
        PixelSize size;        // what it is decoded at ({}: its own size)
        DecodedPicture picture;
    };
    // Whether a picture asked at made serves one asked at wanted.
    static bool serves(PixelSize made, PixelSize wanted);
    void work();

    std::filesystem::path resources_;
    mutable std::mutex mutex_;
    std::condition_variable wake_, decoded_;
    std::deque<std::string> queue_;
    std::unordered_map<std::string, Entry> entries_;
    bool stopping_ = false;
    std::atomic<Uint32> format_ = kSoftwarePictureFormat;
    std::vector<std::thread> workers_;
};

}  // namespace platform
