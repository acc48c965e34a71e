// Small helpers shared by the platform's unit tests: a scratch folder, a
// runtime on the null graphics, and shorthands for rectangles and touches.
#pragma once

#include "platform/runtime.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace support {

// A fresh folder under the system's temporary folder, removed with everything
// in it when the object goes away.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "playshop-test-XXXXXX").string();
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (::mkdtemp(buffer.data())) path_ = buffer.data();
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(path_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// A runtime on the null graphics, with its documents in a scratch folder.
struct TestGame {
    ScratchFolder documents;
    platform::Runtime runtime{documents.path(), documents.path(), 7u, platform::RuntimeServices{}};
};

inline platform::RectPtr addRect(platform::Group& parent, double x, double y, double w, double h,
                                 const std::string& name = "") {
    auto rect = std::make_shared<platform::Rect>();
    rect->setSize(w, h);
    rect->x = x;
    rect->y = y;
    rect->name = name;
    parent.insert(rect);
    return rect;
}

inline void tapAt(platform::Runtime& runtime, double x, double y) {
    runtime.touch(platform::Phase::Began, x, y);
    runtime.touch(platform::Phase::Ended, x, y);
}

inline void runFrames(platform::Runtime& runtime, int frames) {
    for (int i = 0; i < frames; ++i) runtime.frame(platform::kFrameMs);
}

}  // namespace support
