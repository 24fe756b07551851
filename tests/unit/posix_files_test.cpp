/*
 * Tests PosixFiles reading and writing UTF-8 text files named by file URLs, each test in its own
 * temporary folder. A test lays down raw bytes with the support helpers, then calls readUTF8 or
 * writeUTF8Atomically with a URL built by url(), and checks the FileResult. error is empty on
 * success. Otherwise it is a Chinese message that starts with the read or write prefix, names the
 * file by its last path part and gives a reason. Writes must replace the target whole, keep its
 * permissions or take the umask's, and leave no extra entry in the folder.
 */
#include "platform/posix_files.h"

#include "gift/unicode_text.h"
#include "unit/file_test_support.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// gtest builds a fresh fixture for each test, so each test gets its own folder and PosixFiles
// object.
class PosixFilesTest : public ::testing::Test {
protected:
    // The folder's own path needs no escapes: mkdtemp uses letters and digits only.
    std::string url(const std::string& escapedName) const { return "file://" + folder.path().string() + "/" + escapedName; }

    // names() lists this folder, so tests can prove that no temporary file outlives a write.
    TemporaryFolder folder;
    PosixFiles files;
};

TEST_F(PosixFilesTest, ReadsFilesNamedByPercentEncodedUrls)
{
    // These names hold a space, CJK characters, and the characters %, # and ?, which must be
    // percent-escaped in a URL.
    writeBytes(folder / "a b.txt", "spaced");
    writeBytes(folder / "琥珀灯笺.html", "<p>花信</p>");
    writeBytes(folder / "100%#?.txt", "odd");
    const std::string base = folder.path().string();
    struct Case {
        std::string url;
        std::string text;
    };
    // Escapes decode in upper or lower case hex, so %25%23%3F gives back "100%#?". A host of
    // localhost in any case and the single-slash "file:" form with an absolute path all name the
    // same file.
    for (const Case& c : {Case{url("a%20b.txt"), "spaced"},
                          Case{url("%E7%90%A5%E7%8F%80%E7%81%AF%E7%AC%BA.html"), "<p>花信</p>"},
                          Case{url("%e7%90%a5%e7%8f%80%e7%81%af%e7%ac%ba.html"), "<p>花信</p>"},
                          Case{url("100%25%23%3F.txt"), "odd"},
                          Case{"file://localhost" + base + "/a%20b.txt", "spaced"},
                          Case{"FILE://LocalHost" + base + "/a%20b.txt", "spaced"},
                          Case{"file:" + base + "/a%20b.txt", "spaced"}}) {
        const FileResult result = files.readUTF8(c.url);
        EXPECT_EQ(result.error, std::nullopt) << c.url;
        EXPECT_EQ(result.text, c.text) << c.url;
    }
}

TEST_F(PosixFilesTest, RefusesUrlsThatNameNoLocalFile)
{
    writeBytes(folder / "a", "");
    struct Case {
        std::string url;
        std::string reason;
    };
    // Each URL is refused by both read and write: a non-file scheme, another host (named in the
    // message), an escaped slash or NUL in a name, a relative path, a malformed escape, and a
    // plain path with no scheme.
    for (const Case& c : {Case{"https://example.com/card.html", "这不是本机文件的地址"},
                          Case{"file://fileserver" + folder.path().string() + "/a", "其他电脑（fileserver）"},
                          Case{url("a%2Fb"), "路径无效"},
                          Case{url("a%00"), "路径无效"},
                          Case{"file:relative/a", "路径无效"},
                          Case{url("a%zz"), "不是有效的文件地址"},
                          Case{"/plain/path.html", "不是有效的文件地址"}}) {
        const FileResult read = files.readUTF8(c.url);
        const FileResult written = files.writeUTF8Atomically(c.url, "text");
        ASSERT_TRUE(read.error && written.error) << c.url;
        EXPECT_NE(read.error->find(c.reason), std::string::npos) << *read.error;
        EXPECT_TRUE(read.error->starts_with("无法读取")) << *read.error;
        EXPECT_TRUE(written.error->starts_with("无法写入")) << *written.error;
    }
    // None of the refused writes created anything beside the file made at the start.
    EXPECT_EQ(folder.names(), std::vector<std::string>{"a"});
}

TEST_F(PosixFilesTest, ReadErrorsNameTheFileAndTheReason)
{
    // A lone Latin-1 byte and an overlong two-byte sequence are both invalid UTF-8, so both fail
    // with the same reason.
    writeBytes(folder / "latin1.html", "caf\xe9");
    writeBytes(folder / "overlong.html", "\xc0\xaf");
    fs::create_directory(folder / "folder.html");
    struct Case {
        std::string name;
        std::string error;
    };
    for (const Case& c : {Case{"missing.html", "无法读取文件“missing.html”：文件不存在。"},
                          Case{"latin1.html", "无法读取文件“latin1.html”：内容不是有效的 UTF-8 文本。"},
                          Case{"overlong.html", "无法读取文件“overlong.html”：内容不是有效的 UTF-8 文本。"},
                          Case{"folder.html", "无法读取文件“folder.html”：这是一个文件夹，不是文件。"}}) {
        const FileResult result = files.readUTF8(url(c.name));
        EXPECT_EQ(result.error, c.error);
        // A failed read returns empty text alongside the error.
        EXPECT_EQ(result.text, "");
    }
}

