/*
 * Puts the player's save through a real temporary folder: the fixture stacks a file layer on that
 * folder and a store on the file layer. Tests act through the store, then often read the file
 * directly, so a bad write cannot hide behind what the store returns. They run from a first use
 * with no file, through rounds of read, change and save, to damaged, over-nested, mistyped and
 * unwritable saves. In those last cases the store must go on with a fresh record, the old save or
 * the keys that are still good.
 */
#include "utility/fileParsing.h"

#include "support/test_game.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

using game::FileParsing;
using game::Json;
using testing_support::TempDir;

namespace {

// Members are built in the order they are declared: files needs the path of docs, and store is
// handed files. GoogleTest makes a new fixture object for each test, so no test relies on a save
// left by another.
struct SavedProgress : ::testing::Test {
    TempDir docs;
    platform::Files files{"", docs.path()};
    FileParsing store{files};

    std::filesystem::path savePath() const { return docs.path() / FileParsing::kSaveFile; }
    // The stream is a temporary, closed at the end of the statement, so the text is on disk before
    // the store looks. Opening it truncates the file, so a second call replaces the first text.
    void writeRaw(const std::string& text) { std::ofstream(savePath()) << text; }
    // Bypasses the store. Parsing throws on text that is not JSON, so a half-written save fails
    // the test here.
    Json onDisk() const {
        std::ifstream in(savePath());
        return Json::parse(in);
    }
    int filesInFolder() const {
        return int(std::distance(std::filesystem::directory_iterator(docs.path()), {}));
    }
};

TEST_F(SavedProgress, FirstUseWritesTheFreshSave) {
    EXPECT_FALSE(store.getIfStoreDataExists());
    Json record = store.getUserData();
    // Equality covers the whole record, so an added key fails as surely as a missing one. An empty
    // object is spelled out for high_score because bare braces there would make a null, which is
    // not equal to it.
    Json expected = {{"credits", 0}, {"supermarket", false}, {"gas", true},
                     {"quick", true}, {"drug", true},        {"high_score", Json::object()}};
    EXPECT_EQ(record, expected);
    EXPECT_EQ(onDisk(), expected);
}

TEST_F(SavedProgress, ReadModifyWriteKeepsOtherKeys) {
    Json record = store.getUserData();
    record["credits"] = 1500;
    store.saveShopData(record);
    record = store.getUserData();
    // Proves that the first save was read back: 1500 - 1500 gives 0, while a lost first write
    // would leave 0 - 1500 = -1500.
    record["credits"] = record["credits"].get<int>() - 1500;
    record["drug"] = false;
    store.saveShopData(record);
    Json after = onDisk();
    EXPECT_EQ(after["credits"], 0);
    EXPECT_EQ(after["drug"], false);
    EXPECT_EQ(after["gas"], true);
    EXPECT_EQ(after["quick"], true);
    EXPECT_EQ(after["supermarket"], false);
}

TEST_F(SavedProgress, AHandedOutRecordIsACopy) {
    Json record = store.getUserData();
    record["credits"] = 999;
    EXPECT_EQ(store.getUserData()["credits"], 0);
}

TEST_F(SavedProgress, DeletedFileIsRecreatedFresh) {
    store.getUserData();
    store.deleteUserData();
    EXPECT_FALSE(store.getIfStoreDataExists());
    // This read brings the file back, so the existence check has to come after it.
    EXPECT_EQ(store.getUserData()["credits"], 0);
    EXPECT_TRUE(store.getIfStoreDataExists());
}

TEST_F(SavedProgress, MissingModeKeyStaysMissing) {
    // The fresh record has drug set to true, but the store must not fill the gap with it: the
    // key's absence has to reach the caller.
    writeRaw(R"({"credits": 5, "gas": true, "quick": true, "supermarket": false})");
    Json record = store.getUserData();
    EXPECT_FALSE(record.contains("drug")) << "a missing mode key reads as open";
    EXPECT_EQ(record["credits"], 5);
}

// Files that do not decode to an object are kept aside and replaced.
TEST_F(SavedProgress, DamagedFilesAreSetAsideAndReplaced) {
    // "[1,2,3]" and "42" are valid JSON, so a successful parse is not enough: the top level must
    // be an object. The last text is an object cut off before its closing brace.
    for (const std::string damaged : {"", "not json", "[1,2,3]", "42", "{\"credits\": 3"}) {
        SCOPED_TRACE(damaged);
        // Without this, the copy set aside in the previous round would still be there and could
        // satisfy the checks below.
        for (auto& f : std::filesystem::directory_iterator(docs.path())) std::filesystem::remove(f);
        writeRaw(damaged);
        Json record = store.getUserData();
        EXPECT_EQ(record, FileParsing::freshRecord());
        EXPECT_EQ(onDisk(), FileParsing::freshRecord());
        EXPECT_EQ(filesInFolder(), 2) << "the damaged file is kept beside the fresh one";
        std::ifstream aside(docs.path() / (std::string(FileParsing::kSaveFile) + ".damaged"));
        // Stream buffer iterators skip no whitespace, so the comparison is byte for byte.
        std::string kept((std::istreambuf_iterator<char>(aside)), {});
        EXPECT_EQ(kept, damaged);
    }
}

// For example, nested(2, "[", "]") gives "[[]]": the openings come first, then as many closings,
// with nothing between.
std::string nested(int depth, const std::string& open, const std::string& close) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += open;
    for (int i = 0; i < depth; ++i) text += close;
    return text;
}

