/*
 * Checks that base64::encode and decodeStrict round-trip a set of standard vectors, and that
 * decodeStrict refuses every non-canonical spelling. Also checks that utf16Length counts UTF-16
 * code units over UTF-8 input, and that trimCodeWhitespace strips only the Unicode White_Space
 * characters from both ends.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gift/base64.h"
#include "gift/unicode_text.h"

namespace {

TEST(Base64, EncodesTheRfcExamples)
{
    // Each pair is checked in both directions. The last pair reaches the two non-alphanumeric
    // symbols of the alphabet.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"}, {"\xfb\xff", "+/8="},
    };
    for (const auto& [bytes, text] : cases) {
        EXPECT_EQ(base64::encode(bytes), text);
        EXPECT_EQ(base64::decodeStrict(text), bytes) << text;
    }
}

TEST(Base64, RefusesAnythingButTheCanonicalForm)
{
    // The rejected forms are missing, excess or interior padding; nonzero unused trailing bits
    // ("Zh==", "Zm9="); embedded whitespace; the URL-safe symbols; and non-ASCII bytes.
    for (const char* text : {"Zg=", "Zg", "Z===", "Zm9v=", "Zg==Zg==", "Zm=v", "Zm9 v", "Zm9\n", "Zm9-", "Zm9_",
                             "Zh==", "Zm9=", "====", "\x80\x80\x80\x80"})
        EXPECT_FALSE(base64::decodeStrict(text)) << text;
}

TEST(UnicodeText, CountsUtf16Units)
{
    EXPECT_EQ(unicode_text::utf16Length(""), 0u);
    EXPECT_EQ(unicode_text::utf16Length("abc"), 3u);
    EXPECT_EQ(unicode_text::utf16Length("小雪"), 2u);
    EXPECT_EQ(unicode_text::utf16Length("🌸"), 2u);
    EXPECT_EQ(unicode_text::utf16Length("👩‍👩‍👧"), 8u);  // three people and two joiners
    // Bytes that are not valid UTF-8 are not rejected. Each one counts as one unit.
    EXPECT_EQ(unicode_text::utf16Length("\xff\xfe"), 2u);
}

TEST(UnicodeText, TrimsExactlyTheCodeWhiteSpace)
{
    EXPECT_EQ(unicode_text::trimCodeWhitespace(" \t\r\n\v\f\u0085\u00a0\u3000\u2028\u2029x y\u202f\u205f\u1680\u2000\u200a"), "x y");
    // Zero-width space and the byte-order mark are not White_Space, so they stay.
    EXPECT_EQ(unicode_text::trimCodeWhitespace("\u200bx\u200b"), "\u200bx\u200b");
    EXPECT_EQ(unicode_text::trimCodeWhitespace("\ufeffx"), "\ufeffx");
    EXPECT_EQ(unicode_text::trimCodeWhitespace("   "), "");
    // Invalid UTF-8 at the edges stops the trim, so nothing is removed.
    EXPECT_EQ(unicode_text::trimCodeWhitespace("\xff x \xff"), "\xff x \xff");
}

}  // namespace
