/*
 * Tests FileDefaultsStore, which keeps typed values in a JSON file. Each value is an object with a
 * single tag: "data" holding base64 bytes, "bool", or "string". A setter changes the in-memory
 * value first and then rewrites the whole file atomically, so a failed write keeps the value in
 * memory and leaves the old file, and lastWriteError reports the failure. A file that cannot be
 * read yields an empty store. It is renamed aside on the first write, never before. Values of
 * unknown shape are carried through writes unchanged.
 */
#include "platform/file_defaults_store.h"

#include "unit/file_test_support.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>

#include <algorithm>
#include <functional>

namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;

class FileDefaultsStoreTest : public ::testing::Test {
protected:
    // Each test gets its own temporary folder, with the store file directly inside it.
    fs::path file() const { return folder / "defaults"; }
    Json writtenJson() const { return Json::parse(readBytes(file())); }
    // Lists the copies of an unreadable file that the store renamed aside, found by their name
    // prefix.
    std::vector<std::string> asideFiles() const
    {
        std::vector<std::string> found;
        for (const auto& name : folder.names())
            if (name.starts_with("defaults.unreadable-")) found.push_back(name);
        return found;
    }

    TemporaryFolder folder;
};

// The explicit length keeps the leading NUL byte. The value is not valid UTF-8, so the data type
// must round-trip arbitrary bytes.
const std::string kBinary("\0\xff\x01 花\n", 8);

TEST_F(FileDefaultsStoreTest, EveryTypeSurvivesARestart)
{
    {
        // The inner scope destroys this store before the reload, so reloaded must read everything
        // back from the file alone.
        FileDefaultsStore store(file());
        store.setData("keptFlower", kBinary);
        store.setData("empty", std::string());
        store.setBool("showOnLaunch", true);
        store.setBool("off", false);
        store.setString("glimmetPosition", "{1166.5, -82}");
        store.setString("名字", "琥珀灯笺");
        EXPECT_FALSE(store.lastWriteError());
    }
    const FileDefaultsStore reloaded(file());
    EXPECT_EQ(reloaded.dataForKey("keptFlower"), kBinary);
    EXPECT_EQ(reloaded.dataForKey("empty"), std::string());
    EXPECT_TRUE(reloaded.boolForKey("showOnLaunch"));
    EXPECT_FALSE(reloaded.boolForKey("off"));
    EXPECT_EQ(reloaded.stringForKey("glimmetPosition"), "{1166.5, -82}");
    EXPECT_EQ(reloaded.stringForKey("名字"), "琥珀灯笺");
}