// Valid JSON nested too deep to write back (the writer recurses per level) is
// damaged: kept aside, and the fresh save is what the game goes on with.
TEST_F(SavedProgress, DeeplyNestedSavesAreSetAsideAndReplaced) {
    // The object around the value counts as a level too, so kMaxNesting brackets inside it reach
    // kMaxNesting + 1, the first depth to be refused.
    const std::string deep[] = {
        R"({"credits": 40, "high_score": )" + nested(70000, "[", "]") + "}",
        R"({"credits": 40, "x": )" + nested(70000, R"({"a":)", "}") + "}",
        R"({"credits": 40, "x": )" + nested(FileParsing::kMaxNesting, "[", "]") + "}",
    };
    for (const auto& text : deep) {
        SCOPED_TRACE(text.substr(0, 40));
        for (auto& f : std::filesystem::directory_iterator(docs.path())) std::filesystem::remove(f);
        writeRaw(text);
        // The capture spans the read alone, so the count of one line below is not disturbed by the
        // later save.
        testing::internal::CaptureStderr();
        Json record = store.getUserData();
        std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(record, FileParsing::freshRecord());
        EXPECT_NE(log.find("deeper than"), std::string::npos) << log;
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
        // Setting a file aside must leave the store usable, so a changed record is saved and
        // looked for on disk.
        record["credits"] = 200;
        EXPECT_TRUE(store.saveShopData(record));
        EXPECT_EQ(onDisk()["credits"], 200);
        EXPECT_TRUE(std::filesystem::exists(docs.path() / (std::string(FileParsing::kSaveFile) + ".damaged")));
    }
}

TEST_F(SavedProgress, NestingUpToTheLimitReads) {
    // One bracket fewer than the refused case: kMaxNesting - 1 plus the outer object is exactly
    // the limit.
    writeRaw(R"({"credits": 40, "x": )" + nested(FileParsing::kMaxNesting - 1, "[", "]") + "}");
    EXPECT_EQ(store.getUserData()["credits"], 40);
    writeRaw(R"({"credits": 41, "x": ")" + std::string(100000, '[') + R"("})");
    EXPECT_EQ(store.getUserData()["credits"], 41) << "brackets inside a string are not nesting";
}

// Repair works key by key: a value of the wrong type takes the fresh value, and its neighbours
// stay. 250.75 is still a number, so it is cut to 250 and not reset to 0.
TEST_F(SavedProgress, KeysOfTheWrongTypeReadAsFresh) {
    struct Case {
        const char* file;
        const char* key;
        Json expected;
    } cases[] = {
        {R"({"credits": "abc", "drug": false})", "credits", 0},
        {R"({"credits": 300, "drug": 3})", "drug", true},
        {R"({"credits": 300, "supermarket": "no"})", "supermarket", false},
        {R"({"credits": null})", "credits", 0},
        {R"({"credits": 250.75})", "credits", 250},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        writeRaw(c.file);
        EXPECT_EQ(store.getUserData()[c.key], c.expected);
    }
    writeRaw(R"({"credits": 300, "drug": 3})");
    EXPECT_EQ(store.getUserData()["credits"], 300) << "the good keys are kept";
}

TEST_F(SavedProgress, AFailedWriteLeavesTheOldFileIntact) {
    // Puts a good save on disk before the way is blocked, so there is an old file to keep.
    store.getUserData();
    // The temporary file beside the save cannot be made (a folder is in its
    // place), which stops the write as an unwritable folder would, even for root.
    std::filesystem::create_directories(docs.path() / (std::string(FileParsing::kSaveFile) + ".tmp") / "x");
    Json record = store.getUserData();
    record["credits"] = 100;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(store.saveShopData(record));
    EXPECT_NE(testing::internal::GetCapturedStderr().find(FileParsing::kSaveFile), std::string::npos);
    EXPECT_EQ(onDisk()["credits"], 0);
    EXPECT_EQ(store.getUserData()["credits"], 0) << "the game goes on with the old save";
}

TEST_F(SavedProgress, MissingFolderReportsFailureAndGoesOn) {
    // Several levels of this path do not exist, so the store can neither find a save nor create
    // one.
    platform::Files gone{"", docs.path() / "no" / "such" / "folder"};
    FileParsing lost{gone};
    EXPECT_FALSE(lost.saveData(FileParsing::freshRecord(), FileParsing::kSaveFile));
    EXPECT_EQ(lost.getUserData(), FileParsing::freshRecord()) << "the game goes on with a fresh record";
}

TEST_F(SavedProgress, LoadDataReadsEitherFolderAndGivesNothingForMissingOrBroken) {
    TempDir res;
    std::ofstream(res.path() / "good.json") << R"({"display_objects": []})";
    std::ofstream(res.path() / "bad.json") << "{";
    platform::Files both{res.path(), docs.path()};
    FileParsing reader{both};
    EXPECT_TRUE(reader.loadData("good.json", platform::Folder::Resources));
    // The file exists in the resources folder, so this shows that the folder asked for is the one
    // searched, with no falling back to the other.
    EXPECT_FALSE(reader.loadData("good.json", platform::Folder::Documents));
    EXPECT_FALSE(reader.loadData("bad.json", platform::Folder::Resources));
    EXPECT_FALSE(reader.loadData("none.json", platform::Folder::Resources));
    EXPECT_TRUE(reader.getIfFileExists("good.json", platform::Folder::Resources));
    EXPECT_FALSE(reader.getIfFileExists("none.json", platform::Folder::Resources));
}

}  // namespace
