// The resource folder (read-only generated content) and the documents
// folder (the player's data). Whole-file reads and writes.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform {

enum class Folder { Documents, Resources };

class Files {
public:
    Files(std::filesystem::path resources, std::filesystem::path documents);

    const std::filesystem::path& resources() const { return resources_; }
    const std::filesystem::path& documents() const { return documents_; }
    // Where a name of the folder is. Names come from content files too, so a
    // name that would lead out of its folder (an absolute path, or one that
    // climbs out with "..") is refused: one line on standard error the first
    // time, and an empty path, which no read or write can open.
    std::filesystem::path path(const std::string& name, Folder folder) const;
    // Whether the name stays inside its folder.
    static bool staysInside(const std::string& name);

    std::optional<std::string> read(const std::string& name, Folder folder) const;
    bool exists(const std::string& name, Folder folder) const;
    // Replaces the file in the documents folder atomically: a temporary file
    // in the same folder, flushed to disk, then renamed over the old one. On
    // failure the old file stays as it was and false is returned.
    // why, when given, says what stopped a failed write.
    bool writeAtomic(const std::string& name, const std::string& content, std::string* why = nullptr) const;
    bool remove(const std::string& name, Folder folder) const;
    // Removes the temporary file a write of name left behind when it was cut
    // short (the game killed between the write and the rename); the file
    // itself is never touched. Returns whether there was one.
    bool removeStaleTemporary(const std::string& name) const;
    // Renames a documents file to a new name beside it; returns the new name.
    std::optional<std::string> setAside(const std::string& name, const std::string& suffix) const;

    // Where the resource folder is: next to the executable, or in the
    // install prefix's data folder. Empty when neither has the content.
    static std::filesystem::path findResources(const std::filesystem::path& executableDir);
    // The user's data folder for the game (created when missing).
    static std::filesystem::path defaultDocuments();

    // Called after every change of the documents folder (a write, a removal,
    // a file set aside), for storage that must be told to keep it.
    std::function<void()> onDocumentsChanged;

    // Content that arrives in parts (a page fetches the title's first): while
    // more is on its way, a resource that is not there yet is late, not
    // missing.
    void setMoreResourcesComing(bool coming) { moreResourcesComing_ = coming; }
    bool isLate(const std::string& name) const {
        return moreResourcesComing_ && !exists(name, Folder::Resources);
    }

private:
    void changed() const {
        if (onDocumentsChanged) onDocumentsChanged();
    }

    struct Refused;
    std::filesystem::path resources_;
    std::filesystem::path documents_;
    std::shared_ptr<Refused> refused_;  // names already reported; shared by copies
    bool moreResourcesComing_ = false;
};

}  // namespace platform
