/*
 * Exercises the file layer against real scratch folders: reading, atomic replacement, the
 * separation of resources from documents, refusal of escaping names, late resources, setting files
 * aside and finding the resource folder. Most tests arrange a folder, call Files and then inspect
 * the disk directly, so a wrong answer and a wrong side effect both show. The failed-write cases
 * spoil the folder between two writes and must restore it before they check what survived.
 */
#include "platform/files.h"
#include "unit/platform_support.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

using namespace platform;
namespace fs = std::filesystem;

namespace {

// Writes without going through Files, so test content does not depend on the code being tested.
// Binary mode keeps the bytes as given.
void writePlain(const fs::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary);
    out << text;
}

// Returns a set so that tests can compare the whole content of a folder whatever order the system
// lists it in; subfolders are named but not entered.
std::set<std::string> namesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

// Whether this process could still create a file in the folder (an
// administrator ignores the folder's permissions).
bool canCreateIn(const fs::path& folder) {
    fs::path probe = folder / "probe";
    std::ofstream out(probe);
    bool ok = bool(out);
    // Closed before the removal, so the probe is no longer open when it is deleted.
    out.close();
    std::error_code ec;
    // The overload with an error code does not throw, which matters when the folder is read-only.
    fs::remove(probe, ec);
    return ok;
}

// Makes a folder unchangeable even for an administrator, where the file
// system allows it.
bool setImmutable(const fs::path& folder, bool on) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return false;
    int flags = 0;
    // Reads the current flags first, so that only the immutable bit changes and the folder's other
    // flags survive.
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    // Skipped if the flags could not be read, because flags would then hold only the 0 it started
    // with and would overwrite the real ones.
    ok = ok && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    ::close(fd);
    return ok;
}

}  // namespace

TEST(Files, ReadWhatWasWrittenAndReplaceItWhole) {
    support::ScratchFolder docs;
    Files files("/nonexistent-resources", docs.path());
    // The length is given because a plain literal would end at the zero byte. It counts 4 letters,
    // a newline, the zero, 4 letters, two line-end bytes and 3 letters, which makes 15.
    const std::string binary("line\n\0zero\r\nend", 15);
    ASSERT_TRUE(files.writeAtomic("save.json", binary));
    EXPECT_EQ(files.read("save.json", Folder::Documents), binary);
    // Shorter than before on purpose: an overwrite in place would leave the tail of the old
    // content behind.
    ASSERT_TRUE(files.writeAtomic("save.json", "short"));
    EXPECT_EQ(files.read("save.json", Folder::Documents), "short");
    ASSERT_TRUE(files.writeAtomic("save.json", ""));
    // An empty file reads as an empty text, which differs from the missing value that an absent
    // file gives.
    EXPECT_EQ(files.read("save.json", Folder::Documents), "");
    EXPECT_EQ(namesIn(docs.path()), (std::set<std::string>{"save.json"}));  // no temporary left over
}

TEST(Files, KeepTheResourceAndDocumentsFoldersApart) {
    support::ScratchFolder resources, docs;
    writePlain(resources.path() / "data.json", "resource");
    Files files(resources.path(), docs.path());
    EXPECT_EQ(files.read("data.json", Folder::Resources), "resource");
    EXPECT_FALSE(files.read("data.json", Folder::Documents));
    EXPECT_TRUE(files.exists("data.json", Folder::Resources));
    EXPECT_FALSE(files.exists("data.json", Folder::Documents));
    // Removing from the wrong folder reports false and leaves the resource alone, as the next line
    // shows by removing it successfully.
    EXPECT_FALSE(files.remove("data.json", Folder::Documents));
    EXPECT_TRUE(files.remove("data.json", Folder::Resources));
    EXPECT_FALSE(files.exists("data.json", Folder::Resources));
}

TEST(Files, AFolderIsNotAFile) {
    support::ScratchFolder docs;
    fs::create_directory(docs.path() / "save.json");
    Files files("/nonexistent-resources", docs.path());
    EXPECT_FALSE(files.read("save.json", Folder::Documents).has_value());
    EXPECT_FALSE(files.exists("save.json", Folder::Documents));
}