TEST_F(PosixFilesTest, APipeIsRefusedInsteadOfWaitedOn)
{
    // Opening a FIFO for reading would block until a writer appears, so the read must fail on the
    // file type instead.
    ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
    EXPECT_EQ(files.readUTF8(url("pipe")).error, "无法读取文件“pipe”：这不是普通文件。");
}

TEST_F(PosixFilesTest, AFileNameThatIsNotUtf8IsShownReadably)
{
    const std::string name = "caf\xe9.html";
    // %E9 decodes to a single byte that is not valid UTF-8, so the file name itself cannot be
    // shown as is.
    const FileResult result = files.readUTF8(url("caf%E9.html"));
    ASSERT_TRUE(result.error);
    EXPECT_TRUE(unicode_text::isValidUtf8(*result.error));
    // That byte appears as U+FFFD (bytes EF BF BD), which keeps the whole message valid UTF-8.
    EXPECT_NE(result.error->find("caf\xEF\xBF\xBD.html"), std::string::npos) << *result.error;
}

TEST_F(PosixFilesTest, WritesANewFileWithTheUsualPermissions)
{
    const std::string text = "<!doctype html><meta name=\"brevin-gift\" content=\"KQ1.abc\">花";
    ASSERT_EQ(files.writeUTF8Atomically(url("%E7%90%A5.html"), text).error, std::nullopt);

    EXPECT_EQ(readBytes(folder / "琥.html"), text);
    EXPECT_EQ(files.readUTF8(url("%E7%90%A5.html")).text, text);
    // The umask can only be read by setting it, so it is set to 0 and restored on the next line.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    struct stat info {};
    ASSERT_EQ(::stat((folder / "琥.html").c_str(), &info), 0);
    // A new file gets 0666 less the umask; with a umask of 022 that is 0644.
    EXPECT_EQ(info.st_mode & 07777, 0666u & ~mask);
    EXPECT_EQ(folder.names(), std::vector<std::string>{"琥.html"});
}

TEST_F(PosixFilesTest, ReplacesAnExistingFileWholeAndKeepsItsPermissions)
{
    const fs::path target = folder / "card.html";
    writeBytes(target, "old card");
    // These 0640 permissions must carry over to the replacement file.
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    // A reader that opened the old file must go on seeing it whole: the new text arrives as a
    // new file, not by overwriting the old one in place.
    const int reader = ::open(target.c_str(), O_RDONLY);
    ASSERT_GE(reader, 0);

    ASSERT_EQ(files.writeUTF8Atomically(url("card.html"), "new card").error, std::nullopt);

    char buffer[16] = {};
    const ssize_t count = ::read(reader, buffer, sizeof buffer);
    ::close(reader);
    // A failed read returns −1; clamping it to 0 makes that compare as empty instead of becoming a
    // huge size.
    EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(std::max<ssize_t>(count, 0))), "old card");
    EXPECT_EQ(readBytes(target), "new card");
    struct stat info {};
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(folder.names(), std::vector<std::string>{"card.html"});
}

TEST_F(PosixFilesTest, AFailedWriteLeavesTheOldFileAndNoTrace)
{
    writeBytes(folder / "card.html", "old card");
    FileResult result;
    {
        // Inside this block the 64 KiB write exceeds the 4096 limit. The limit ends with the
        // block, before the file checks run.
        const FileSizeLimit limit(4096);
        result = files.writeUTF8Atomically(url("card.html"), std::string(64 * 1024, 'x'));
    }
    EXPECT_EQ(result.error, "无法写入文件“card.html”：文件太大。");
    EXPECT_EQ(readBytes(folder / "card.html"), "old card");
    // The failed write left no partial or temporary file next to the card.
    EXPECT_EQ(folder.names(), std::vector<std::string>{"card.html"});
}

TEST_F(PosixFilesTest, WriteErrorsNameTheFileAndTheReason)
{
    fs::create_directory(folder / "folder.html");
    writeBytes(folder / "folder.html" / "inside", "kept");
    struct Case {
        std::string url;
        std::string error;
    };
    // The rows are a missing parent folder, a folder already at the target name, and a 260-byte
    // name, which is longer than common file systems accept.
    for (const Case& c : {Case{url("gone/card.html"), "无法写入文件“card.html”：所在的文件夹不存在。"},
                          Case{url("folder.html"), "无法写入文件“folder.html”：那里已有一个同名的文件夹。"},
                          Case{url(std::string(260, 'n')), "无法写入文件“" + std::string(260, 'n') + "”：文件名太长。"}}) {
        EXPECT_EQ(files.writeUTF8Atomically(c.url, "text").error, c.error);
    }
    // The folder in the way, and the file inside it, are left untouched.
    EXPECT_EQ(readBytes(folder / "folder.html" / "inside"), "kept");
}

TEST_F(PosixFilesTest, AReadOnlyFolderIsReportedAsMissingPermission)
{
    // Root bypasses permission checks, so this test cannot fail as intended there.
    if (!permissionsAreEnforced()) GTEST_SKIP() << "root writes into read-only folders";
    // The folder stays readable and searchable but not writable, so no new file can be made in it.
    // The error shows the decoded name.
    fs::permissions(folder.path(), fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(files.writeUTF8Atomically(url("%E7%90%A5%E7%8F%80%E7%81%AF%E7%AC%BA.html"), "text").error, "无法写入文件“琥珀灯笺.html”：权限不足。");
}

}  // namespace
