// The portable URL split: parts as written, query items as the platform's parser gives them,
// file URLs and paths.
#include <gtest/gtest.h>

#include "platform/url.h"

TEST(Url, SplitsIntoPartsAsWritten)
{
    // Scheme and host keep their case. The user part and port stay out of host(), query() and
    // fragment() omit their separators, and string() returns the input unchanged.
    const auto url = Url::parse("Quillmoor://user@Keep:80/a/b?x=1&y#frag");
    ASSERT_TRUE(url);
    EXPECT_EQ(url->scheme(), "Quillmoor");
    EXPECT_EQ(url->host(), "Keep");
    EXPECT_EQ(url->path(), "/a/b");
    EXPECT_EQ(url->query(), "x=1&y");
    EXPECT_EQ(url->fragment(), "frag");
    EXPECT_EQ(url->string(), "Quillmoor://user@Keep:80/a/b?x=1&y#frag");

    // Without "//" there is no authority: host() is empty and "keep" is the path.
    const auto noAuthority = Url::parse("quillmoor:keep?gift=1");
    ASSERT_TRUE(noAuthority);
    EXPECT_FALSE(noAuthority->host());
    EXPECT_EQ(noAuthority->path(), "keep");

    // An empty authority gives an empty host, not a missing one. Without "?" the query is missing
    // rather than empty.
    const auto fileURL = Url::parse("file:///tmp/a.html");
    ASSERT_TRUE(fileURL);
    EXPECT_EQ(fileURL->host(), "");
    EXPECT_FALSE(fileURL->query());
}

TEST(Url, RefusesTextThatIsNoAbsoluteURL)
{
    // Each is refused: missing or digit-led scheme, spaces, bad or truncated escapes, a
    // non-numeric port, an unclosed bracket, a second "#", raw high bytes, angle brackets, a
    // trailing newline.
    for (const char* text : {"", "keep?gift=1", "://keep", "1abc://keep", "quill moor://keep", "quillmoor://keep?gift=a b",
                             "quillmoor://keep?gift=%zz", "quillmoor://keep?gift=%4", "quillmoor://keep:port/",
                             "quillmoor://[::1/", "quillmoor://keep#a#b", "quillmoor://keep?gift=\xe5\xb0\x8f",
                             "quillmoor://keep?gift=<b>", "quillmoor://keep\n"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(Url::parse(text));
    }
}

TEST(Url, QueryItemsArePercentDecodedAndKeepPlus)
{
    // Items split at the first "=", so "d=x=y" keeps "x=y". "+" stays literal, and names are
    // decoded too. No "=" gives no value, while "c=" gives an empty one, and "&&" yields an empty
    // name.
    const auto url = Url::parse("q://h?a=1+2&b&c=&d=x=y&%67ift=%2B%2F%3D&&e=%E5%B0%8F");
    ASSERT_TRUE(url);
    const std::vector<QueryItem> expected{{"a", "1+2"}, {"b", std::nullopt}, {"c", ""}, {"d", "x=y"},
                                          {"gift", "+/="}, {"", std::nullopt}, {"e", "小"}};
    EXPECT_EQ(url->queryItems(), expected);
    EXPECT_TRUE(Url::parse("q://h")->queryItems().empty());
}

TEST(Url, FileURLsAndPaths)
{
    const std::string path = "/home/user/琥珀 灯笺/garden#1?.html";
    // Space, "#", "?" and non-ASCII are escaped, so they cannot start a query or fragment, and
    // filePath() restores the exact path.
    const std::string url = Url::fromFilePath(path);
    EXPECT_EQ(url, "file:///home/user/%E7%90%A5%E7%8F%80%20%E7%81%AF%E7%AC%BA/garden%231%3F.html");
    const auto parsed = Url::parse(url);
    ASSERT_TRUE(parsed);
    EXPECT_TRUE(parsed->isFileURL());
    EXPECT_EQ(parsed->filePath(), path);

    EXPECT_EQ(Url::parse("file://localhost/tmp/a")->filePath(), "/tmp/a");
    // filePath() refuses hosts other than empty or localhost, escapes for "/" or NUL, and non-file
    // schemes.
    EXPECT_FALSE(Url::parse("file://server/tmp/a")->filePath());
    EXPECT_FALSE(Url::parse("file:///tmp/a%2Fb")->filePath());
    EXPECT_FALSE(Url::parse("file:///tmp/a%00b")->filePath());
    EXPECT_FALSE(Url::parse("https://example.com/a")->filePath());
    EXPECT_FALSE(Url::parse("https://example.com/a")->isFileURL());
}

TEST(Url, StandardisedFileURLsAreEqualWhenTheyNameTheSamePath)
{
    const Url page = Url::parse("file:///usr/share/app/garden.html")->standardizedFileURL();
    // Standardising drops "." and "..", keeps ".." at the root, and drops localhost. It ignores
    // scheme case and decodes the unreserved escape. A directory, an empty "?", a trailing ".." or
    // a different path case still differ.
    for (const char* same : {"file:///usr/share/app/garden.html", "file:///usr/share/./app/garden.html",
                             "file:///usr/lib/../share/app/garden.html", "file:///../usr/share/app/garden.html",
                             "file://localhost/usr/share/app/garden.html", "File:///usr/share/app/%67arden.html"}) {
        SCOPED_TRACE(same);
        EXPECT_EQ(Url::parse(same)->standardizedFileURL(), page);
    }
    for (const char* other : {"file:///usr/share/app/", "file:///usr/share/app/garden.html/..",
                              "file:///usr/share/app/garden.html?", "file:///usr/share/app/Garden.html"}) {
        SCOPED_TRACE(other);
        EXPECT_NE(Url::parse(other)->standardizedFileURL(), page);
    }
    // A trailing ".." or "." leaves a trailing slash: "/a/b/.." becomes "/a/".
    EXPECT_EQ(Url::parse("file:///a/b/..")->standardizedFileURL().path(), "/a/");
    EXPECT_EQ(Url::parse("file:///a/./b/.")->standardizedFileURL().path(), "/a/b/");
}