// Names come from content files: none may lead out of its folder, however
// it is spelt; the refusal is one line, the first time.
TEST(Files, NamesThatLeadOutOfTheirFolderAreRefused) {
    // The secret lies one level above both folders, so "../secret.txt" names a file that really
    // exists. A failed read is then a refusal and not just a missing file.
    support::ScratchFolder outer;
    fs::create_directories(outer.path() / "res/images");
    fs::create_directories(outer.path() / "docs");
    writePlain(outer.path() / "secret.txt", "outside");
    writePlain(outer.path() / "res/inside.txt", "inside");
    Files files(outer.path() / "res", outer.path() / "docs");
    const std::string refused[] = {"../secret.txt", "images/../../secret.txt", (outer.path() / "secret.txt").string(),
                                   "/etc/hostname", "./../secret.txt"};
    for (const auto& name : refused) {
        SCOPED_TRACE(name);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(files.read(name, Folder::Resources));
        EXPECT_FALSE(files.exists(name, Folder::Resources));
        EXPECT_EQ(files.path(name, Folder::Resources), fs::path());
        std::string log = testing::internal::GetCapturedStderr();
        // Three calls were made with this name, yet the log must hold the message once.
        EXPECT_EQ(log, name + ": the path leads outside the game's content; refused\n");
    }
    EXPECT_FALSE(files.writeAtomic("../escaped.json", "{}"));
    EXPECT_FALSE(fs::exists(outer.path() / "escaped.json"));
    // A refused name gives an empty path; adding the temporary's ending to that would create this
    // file in the working directory.
    EXPECT_FALSE(fs::exists(".tmp"));
    EXPECT_EQ(files.read("images/../inside.txt", Folder::Resources), "inside") << "a detour that stays inside is fine";
}

struct FailedWriteCase {
    const char* what;
    // Spoils the documents folder (which holds save.json); false when it cannot
    // be done on this machine.
    std::function<bool(const fs::path& docs)> spoil;
};
// Googletest finds this by argument type and prints the description instead of the raw bytes of
// the struct.
void PrintTo(const FailedWriteCase& c, std::ostream* os) { *os << c.what; }

class FailedWrite : public ::testing::TestWithParam<FailedWriteCase> {};

// The first write succeeds, the folder is then spoilt, and the second write must report failure.
// The old content, credits of 40, has to remain readable.
TEST_P(FailedWrite, LeavesTheOldFileIntact) {
    support::ScratchFolder docs;
    Files files("/nonexistent-resources", docs.path());
    ASSERT_TRUE(files.writeAtomic("save.json", "{\"credits\":40}"));
    // Skips where the fault cannot be produced, since the write would then rightly succeed.
    if (!GetParam().spoil(docs.path())) GTEST_SKIP() << "cannot make that happen here";
    EXPECT_FALSE(files.writeAtomic("save.json", "{\"credits\":99}"));
    // Cleared before the permissions are restored, because the mode of an immutable folder cannot
    // be changed. Both steps are also needed for the scratch folder to be deleted.
    setImmutable(docs.path(), false);
    fs::permissions(docs.path(), fs::perms::owner_all, fs::perm_options::add);
    EXPECT_EQ(files.read("save.json", Folder::Documents), "{\"credits\":40}");
    std::error_code ec;
    // Tests for a regular file and not for mere existence, as one case puts a folder under this
    // very name.
    EXPECT_FALSE(fs::is_regular_file(docs.path() / "save.json.tmp", ec)) << "a temporary file was left behind";
}

INSTANTIATE_TEST_SUITE_P(Cases, FailedWrite,
                         ::testing::Values(FailedWriteCase{"the folder is not writable",
                                                           [](const fs::path& docs) {
                                                               fs::permissions(docs, fs::perms::owner_read |
                                                                                         fs::perms::owner_exec);
                                                               // Permissions do not bind an administrator, so the
                                                               // immutable flag is tried when a file can still be
                                                               // created.
                                                               if (canCreateIn(docs)) setImmutable(docs, true);
                                                               return !canCreateIn(docs);
                                                           }},
                                           FailedWriteCase{"the temporary's name is taken by a folder",
                                                           [](const fs::path& docs) {
                                                               return fs::create_directory(docs / "save.json.tmp");
                                                           }}));