// Intermediate folders are created as needed. The file is made owner-only (0600) and each new
// folder 0700.
TEST_F(FileDefaultsStoreTest, WritesTheTaggedJsonFormPrivately)
{
    FileDefaultsStore store(folder / "config" / "amber-lantern" / "defaults");
    store.setData("keptFlower", std::string("{\"v\":1}"));
    store.setBool("showOnLaunch", true);
    store.setString("glimmetPosition", "{1166, 82}");

    const fs::path written = folder / "config" / "amber-lantern" / "defaults";
    // Data values are stored as base64 of their bytes. Parsing both sides compares the content
    // while ignoring key order and spacing.
    EXPECT_EQ(Json::parse(readBytes(written)), Json::parse(R"({"keptFlower":{"data":"eyJ2IjoxfQ=="},
        "showOnLaunch":{"bool":true},"glimmetPosition":{"string":"{1166, 82}"}})"));
    struct stat info {};
    ASSERT_EQ(::stat(written.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    for (const fs::path& created : {folder / "config", folder / "config" / "amber-lantern"}) {
        ASSERT_EQ(::stat(created.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0700u) << created;
    }
}

TEST_F(FileDefaultsStoreTest, MissingAndWrongTypedKeysReadAsMissing)
{
    FileDefaultsStore store(file());
    store.setData("data", std::string("bytes"));
    store.setBool("bool", true);
    store.setString("string", "text");

    const FileDefaultsStore reloaded(file());
    // The same rules must hold for the writing instance's memory and for a fresh instance reading
    // the file.
    for (const FileDefaultsStore* subject : {static_cast<const FileDefaultsStore*>(&store), &reloaded}) {
        EXPECT_EQ(subject->dataForKey("bool"), std::nullopt);
        EXPECT_EQ(subject->dataForKey("string"), std::nullopt);
        EXPECT_FALSE(subject->boolForKey("data"));
        EXPECT_FALSE(subject->boolForKey("string"));
        EXPECT_EQ(subject->stringForKey("data"), std::nullopt);
        EXPECT_EQ(subject->stringForKey("bool"), std::nullopt);
        EXPECT_EQ(subject->dataForKey("absent"), std::nullopt);
        EXPECT_FALSE(subject->boolForKey("absent"));
        EXPECT_EQ(subject->stringForKey("absent"), std::nullopt);
    }
}

TEST_F(FileDefaultsStoreTest, AFirstRunReadsEmptyAndWritesNothing)
{
    // A read of a missing file must not create the file or its folders.
    const FileDefaultsStore store(folder / "never" / "defaults");
    EXPECT_FALSE(store.boolForKey("showOnLaunch"));
    EXPECT_EQ(store.dataForKey("keptFlower"), std::nullopt);
    EXPECT_FALSE(fs::exists(folder / "never"));
}

TEST_F(FileDefaultsStoreTest, NoDataRemovesTheKeyWhateverItsType)
{
    FileDefaultsStore store(file());
    store.setString("keptFlower", "text, not data");
    store.setData("other", std::string("kept"));
    // Passing nullopt removes the key, even though it currently holds a string.
    store.setData("keptFlower", std::nullopt);

    EXPECT_FALSE(writtenJson().contains("keptFlower"));
    const FileDefaultsStore reloaded(file());
    EXPECT_EQ(reloaded.stringForKey("keptFlower"), std::nullopt);
    EXPECT_EQ(reloaded.dataForKey("other"), "kept");
}

TEST_F(FileDefaultsStoreTest, ANewValueReplacesOneOfAnotherType)
{
    FileDefaultsStore store(file());
    store.setString("key", "text");
    store.setBool("key", true);
    // A later set of another type replaces the old value, so the key no longer reads as a string.
    EXPECT_EQ(FileDefaultsStore(file()).stringForKey("key"), std::nullopt);
    EXPECT_TRUE(FileDefaultsStore(file()).boolForKey("key"));
}

TEST_F(FileDefaultsStoreTest, TextThatIsNotUtf8IsRefusedWithoutBreakingLaterWrites)
{
    FileDefaultsStore store(file());
    store.setString("glimmetPosition", "{1, 2}");
    // Neither the invalid value nor the invalid key is stored. The earlier value survives, the
    // call records no write error, and later writes proceed.
    store.setString("glimmetPosition", "\xff\xfe");
    store.setString(std::string("\xc3"), "bad key");
    store.setBool("showOnLaunch", true);

    EXPECT_FALSE(store.lastWriteError());
    const FileDefaultsStore reloaded(file());
    EXPECT_EQ(reloaded.stringForKey("glimmetPosition"), "{1, 2}");
    EXPECT_TRUE(reloaded.boolForKey("showOnLaunch"));
}

struct UnreadableCase {
    const char* name;
    std::string content;
    // Lets gtest print a case by its name instead of its bytes.
    friend void PrintTo(const UnreadableCase& c, std::ostream* out) { *out << c.name; }
};

class UnreadableFileTest : public FileDefaultsStoreTest, public ::testing::WithParamInterface<UnreadableCase> {};

TEST_P(UnreadableFileTest, ReadsAsEmptyAndIsMovedAsideBeforeTheFirstWrite)
{
    const std::string original = GetParam().content;
    writeBytes(file(), original);

    FileDefaultsStore store(file());
    EXPECT_FALSE(store.boolForKey("showOnLaunch"));
    EXPECT_EQ(store.dataForKey("keptFlower"), std::nullopt);
    // Merely reading an unreadable file must leave it as it is.
    EXPECT_EQ(readBytes(file()), original) << "nothing may change before a write";

    store.setBool("showOnLaunch", true);
    const auto aside = asideFiles();
    ASSERT_EQ(aside.size(), 1u);
    // The first write moves the original bytes aside unchanged and then writes a new, readable
    // file in its place.
    EXPECT_EQ(readBytes(folder / aside.front()), original);
    EXPECT_TRUE(FileDefaultsStore(file()).boolForKey("showOnLaunch"));
}

INSTANTIATE_TEST_SUITE_P(Contents, UnreadableFileTest,
                         ::testing::Values(UnreadableCase{"Empty", ""},
                                           UnreadableCase{"NotJson", "showOnLaunch=true\n"},
                                           UnreadableCase{"Truncated", R"({"showOnLaunch":{"bool":tr)"},
                                           UnreadableCase{"NotAnObject", R"([{"showOnLaunch":{"bool":true}}])"},
                                           UnreadableCase{"NotUtf8", "{\"glimmetPosition\":{\"string\":\"\xff\"}}"},
                                           UnreadableCase{"Comments", "// settings\n{}"}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(FileDefaultsStoreTest, FilesMovedAsideInTheSameSecondDoNotReplaceEachOther)
{
    // Each round writes a broken file, triggers the move aside and removes the new file. Two moves
    // within the same second must get distinct names.
    for (const std::string content : {"first broken", "second broken"}) {
        writeBytes(file(), content);
        FileDefaultsStore(file()).setBool("showOnLaunch", true);
        fs::remove(file());
    }
    std::vector<std::string> contents;
    for (const auto& name : asideFiles()) contents.push_back(readBytes(folder / name));
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first broken", "second broken"}));
}

TEST_F(FileDefaultsStoreTest, AFileWithoutReadPermissionIsMovedAsideNotOverwritten)
{
    // Root ignores permission bits, so the unreadable file could not be set up.
    if (!permissionsAreEnforced()) GTEST_SKIP() << "root reads every file";
    writeBytes(file(), R"({"showOnLaunch":{"bool":true}})");
    // With no permissions the file cannot be read at all, and it is treated like corrupt content.
    fs::permissions(file(), fs::perms::none);

    FileDefaultsStore store(file());
    EXPECT_FALSE(store.boolForKey("showOnLaunch"));
    store.setString("glimmetPosition", "{3, 4}");
    EXPECT_EQ(asideFiles().size(), 1u);
}

TEST_F(FileDefaultsStoreTest, ValuesOfUnknownTypesAreWrittenBackUntouched)
{
    // Each odd key breaks the tagged form differently: an unknown tag, two tags, invalid base64, a
    // payload of the wrong type, and a bare number. None of them reads as a value, yet all must be
    // written back as they were.
    const Json foreign = Json::parse(R"({
        "accent": {"color": [0.5, 0.25, 1]},
        "twoTags": {"bool": true, "string": "x"},
        "badData": {"data": "not base64!"},
        "wrongPayload": {"bool": "yes"},
        "bare": 42,
        "showOnLaunch": {"bool": false}})");
    writeBytes(file(), foreign.dump());

    FileDefaultsStore store(file());
    for (const char* key : {"accent", "twoTags", "badData", "wrongPayload", "bare"}) {
        EXPECT_EQ(store.dataForKey(key), std::nullopt) << key;
        EXPECT_FALSE(store.boolForKey(key)) << key;
        EXPECT_EQ(store.stringForKey(key), std::nullopt) << key;
    }
    store.setBool("showOnLaunch", true);

    Json expected = foreign;
    expected["showOnLaunch"] = {{"bool", true}};
    EXPECT_EQ(writtenJson(), expected);
    // Foreign values do not make the file count as unreadable, so nothing is moved aside.
    EXPECT_TRUE(asideFiles().empty());
}

TEST_F(FileDefaultsStoreTest, AFailedWriteKeepsTheOldFileAndTheNewValue)
{
    FileDefaultsStore store(file());
    store.setBool("showOnLaunch", true);
    const std::string before = readBytes(file());
    // 64 KiB cannot fit under the 4096-byte limit set below, so the write is bound to fail.
    const std::string bigLetter(64 * 1024, 'x');
    {
        const FileSizeLimit limit(4096);
        store.setData("keptFlower", bigLetter);
        // The failure surfaces as the EFBIG error mapped to errc::file_too_large.
        EXPECT_EQ(store.lastWriteError(), std::errc::file_too_large);
        // Writing the same value again must not be skipped while the file lags behind.
        store.setBool("showOnLaunch", true);
        EXPECT_TRUE(store.lastWriteError());
    }
    // The old file is left as it was, and the temporary file of the failed write has been removed.
    EXPECT_EQ(readBytes(file()), before);
    EXPECT_EQ(folder.names(), std::vector<std::string>{"defaults"}) << "no half-written file may remain";
    // The failed value remains readable from memory.
    EXPECT_EQ(store.dataForKey("keptFlower"), bigLetter);

    // Outside the limit, rewriting an unchanged bool writes everything, including the data that
    // failed earlier.
    store.setBool("showOnLaunch", true);
    EXPECT_FALSE(store.lastWriteError());
    EXPECT_EQ(FileDefaultsStore(file()).dataForKey("keptFlower"), bigLetter);
}

TEST_F(FileDefaultsStoreTest, AFolderThatCannotBeCreatedKeepsValuesInMemory)
{
    // A regular file stands where a parent folder would be created, so creating the folders fails.
    writeBytes(folder / "occupied", "a file where the folder should be");
    FileDefaultsStore store(folder / "occupied" / "amber-lantern" / "defaults");
    store.setString("glimmetPosition", "{5, 6}");

    EXPECT_EQ(store.lastWriteError(), std::errc::not_a_directory);
    EXPECT_EQ(store.stringForKey("glimmetPosition"), "{5, 6}");
}

TEST_F(FileDefaultsStoreTest, AReadOnlyFolderKeepsTheOldFile)
{
    if (!permissionsAreEnforced()) GTEST_SKIP() << "root writes into read-only folders";
    FileDefaultsStore store(file());
    store.setString("glimmetPosition", "{1, 1}");
    // Only read and search permission remain on the folder, so the temporary file cannot be
    // created or renamed within it.
    fs::permissions(folder.path(), fs::perms::owner_read | fs::perms::owner_exec);

    store.setString("glimmetPosition", "{2, 2}");
    EXPECT_EQ(store.lastWriteError(), std::errc::permission_denied);
    EXPECT_EQ(FileDefaultsStore(file()).stringForKey("glimmetPosition"), "{1, 1}");
}

TEST_F(FileDefaultsStoreTest, WritesAbandonedByACrashAreCleanedUpAtStart)
{
    // Only the leftover that matches the store's own temporary naming is removed at construction.
    // The lookalike name and the unrelated file stay.
    writeBytes(folder / ".defaults.tmp-Ab3dEf9h", "half");
    writeBytes(folder / ".defaults.tmp-notours", "someone else's");
    writeBytes(folder / "notes.txt", "unrelated");
    const FileDefaultsStore store(file());
    auto names = folder.names();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{".defaults.tmp-notours", "notes.txt"}));
}

TEST(FileDefaultsStorePath, FollowsTheXdgBaseDirectoryRules)
{
    struct Case {
        const char* configHome;
        const char* expected;
    };
    for (const Case& c : {Case{"/srv/config", "/srv/config/amber-lantern/defaults"},
                          Case{"", "/home/ada/.config/amber-lantern/defaults"},
                          Case{"relative/config", "/home/ada/.config/amber-lantern/defaults"}}) {
        // An absolute configuration home is used as given. An empty or relative one falls back to
        // .config under the home folder, as the XDG Base Directory rules require.
        EXPECT_EQ(FileDefaultsStore::standardPathFor(c.configHome, "/home/ada"), fs::path(c.expected)) << c.configHome;
    }
}

}  // namespace
