// The saved progress, userShopData.json in the documents folder, and plain
// JSON file reading for the layouts. The store keeps nothing in memory:
// every read goes to the file, every change is on disk when the call returns.
#pragma once

#include "platform/files.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>

namespace game {

using Json = nlohmann::json;

class FileParsing {
public:
    static constexpr const char* kSaveFile = "userShopData.json";

    explicit FileParsing(const platform::Files& files) : files_(files) {}

    // The saved record; writes the fresh save first when there is none. A
    // file that does not decode to an object is set aside and replaced by a
    // fresh save; keys of the wrong type read as their fresh values.
    Json getUserData() const;
    // Returns whether the record was written; on failure the old file stays.
    bool saveShopData(const Json& record) const;
    void deleteUserData() const;
    // Removes the temporary file of a save that was cut short; the save stays.
    void tidyInterruptedSave() const;
    bool getIfStoreDataExists() const;
    std::optional<Json> getStoreData() const;
    void cacheInitialStoreData() const;

    // Nothing when the file is missing, is not JSON or nests too deep;
    // problem, when given, says which.
    std::optional<Json> loadData(const std::string& name, platform::Folder folder = platform::Folder::Documents,
                                 std::string* problem = nullptr) const;
    // The JSON object in a documents file; nothing when the file is missing.
    // A file that holds no object is set aside as "<name>.damaged" with one
    // line on standard error that ends in `instead`, what the game does now.
    std::optional<Json> loadObjectOrSetAside(const std::string& name, const std::string& instead) const;
    // Returns whether the file was written; on failure the old file stays.
    bool saveData(const Json& value, const std::string& name) const;
    bool getIfFileExists(const std::string& name, platform::Folder folder) const;

    static Json freshRecord();

    // Told of every write that failed (the file's name, and why).
    std::function<void(const std::string& name, const std::string& why)> onWriteFailed;

    // Deeper than this a file is refused as damaged: writing such a value
    // back, or printing it, would recurse once per level.
    static constexpr int kMaxNesting = 64;
    // The JSON value of text; nothing when it is not JSON or nests deeper
    // than kMaxNesting. problem, when given, says which.
    static std::optional<Json> parse(const std::string& text, std::string* problem = nullptr);

private:
    const platform::Files& files_;
};

}  // namespace game