TEST(Files, AWriteIntoAMissingFolderFailsWithoutCreatingIt) {
    support::ScratchFolder scratch;
    Files files("/nonexistent-resources", scratch.path() / "gone");
    EXPECT_FALSE(files.writeAtomic("save.json", "{}"));
    EXPECT_FALSE(fs::exists(scratch.path() / "gone"));
}

// Only while more content is on its way is a missing resource late; one
// that is there never is, and documents are never resources.
TEST(Files, AMissingResourceIsLateOnlyWhileMoreIsComing) {
    support::ScratchFolder resources, docs;
    writePlain(resources.path() / "here.txt", "x");
    writePlain(docs.path() / "saved.txt", "x");
    Files files(resources.path(), docs.path());
    struct Case {
        bool coming;
        const char* name;
        bool late;
    };
    // The last row names a file that exists only among the documents; it still counts as late,
    // because only the resource folder is looked at.
    for (const Case& c : {Case{false, "here.txt", false}, Case{false, "later.txt", false}, Case{true, "here.txt", false},
                          Case{true, "later.txt", true}, Case{true, "saved.txt", true}}) {
        files.setMoreResourcesComing(c.coming);
        EXPECT_EQ(files.isLate(c.name), c.late) << c.name << (c.coming ? " while more is coming" : "");
    }
}

// Sets the same name aside three times with the same word. Each copy needs a name of its own, or a
// later one would overwrite an earlier one.
TEST(Files, SetAsideMovesTheFileToAFreshNameBesideIt) {
    support::ScratchFolder docs;
    Files files("/nonexistent-resources", docs.path());
    std::set<std::string> asideNames;
    for (const char* content : {"not json", "[1, 2]", "\"text\""}) {
        ASSERT_TRUE(files.writeAtomic("save.json", content));
        auto aside = files.setAside("save.json", "broken");
        ASSERT_TRUE(aside.has_value());
        EXPECT_TRUE(asideNames.insert(*aside).second) << *aside << " was used twice";
        EXPECT_FALSE(files.exists("save.json", Folder::Documents));
        EXPECT_EQ(files.read(*aside, Folder::Documents), content);
        EXPECT_EQ(fs::path(*aside).parent_path(), fs::path());  // in the same folder
        // rfind with position 0 can only match at the start, so this asks whether the new name
        // begins with the old one.
        EXPECT_EQ(aside->rfind("save.json", 0), 0u) << *aside;
    }
    // All three copies are still there, and nothing else is left in the folder.
    EXPECT_EQ(namesIn(docs.path()), asideNames);
    EXPECT_FALSE(files.setAside("save.json", "broken").has_value());  // nothing there to set aside
}

struct ResourcesCase {
    const char* what;
    const char* contentUnder;  // relative to the scratch folder
    const char* executableIn;
    const char* expected;      // relative to the scratch folder; empty: not found
};
void PrintTo(const ResourcesCase& c, std::ostream* os) { *os << c.what; }

class FindResources : public ::testing::TestWithParam<ResourcesCase> {};

TEST_P(FindResources, LooksBesideTheExecutableAndInTheInstallPrefix) {
    support::ScratchFolder scratch;
    const auto& c = GetParam();
    // The assetData folder is the only thing placed in the content folder, so it alone must be
    // enough to recognise it.
    fs::create_directories(scratch.path() / c.contentUnder / "assetData");
    // May exist already, as when content and executable share "app"; create_directories accepts
    // that.
    fs::create_directories(scratch.path() / c.executableIn);
    fs::path found = Files::findResources(scratch.path() / c.executableIn);
    if (std::string(c.expected).empty()) {
        EXPECT_TRUE(found.empty()) << found;
    } else {
        // The scratch path may run through symbolic links, so the expected path is resolved before
        // the comparison.
        EXPECT_EQ(found, fs::weakly_canonical(scratch.path() / c.expected));
    }
}

// The first two rows keep the content in or below the executable's folder. The third goes up from
// bin to the neighbouring share folder. In the last row content exists, but in a place that is not
// searched, so the result must be empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, FindResources,
    ::testing::Values(ResourcesCase{"the build tree", "build/resources", "build", "build/resources"},
                      ResourcesCase{"the executable's own folder", "app", "app", "app"},
                      ResourcesCase{"an install prefix", "usr/share/playshop", "usr/bin", "usr/share/playshop"},
                      ResourcesCase{"nowhere", "elsewhere", "usr/bin", ""}));
