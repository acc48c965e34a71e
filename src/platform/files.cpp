/*
 * Reads, writes and moves files named relative to the resources or the documents folder. Names go
 * through path(), which answers an empty path for one that leads outside; reads then find no file,
 * and writes fail. A document is written to a temporary file first and renamed over the old one,
 * and changed() follows once a document has been written, removed or set aside.
 */
#include "files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iostream>
#include <mutex>
#include <set>
#include <sstream>
#include <unistd.h>

namespace platform {

namespace fs = std::filesystem;

namespace {

// The temporary lies in the target's own folder, so the rename stays within one directory:
// "a.json" gives "a.json.tmp".
fs::path temporaryFor(const fs::path& target) {
    fs::path temp = target;
    temp += ".tmp";
    return temp;
}

}  // namespace

// Sounds load on worker threads, so the set of reported names is locked.
struct Files::Refused {
    std::mutex lock;
    std::set<std::string> names;
};

Files::Files(fs::path resources, fs::path documents)
    : resources_(std::move(resources)), documents_(std::move(documents)), refused_(std::make_shared<Refused>()) {}

bool Files::staysInside(const std::string& name) {
    fs::path p(name);
    if (p.has_root_name() || p.has_root_directory()) return false;
    // Normalising brings any climb to the front: "a/../b" becomes "b" and passes, "a/../../b"
    // becomes "../b" and is refused. An empty result has no first part to look at, hence the test
    // before it.
    fs::path normal = p.lexically_normal();
    return normal.empty() || *normal.begin() != "..";
}

fs::path Files::path(const std::string& name, Folder folder) const {
    const fs::path& root = folder == Folder::Resources ? resources_ : documents_;
    if (staysInside(name)) return root / name;
    std::lock_guard<std::mutex> hold(refused_->lock);
    // The insert succeeds only the first time, so each refused name is reported once.
    if (refused_->names.insert(name).second)
        std::cerr << name << ": the path leads outside the " << (folder == Folder::Resources ? "game's content" : "documents folder")
                  << "; refused\n";
    return {};
}

std::optional<std::string> Files::read(const std::string& name, Folder folder) const {
    // A folder opens as a stream on Linux and reads as an empty file.
    if (!exists(name, folder)) return std::nullopt;
    std::ifstream in(path(name, folder), std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    // An empty file sets the fail bit on text, not on in, so it gives an empty string rather than
    // nothing.
    if (in.bad()) return std::nullopt;
    return text.str();
}

bool Files::exists(const std::string& name, Folder folder) const {
    std::error_code ec;
    return fs::is_regular_file(path(name, folder), ec);
}

bool Files::writeAtomic(const std::string& name, const std::string& content, std::string* why) const {
    auto fail = [&](const std::string& step) {
        if (why) *why = step + ": " + std::strerror(errno);
        return false;
    };
    fs::path target = path(name, Folder::Documents);
    if (target.empty()) {
        if (why) *why = "the name leads outside the documents folder";
        return false;
    }
    fs::path temp = temporaryFor(target);
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return fail("cannot create " + temp.filename().string());
    const char* data = content.data();
    size_t left = content.size();
    std::string failed;
    // One write may take fewer bytes than asked: if 4096 of 10000 go out, the next round starts at
    // the remaining 5904.
    while (left > 0) {
        ssize_t n = ::write(fd, data, left);
        if (n <= 0) {
            failed = "cannot write " + temp.filename().string();
            break;
        }
        data += n;
        left -= size_t(n);
    }
    // The content must be on disk before the rename, or a power cut could leave the final name on
    // a partial file.
    if (failed.empty() && ::fsync(fd) != 0) failed = "cannot flush " + temp.filename().string();
    // The file is closed after a failed step too, but the first failure stays the one reported.
    if (::close(fd) != 0 && failed.empty()) failed = "cannot close " + temp.filename().string();
    // The rename replaces the target in one step, so a reader finds either the old content or the
    // new.
    if (failed.empty() && std::rename(temp.c_str(), target.c_str()) != 0) failed = "cannot rename it to " + name;
    if (!failed.empty()) {
        // unlink may change errno, which fail turns into the reason.
        int error = errno;
        ::unlink(temp.c_str());
        errno = error;
        return fail(failed);
    }
    // The rename itself only lasts a power cut once the folder is on disk too.
    int dir = ::open(target.parent_path().c_str(), O_RDONLY | O_DIRECTORY);
    // Failing to open or flush the folder does not fail the write, since the new content is
    // already in place.
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    changed();
    return true;
}

bool Files::removeStaleTemporary(const std::string& name) const {
    fs::path target = path(name, Folder::Documents);
    if (target.empty()) return false;
    std::error_code ec;
    fs::path temp = temporaryFor(target);
    // symlink_status does not follow links, so a link or a folder of that name is left alone.
    if (!fs::is_regular_file(fs::symlink_status(temp, ec))) return false;
    return fs::remove(temp, ec);
}

bool Files::remove(const std::string& name, Folder folder) const {
    std::error_code ec;
    bool removed = fs::remove(path(name, folder), ec);
    if (removed && folder == Folder::Documents) changed();
    return removed;
}

std::optional<std::string> Files::setAside(const std::string& name, const std::string& suffix) const {
    for (int i = 0; i < 1000; ++i) {
        // With suffix "bad", "a.json" goes to "a.json.bad", then "a.json.bad-1" and on to "-999";
        // if all are taken, the file stays where it is.
        std::string candidate = name + "." + suffix + (i ? "-" + std::to_string(i) : "");
        std::error_code ec;
        if (fs::exists(path(candidate, Folder::Documents), ec)) continue;
        fs::rename(path(name, Folder::Documents), path(candidate, Folder::Documents), ec);
        if (ec) return std::nullopt;
        changed();
        return candidate;
    }
    return std::nullopt;
}

fs::path Files::findResources(const fs::path& executableDir) {
    const fs::path candidates[] = {
        executableDir,
        executableDir / "resources",
        executableDir / ".." / "share" / "playshop",
    };
    for (const auto& c : candidates) {
        std::error_code ec;
        // The first candidate holding an assetData folder wins, and its path is returned with ".."
        // resolved.
        if (fs::is_directory(c / "assetData", ec)) return fs::weakly_canonical(c, ec);
    }
    return {};
}

fs::path Files::defaultDocuments() {
    fs::path base;
    // A variable that is set but empty counts as unset and falls through to the next choice.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        base = fs::path(home) / ".local" / "share";
    } else {
        base = fs::temp_directory_path();
    }
    fs::path dir = base / "playshop";
    std::error_code ec;
    fs::create_directories(dir, ec);
    return dir;
}

}  // namespace platform
