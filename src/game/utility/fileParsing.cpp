/*
 * Loads and stores the saved progress and parses JSON text, falling back to fresh values when the
 * file is damaged. getUserData() makes sure a save exists, reads it through loadObjectOrSetAside()
 * and repairs single keys in withSoundTypes(). Below that, loadData() reads the text and parse()
 * checks it, each passing the reason for a failure up through an optional string. Writes of the
 * record end in saveData(), which reports a failure to onWriteFailed.
 */
#include "utility/fileParsing.h"

#include "globals.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <iostream>

namespace game {

namespace {

// A balance beyond what a long long holds reads as the nearest it can hold,
// never wrapped round into a debt.
long long wholeCoins(double coins) {
    // A double holds 2^63 exactly but not LLONG_MAX, so the upper test is >= against 2^63; casting
    // a value outside the range is undefined. -2^63 does fit, hence the strict lower test.
    // Rounding goes down: 12.7 gives 12 and -0.5 gives -1.
    constexpr double kBeyondLargest = 9223372036854775808.0;  // 2^63
    double whole = std::floor(coins);
    if (whole >= kBeyondLargest) return LLONG_MAX;
    if (whole < -kBeyondLargest) return LLONG_MIN;
    return static_cast<long long>(whole);
}

// Keeps the keys the game reads to their types; a wrong one reads as fresh.
Json withSoundTypes(Json record) {
    const Json fresh = FileParsing::freshRecord();
    if (record.contains("credits")) {
        const Json& c = record["credits"];
        // Tested before is_number_integer(), which is also true for unsigned values and would let
        // one above LLONG_MAX through uncapped. Signed integers already fit and stay as they are.
        if (c.is_number_unsigned()) {
            if (c.get<unsigned long long>() > static_cast<unsigned long long>(LLONG_MAX)) record["credits"] = LLONG_MAX;
        } else if (c.is_number_integer()) {
        } else if (c.is_number() && std::isfinite(c.get<double>())) {
            // Fractions land here, as do whole numbers too long for 64 bits, which the parser
            // reads as doubles.
            record["credits"] = wholeCoins(c.get<double>());
        } else {
            std::cerr << FileParsing::kSaveFile << ": credits is not a number; reading it as "
                      << fresh["credits"] << "\n";
            record["credits"] = fresh["credits"];
        }
    }
    // An absent key stays absent; only a present value of the wrong type is replaced, so a 1
    // becomes the mode's default.
    for (const auto& [mode, locked] : LOCKED_MODES) {
        if (record.contains(mode) && !record[mode].is_boolean()) {
            std::cerr << FileParsing::kSaveFile << ": " << mode << " is not true or false; reading it as "
                      << (locked ? "true" : "false") << "\n";
            record[mode] = locked;
        }
    }
    return record;
}

// The deepest nesting of objects and lists in text, counted without parsing
// it (brackets inside strings do not count); stops once past limit.
int nestingDepth(const std::string& text, int limit) {
    // "[[1]]" counts 2 and "[][]" counts 1, since closing lowers depth but not deepest.
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string.
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            deepest = std::max(deepest, ++depth);
            if (deepest > limit) break;
        } else if (c == '}' || c == ']') {
            // Stray closing brackets can take depth below zero, but the parser rejects such text
            // anyway.
            --depth;
        }
    }
    return deepest;
}

}  // namespace

std::optional<Json> FileParsing::parse(const std::string& text, std::string* problem) {
    // Measured before parsing, so a value that is too deep is never built. 64 levels pass, 65 are
    // refused.
    if (nestingDepth(text, kMaxNesting) > kMaxNesting) {
        if (problem) *problem = "nests deeper than " + std::to_string(kMaxNesting) + " levels";
        return std::nullopt;
    }
    // The false turns exceptions off: bad text comes back as a discarded value instead of
    // throwing.
    Json value = Json::parse(text, nullptr, false);
    if (value.is_discarded()) {
        if (problem) *problem = "is not JSON";
        return std::nullopt;
    }
    return value;
}

Json FileParsing::freshRecord() {
    Json record = Json::object();
    record["high_score"] = Json::object();
    record["credits"] = STARTING_COINS;
    for (const auto& [mode, locked] : LOCKED_MODES) record[mode] = locked;
    return record;
}

Json FileParsing::getUserData() const {
    if (!getIfStoreDataExists()) cacheInitialStoreData();
    if (auto record = loadObjectOrSetAside(kSaveFile, "started a fresh save")) return withSoundTypes(std::move(*record));
    // Reached when the file was damaged or the first write failed. The record returned is built in
    // memory, so the caller gets a usable one even if this write fails too.
    cacheInitialStoreData();
    return freshRecord();
}

// A damaged file is kept aside for a grown-up to look at.
std::optional<Json> FileParsing::loadObjectOrSetAside(const std::string& name, const std::string& instead) const {
    // A missing file is no damage: it returns without a message and nothing is set aside.
    if (!getIfFileExists(name, platform::Folder::Documents)) return std::nullopt;
    std::string problem;
    auto value = loadData(name, platform::Folder::Documents, &problem);
    if (value && value->is_object()) return value;
    // Valid JSON such as a list or null parses without a problem text, so the reason is supplied
    // here.
    if (value) problem = "is not a JSON object";
    if (auto aside = files_.setAside(name, "damaged")) {
        std::cerr << name << " " << problem << "; kept it as " << *aside << " and " << instead << "\n";
    } else {
        std::cerr << name << " " << problem << "; " << instead << "\n";
    }
    return std::nullopt;
}

bool FileParsing::saveShopData(const Json& record) const { return saveData(record, kSaveFile); }

void FileParsing::tidyInterruptedSave() const {
    if (files_.removeStaleTemporary(kSaveFile))
        std::cerr << kSaveFile << ": removed the temporary file of a save that was cut short\n";
}

void FileParsing::deleteUserData() const { files_.remove(kSaveFile, platform::Folder::Documents); }

bool FileParsing::getIfStoreDataExists() const { return getIfFileExists(kSaveFile, platform::Folder::Documents); }

std::optional<Json> FileParsing::getStoreData() const { return loadData(kSaveFile); }

void FileParsing::cacheInitialStoreData() const { saveData(freshRecord(), kSaveFile); }

std::optional<Json> FileParsing::loadData(const std::string& name, platform::Folder folder,
                                          std::string* problem) const {
    auto text = files_.read(name, folder);
    if (!text) {
        // Asked only after the read failed, to tell an unreadable file from an absent one.
        if (problem) *problem = files_.exists(name, folder) ? "cannot be read" : "is missing";
        return std::nullopt;
    }
    return parse(*text, problem);
}

bool FileParsing::saveData(const Json& value, const std::string& name) const {
    std::string why;
    if (files_.writeAtomic(name, value.dump(), &why)) return true;
    std::cerr << "could not write " << name << " in " << files_.documents().string() << " (" << why
              << "); the previous file is unchanged\n";
    // Checked first because calling an empty std::function throws.
    if (onWriteFailed) onWriteFailed(name, why);
    return false;
}

bool FileParsing::getIfFileExists(const std::string& name, platform::Folder folder) const {
    return files_.exists(name, folder);
}

}  // namespace game
