/*
 * Pins down the Gift letter format: the exact JSON and code of one worked letter, the validity
 * rules, the JSON writer's failures and escaping, round trips through decode and fromCode, the
 * shape of object(), and which byte strings decode accepts. decode parses JSON and also applies
 * the validity rules, and fromCode accepts a code with white space around it. Both readers are
 * also checked against a vector file shared with the page. The worked letter here has the same
 * fields as snowLetter in the fixture.
 */
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "gift/gift.h"

namespace {

// The length is consistent with "KQ1." plus unpadded URL-safe Base64 of the 80-byte JSON: ceil(80
// × 4 / 3) = 107 characters, and 4 + 107 = 111.
const std::string kWorkedCode =
    "KQ1.eyJ2IjoxLCJtb250aCI6MywiZGF5Ijo4LCJ3aG8iOiLlsI_pm6oiLCJub3RlIjoi55Sf5pel5b-r5LmQIiwiZW50cmFuY2UiOiJzZWVkIn0";
// Its size of 80 bytes counts each CJK character as three UTF-8 bytes.
const std::string kWorkedJson = R"({"v":1,"month":3,"day":8,"who":"小雪","note":"生日快乐","entrance":"seed"})";

Gift workedLetter() { return Gift{1, 3, 8, "小雪", "生日快乐", "seed"}; }

// Concatenates piece the given number of times; zero or fewer gives an empty string.
std::string repeat(const std::string& piece, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

const std::string kBlossom = "🌸";  // outside the BMP: two UTF-16 units

TEST(GiftWorkedExample, WritesTheExactJsonAndCode)
{
    const Gift gift = workedLetter();
    EXPECT_EQ(gift.json(), kWorkedJson);
    EXPECT_EQ(kWorkedJson.size(), 80u);
    EXPECT_EQ(gift.code(), kWorkedCode);
    EXPECT_EQ(kWorkedCode.size(), 111u);
}

TEST(GiftWorkedExample, ReadsBack)
{
    EXPECT_EQ(Gift::fromCode(kWorkedCode), workedLetter());
    EXPECT_EQ(Gift::decode(kWorkedJson), workedLetter());
}

struct ValidityCase {
    const char* name;
    Gift gift;
    bool valid;
};

// The rows show that who is limited to 48 and note to 440 UTF-16 code units, not bytes or
// characters. Days must exist in their month, with February 29 allowed, v must be 1, and entrance
// must be exactly seed or bell.
TEST(GiftValidity, FollowsEveryRule)
{
    // Worked counts: 24 blossoms are 48 units; 48 CJK characters are 48 units despite 144 bytes;
    // each e plus combining accent is two units; 219 blossoms plus "ab" give 438 + 2 = 440, and
    // 220 blossoms plus "a" give 441.
    const std::vector<ValidityCase> cases = {
        {"worked example", workedLetter(), true},
        {"bell", {1, 3, 8, "", "", "bell"}, true},
        {"February 29", {1, 2, 29, "", "", "seed"}, true},
        {"February 30", {1, 2, 30, "", "", "seed"}, false},
        {"April 31", {1, 4, 31, "", "", "seed"}, false},
        {"December 31", {1, 12, 31, "", "", "seed"}, true},
        {"day 0", {1, 1, 0, "", "", "seed"}, false},
        {"negative day", {1, 1, -1, "", "", "seed"}, false},
        {"month 0", {1, 0, 1, "", "", "seed"}, false},
        {"month 13", {1, 13, 1, "", "", "seed"}, false},
        {"negative month", {1, -3, 1, "", "", "seed"}, false},
        {"huge month", {1, INT64_MAX, 1, "", "", "seed"}, false},
        {"v 0", {0, 3, 8, "", "", "seed"}, false},
        {"v 2", {2, 3, 8, "", "", "seed"}, false},
        {"who of 48 ASCII", {1, 3, 8, std::string(48, 'a'), "", "seed"}, true},
        {"who of 49 ASCII", {1, 3, 8, std::string(49, 'a'), "", "seed"}, false},
        {"who of 24 emoji", {1, 3, 8, repeat(kBlossom, 24), "", "seed"}, true},
        {"who of 25 emoji", {1, 3, 8, repeat(kBlossom, 25), "", "seed"}, false},
        {"who of 48 CJK (144 bytes)", {1, 3, 8, repeat("雪", 48), "", "seed"}, true},
        {"note of 440 units", {1, 3, 8, "", repeat(kBlossom, 219) + "ab", "seed"}, true},
        {"note of 441 units", {1, 3, 8, "", repeat(kBlossom, 220) + "a", "seed"}, false},
        {"combining marks count each", {1, 3, 8, repeat("e\u0301", 24), "", "seed"}, true},
        {"combining marks over the limit", {1, 3, 8, repeat("e\u0301", 24) + "x", "", "seed"}, false},
        {"entrance upper case", {1, 3, 8, "", "", "Seed"}, false},
        {"entrance with trailing space", {1, 3, 8, "", "", "seed "}, false},
        {"entrance empty", {1, 3, 8, "", "", ""}, false},
        {"entrance other", {1, 3, 8, "", "", "bloom"}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(c.gift.valid(), c.valid) << c.name;
}

TEST(GiftJson, FailsOnlyOnInvalidUtf8)
{
    // json() returns an empty optional for text that is not UTF-8, and code() fails along with it.
    Gift gift = workedLetter();
    gift.note = "ok\xff";
    EXPECT_FALSE(gift.json());
    EXPECT_FALSE(gift.code());
    gift.note = "\xed\xa0\x80";  // an encoded surrogate is not UTF-8
    EXPECT_FALSE(gift.json());

    // The writer does not check validity, and escapes what JSON needs escaped.
    const Gift odd{7, 99, -1, "\"\\\n\x01", "", "x"};
    EXPECT_EQ(odd.json(), R"({"v":7,"month":99,"day":-1,"who":"\"\\\n\u0001","note":"","entrance":"x"})");
}

TEST(GiftJson, RoundTripsThroughDecode)
{
    // The second letter sits at the limits: 24 blossoms are 48 units in who, and 62 copies of the
    // seven-character piece give 434 units in note. The third carries an embedded NUL, built with
    // an explicit length so the text is not cut short.
    const std::vector<Gift> letters = {
        workedLetter(),
        {1, 2, 29, repeat(kBlossom, 24), repeat("\"<>&\\/\t", 62), "seed"},
        {1, 12, 31, "", std::string("a\0b", 3), "seed"},
    };
    for (const Gift& gift : letters) {
        const auto json = gift.json();
        ASSERT_TRUE(json);
        EXPECT_EQ(Gift::decode(*json), gift) << *json;
        const auto code = gift.code();
        ASSERT_TRUE(code);
        EXPECT_EQ(Gift::fromCode(*code), gift) << *code;
        // Every character must be a letter, a digit, '-', '_' or '.', so the writer emits no '='
        // padding, no '+' and no '/'.
        EXPECT_EQ(code->find_first_not_of("KQ1.ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
                  std::string::npos);
    }
}

TEST(GiftObject, HoldsSixMembersWithIntegerNumbers)
{
    // Numbers must come out as integer values, not floating ones, and the three texts as strings.
    const Value object = workedLetter().object();
    ASSERT_TRUE(object.dictionary());
    EXPECT_EQ(object.dictionary()->size(), 6u);
    for (const char* key : {"v", "month", "day"}) ASSERT_TRUE(object.find(key) && object.find(key)->integer()) << key;
    for (const char* key : {"who", "note", "entrance"}) ASSERT_TRUE(object.find(key) && object.find(key)->text()) << key;
    EXPECT_EQ(*object.find("month")->integer(), 3);
    EXPECT_EQ(*object.find("who")->text(), "小雪");
}

struct DecodeCase {
    const char* name;
    std::string bytes;
    bool reads;
};

// Replaces only the first occurrence of from; if from is absent, find returns npos and replace
// throws std::out_of_range.
std::string withMember(const std::string& from, const std::string& to)
{
    std::string json = kWorkedJson;
    json.replace(json.find(from), from.size(), to);
    return json;
}

TEST(GiftDecode, AcceptsOnlyTheJsonFormOfAValidLetter)
{
    // The rows show what decode tolerates. Extra members are ignored, even deeply nested ones. The
    // last of duplicated members counts. A number written as 1.0, 1e0 or 10e-1 passes, while a
    // fractional month fails. Only one top-level object of valid UTF-8 passes: a byte-order mark,
    // trailing bytes including a NUL, or a lone surrogate escape fail, while an escaped surrogate
    // pair and an escaped NUL inside a text pass. The result must also be a valid letter.
    const std::vector<DecodeCase> cases = {
        {"worked example", kWorkedJson, true},
        {"white space around and inside", " \n{ \"v\" : 1 ,\"month\":3,\"day\":8,\"who\":\"小雪\",\"note\":\"生日快乐\",\"entrance\":\"seed\" }\t", true},
        {"members in another order", R"({"entrance":"seed","note":"生日快乐","who":"小雪","day":8,"month":3,"v":1})", true},
        {"seventh member", withMember("\"v\":1", "\"v\":1,\"extra\":[null,{}]"), true},
        {"seventh member null", withMember("\"v\":1", "\"v\":1,\"from\":null"), true},
        {"v written 1.0", withMember("\"v\":1", "\"v\":1.0"), true},
        {"v written 1e0", withMember("\"v\":1", "\"v\":1e0"), true},
        {"v written 10e-1", withMember("\"v\":1", "\"v\":10e-1"), true},
        {"month 3.5", withMember("\"month\":3", "\"month\":3.5"), false},
        {"month beyond 64 bits", withMember("\"month\":3", "\"month\":18446744073709551616"), false},
        {"month 2^64-1", withMember("\"month\":3", "\"month\":18446744073709551615"), false},
        {"month 1e400", withMember("\"month\":3", "\"month\":1e400"), false},
        {"duplicate, last wins", withMember("\"month\":3", "\"month\":13,\"month\":3"), true},
        {"duplicate, last invalid", withMember("\"month\":3", "\"month\":3,\"month\":13"), false},
        {"v as string", withMember("\"v\":1", "\"v\":\"1\""), false},
        {"v as boolean", withMember("\"v\":1", "\"v\":true"), false},
        {"v null", withMember("\"v\":1", "\"v\":null"), false},
        {"day as array", withMember("\"day\":8", "\"day\":[8]"), false},
        {"who as number", withMember("\"who\":\"小雪\"", "\"who\":5"), false},
        {"note null", withMember("\"note\":\"生日快乐\"", "\"note\":null"), false},
        {"entrance as object", withMember("\"entrance\":\"seed\"", "\"entrance\":{}"), false},
        {"missing entrance", withMember(",\"entrance\":\"seed\"", ""), false},
        {"missing v", withMember("\"v\":1,", ""), false},
        {"member name in other case", withMember("\"month\"", "\"Month\""), false},
        {"empty buffer", "", false},
        {"array", "[" + kWorkedJson + "]", false},
        {"string", "\"KQ1.\"", false},
        {"null", "null", false},
        {"not JSON", "hello", false},
        {"trailing garbage", kWorkedJson + "x", false},
        {"two documents", kWorkedJson + kWorkedJson, false},
        {"truncated", kWorkedJson.substr(0, 40), false},
        {"byte-order mark", "\xEF\xBB\xBF" + kWorkedJson, false},
        {"invalid UTF-8", withMember("小雪", "\xC3\x28"), false},
        {"overlong UTF-8", withMember("小雪", "\xC0\xAF"), false},
        {"lone surrogate escape", withMember("小雪", "\\ud800"), false},
        {"escaped surrogate pair", withMember("小雪", "\\ud83c\\udf38"), true},
        {"raw control character", withMember("小雪", "a\x01"), false},
        {"NUL byte outside a text", std::string("{\0}", 3), false},
        {"NUL byte after the document", kWorkedJson + std::string(1, '\0'), false},
        {"escaped NUL inside a text", withMember("小雪", "\\u0000"), true},
        {"invalid letter", withMember("\"day\":8", "\"day\":0"), false},
        {"deep nesting in an extra member", withMember("\"v\":1", "\"x\":" + std::string(4000, '[') + std::string(4000, ']') + ",\"v\":1"), true},
        {"unbalanced nesting", std::string(8000, '['), false},
    };
    for (const auto& c : cases) EXPECT_EQ(Gift::decode(c.bytes).has_value(), c.reads) << c.name;
}

TEST(GiftDecode, SetsTheEntranceToSeed)
{
    // A bell letter decodes with its entrance replaced by seed, even though the validity check
    // accepts bell.
    const auto gift = Gift::decode(withMember("seed", "bell"));
    ASSERT_TRUE(gift);
    EXPECT_EQ(gift->entrance, "seed");
}

TEST(GiftDecode, ReadsUpTo8191Bytes)
{
    // 8191 − 80 = 8111 trailing spaces bring the buffer to exactly 8191 bytes; one more space is
    // refused even though the JSON is unchanged.
    const std::string padded8191 = kWorkedJson + std::string(8191 - kWorkedJson.size(), ' ');
    const std::string padded8192 = padded8191 + " ";
    EXPECT_EQ(Gift::decode(padded8191), workedLetter());
    EXPECT_FALSE(Gift::decode(padded8192));
}

// The table shared with the page's own reader.
TEST(GiftFromCode, AgreesWithTheSharedVectors)
{
    std::ifstream file(std::string(AMBER_VECTORS_DIR) + "/codes.json");
    ASSERT_TRUE(file) << "missing tests/vectors/codes.json";
    const auto vectors = nlohmann::json::parse(file);
    ASSERT_FALSE(vectors.empty());
    // Each vector has a name, a code and a gift; a null gift means fromCode must refuse the code.
    for (const auto& vector : vectors) {
        const std::string name = vector.at("name");
        const auto gift = Gift::fromCode(vector.at("code").get<std::string>());
        const auto& expected = vector.at("gift");
        if (expected.is_null()) {
            EXPECT_FALSE(gift) << name;
            continue;
        }
        ASSERT_TRUE(gift) << name;
        // The Gift is built from the vector's JSON values through nlohmann's implicit conversions,
        // in the order v, month, day, who, note, entrance.
        const Gift want{expected.at("v"), expected.at("month"), expected.at("day"),
                        expected.at("who"), expected.at("note"), expected.at("entrance")};
        EXPECT_EQ(*gift, want) << name;
    }
}

TEST(GiftFromCode, HandlesArbitraryBytes)
{
    // Trimming must stop at bytes that are not UTF-8 instead of walking past them.
    const std::vector<std::string> texts = {
        "\xff", "\xe3\x80", kWorkedCode + "\xe3\x80", "\xe3\x80" + kWorkedCode, std::string("\0KQ1.", 5),
        "KQ1." + std::string(9995, '='), "KQ1." + std::string(9995, 'A'),
    };
    for (const auto& text : texts) EXPECT_FALSE(Gift::fromCode(text)) << text.size();
    // The length limit applies after trimming.
    EXPECT_TRUE(Gift::fromCode(std::string(1 << 20, ' ') + kWorkedCode));
}

}  // namespace
