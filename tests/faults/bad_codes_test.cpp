// Collection codes and gift links that must never become a kept letter. Every bad code is tried
// twice: pasted into the import dialog (nothing kept, the one "unreadable" alert) and carried,
// percent-encoded byte for byte, by a gift link (nothing kept, nothing shown, nothing asked).
// Links that are broken in their own right follow in a second table.
#include <cctype>
#include <map>
#include <string>
#include <vector>

#include "gift/base64.h"
#include "unit/garden_fixture.h"

namespace {

// `name` labels each row in SCOPED_TRACE output, and `text` is the exact input tried.
struct BadInput {
    std::string name;
    std::string text;
};

// Base64-encodes the bytes and switches to the URL-safe alphabet. Trailing padding is dropped and
// the "KQ1." prefix added. Example: "ab" encodes as "YWI=", which becomes "KQ1.YWI".
std::string codeOfBytes(std::string_view bytes)
{
    std::string body = base64::encode(bytes);
    for (char& c : body) {
        // '+' and '/' map to '-' and '_', so codes built here never contain characters that a link
        // would have to escape.
        if (c == '+') c = '-';
        else if (c == '/') c = '_';
    }
    while (!body.empty() && body.back() == '=') body.pop_back();
    return "KQ1." + body;
}

// The snow letter's JSON with one member's text replaced, for codes that differ in one rule only.
std::string snowJsonWith(const std::string& member, const std::string& jsonValue)
{
    // Values are raw JSON text, which is why strings carry their own quotes. The fixed order keeps
    // every rebuilt letter identical to the snow letter except for the one replaced member.
    const std::vector<std::pair<std::string, std::string>> members = {
        {"v", "1"}, {"month", "3"}, {"day", "8"}, {"who", "\"小雪\""}, {"note", "\"生日快乐\""}, {"entrance", "\"seed\""}};
    std::string json = "{";
    for (const auto& [name, value] : members) {
        // An empty replacement removes the member entirely; the "entrance missing" row relies on
        // this.
        if (name == member && jsonValue.empty()) continue;
        // Once anything follows the opening brace, each new member is preceded by a comma.
        if (json.size() > 1) json += ",";
        // Example: member "month" with value "13" gives {"v":1,"month":13,"day":8,…} with every
        // other member unchanged.
        json += "\"" + name + "\":" + (name == member ? jsonValue : value);
    }
    return json + "}";
}

std::string snowCodeWith(const std::string& member, const std::string& jsonValue)
{
    return codeOfBytes(snowJsonWith(member, jsonValue));
}

// Every byte outside the unreserved set escaped; with `everything`, every byte.
std::string percentEncoded(std::string_view bytes, bool everything = false)
{
    // Uppercase digits, so a byte such as 0x2B is written as "%2B".
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    for (const char ch : bytes) {
        // The cast to unsigned char keeps bytes at 0x80 and above valid for std::isalnum and for
        // the nibble lookups.
        const auto c = static_cast<unsigned char>(ch);
        // Letters, digits and "-_.~" pass through unchanged unless `everything` is set. With it,
        // "K" becomes "%4B".
        if (!everything && (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~')) {
            out += ch;
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// A count of zero gives an empty string.
std::string repeated(std::string_view unit, std::size_t count)
{
    std::string out;
    for (std::size_t i = 0; i < count; ++i) out += unit;
    return out;
}

// The snow letter's JSON padded with spaces after the object to `bytes` bytes: still the letter.
std::string paddedSnowJson(std::size_t bytes)
{
    std::string json = *snowLetter().json();
    // Pads with trailing spaces when `bytes` exceeds the JSON length. The callers pass sizes
    // larger than the letter; a smaller size would cut the JSON short.
    json.resize(bytes, ' ');
    return json;
}

std::vector<BadInput> badCodes()
{
    const std::string snow = kSnowCode;
    // Everything after the four-character "KQ1." prefix, so each row below can splice faults into
    // the body or put a different prefix in front of it.
    const std::string body = snow.substr(4);
    // Each row changes one thing about a code that would otherwise read. For the 10000-byte row,
    // 7497 bytes is exactly 2499 base64 groups, so 9996 characters with no padding plus the
    // 4-character prefix.
    return {
        // Prefix and length.
        {"empty text", ""},
        {"white space only", " \t\n\u3000"},
        {"prefix alone", "KQ1."},
        {"prefix in lower case", "kq1." + body},
        {"prefix missing", body},
        {"other version", "KQ2." + body},
        {"full-width full stop in the prefix", "KQ1\u3002" + body},
        {"prefix twice", "KQ1." + snow},
        {"10000 bytes, the letter itself readable", codeOfBytes(paddedSnowJson(7497))},
        {"a megabyte of base64 letters", "KQ1." + std::string(1 << 20, 'A')},
        {"a megabyte of white space inside", "KQ1.eyJ2" + std::string(1 << 20, ' ') + "IjoxfQ"},
        // Base64.
        {"body length leaves remainder 1", snow + "A"},
        {"last character missing", snow.substr(0, snow.size() - 1)},
        {"half the body", snow.substr(0, 4 + body.size() / 2)},
        {"non-zero leftover bits", snow.substr(0, snow.size() - 1) + "1"},
        {"padding inside the body", "KQ1." + body.substr(0, 8) + "==" + body.substr(8)},
        {"three padding characters", snow + "==="},
        {"a star inside", "KQ1." + body.substr(0, 10) + "*" + body.substr(11)},
        {"a full stop inside", "KQ1." + body.substr(0, 10) + "." + body.substr(11)},
        {"full-width letters", "KQ1.\uFF45\uFF59\uFF4A" + body.substr(3)},
        {"percent-encoded body", "KQ1." + percentEncoded(body.substr(0, 6), true) + body.substr(6)},
        {"the whole link pasted", "quillmoor://keep?gift=" + snow},
        // Control characters, NUL and broken UTF-8 in the pasted text.
        {"line break inside", "KQ1." + body.substr(0, 20) + "\n" + body.substr(20)},
        {"tab inside", "KQ1." + body.substr(0, 20) + "\t" + body.substr(20)},
        {"NUL at the end", snow + std::string(1, '\0')},
        {"NUL in the middle", "KQ1." + body.substr(0, 20) + std::string(1, '\0') + body.substr(20)},
        {"NUL before the prefix", std::string(1, '\0') + snow},
        {"escape character around", "\x1B" + snow + "\x1B"},
        {"DEL after", snow + "\x7F"},
        {"U+0001 before", "\x01" + snow},
        {"zero-width space before", "\u200B" + snow},
        {"byte-order mark before", "\xEF\xBB\xBF" + snow},
        {"lone continuation byte after", snow + "\x80"},
        {"truncated UTF-8 sequence after", snow + "\xE3\x80"},
        {"invalid byte 0xFF before", "\xFF" + snow},
        {"overlong encoding of a space around", "\xC0\xA0" + snow + "\xC0\xA0"},
        {"encoded surrogate around", "\xED\xA0\x80" + snow},
        {"markup instead of a code", "<script>alert(1)</script>"},
        // The JSON inside.
        {"month 13", snowCodeWith("month", "13")},
        {"month 0", snowCodeWith("month", "0")},
        {"month -1", snowCodeWith("month", "-1")},
        {"month beyond 64 bits", snowCodeWith("month", "9223372036854775808")},
        {"month 1e400", snowCodeWith("month", "1e400")},
        {"fractional month", snowCodeWith("month", "3.5")},
        {"day 0", snowCodeWith("day", "0")},
        {"February 30", codeOfBytes(R"({"v":1,"month":2,"day":30,"who":"","note":"","entrance":"seed"})")},
        {"April 31", codeOfBytes(R"({"v":1,"month":4,"day":31,"who":"","note":"","entrance":"seed"})")},
        {"version 2", snowCodeWith("v", "2")},
        {"version 0", snowCodeWith("v", "0")},
        {"version as a string", snowCodeWith("v", "\"1\"")},
        {"month as a boolean", snowCodeWith("month", "true")},
        {"who as a number", snowCodeWith("who", "7")},
        {"note null", snowCodeWith("note", "null")},
        {"entrance missing", snowCodeWith("entrance", "")},
        {"entrance in upper case", snowCodeWith("entrance", "\"Seed\"")},
        {"entrance with a trailing space", snowCodeWith("entrance", "\"bell \"")},
        {"entrance empty", snowCodeWith("entrance", "\"\"")},
        {"who of 49 units", snowCodeWith("who", "\"" + std::string(49, 'w') + "\"")},
        {"who of 25 emoji", snowCodeWith("who", "\"" + repeated("🌸", 25) + "\"")},
        {"note of 441 units", snowCodeWith("note", "\"" + std::string(441, 'n') + "\"")},
        {"lone surrogate escape in who", snowCodeWith("who", R"("\ud83c")")},
        {"invalid UTF-8 in note", snowCodeWith("note", "\"\xFF\xFE\"")},
        {"raw NUL inside a text", snowCodeWith("note", std::string("\"a\0b\"", 5))},
        {"NUL after the object", codeOfBytes(*snowLetter().json() + std::string(1, '\0'))},
        {"text after the object", codeOfBytes(*snowLetter().json() + "x")},
        {"two objects", codeOfBytes(*snowLetter().json() + *snowLetter().json())},
        {"comment inside", codeOfBytes("/* hi */" + *snowLetter().json())},
        {"byte-order mark before the JSON", codeOfBytes("\xEF\xBB\xBF" + *snowLetter().json())},
        {"top-level array", codeOfBytes("[" + *snowLetter().json() + "]")},
        {"top-level string", codeOfBytes("\"" + snow + "\"")},
        {"4000 nested arrays", codeOfBytes(std::string(4000, '[') + std::string(4000, ']'))},
        {"not JSON", codeOfBytes("hello")},
        {"no bytes at all", codeOfBytes("")},
    };
}

// Links that are wrong before their code is even read.
std::vector<BadInput> badLinks()
{
    const std::string snow = kSnowCode;
    // Every row except the empty ones reuses the snow code, so a link fails only because of its
    // scheme, host, query or escaping.
    return {
        {"empty link", ""},
        {"scheme alone", "quillmoor:"},
        {"no host", "quillmoor:///keep?gift=" + snow},
        {"host in the path", "quillmoor:keep?gift=" + snow},
        {"scheme in upper case", "QUILLMOOR://keep?gift=" + snow},
        {"host in upper case", "quillmoor://KEEP?gift=" + snow},
        {"host with a trailing dot", "quillmoor://keep.?gift=" + snow},
        {"host percent-encoded", "quillmoor://%6Beep?gift=" + snow},
        {"other host", "quillmoor://open?gift=" + snow},
        {"file URL", "file:///tmp/card.html?gift=" + snow},
        {"web address", "https://keep/?gift=" + snow},
        {"script address", "javascript:alert(1)//quillmoor://keep?gift=" + snow},
        {"no query", "quillmoor://keep/" + snow},
        {"query inside the fragment", "quillmoor://keep#?gift=" + snow},
        {"item name in upper case", "quillmoor://keep?Gift=" + snow},
        {"item name with an encoded equals sign", "quillmoor://keep?gift%3D=" + snow},
        {"item without a value", "quillmoor://keep?gift"},
        {"empty value", "quillmoor://keep?gift="},
        {"first gift item unreadable", "quillmoor://keep?gift=KQ1.&gift=" + snow},
        {"a lone percent sign", "quillmoor://keep?gift=%" + snow},
        {"percent with one hex digit", "quillmoor://keep?gift=%4" },
        {"percent with non-hex digits", "quillmoor://keep?gift=%GG" + snow},
        {"percent-encoded NUL in the code", "quillmoor://keep?gift=KQ1.eyJ2%00" + snow.substr(8)},
        {"percent-encoded line break inside", "quillmoor://keep?gift=KQ1.eyJ2%0A" + snow.substr(8)},
        {"percent-encoded invalid UTF-8", "quillmoor://keep?gift=%FF%FE" + snow},
        {"percent-encoded overlong slash", "quillmoor://keep?gift=%C0%AF" + snow},
        {"percent-encoded space inside, as a form would write plus", "quillmoor://keep?gift=KQ1.eyJ2%20" + snow.substr(8)},
        {"raw space inside", "quillmoor://keep?gift=KQ1.eyJ2 " + snow.substr(8)},
        {"raw NUL inside", "quillmoor://keep?gift=" + snow.substr(0, 20) + std::string(1, '\0') + snow.substr(20)},
        {"raw control character", "quillmoor://keep?gift=\x01" + snow},
        {"raw invalid UTF-8", "quillmoor://keep?gift=\xFF" + snow},
        {"raw non-ASCII text", "quillmoor://keep?gift=小雪"},
        {"a megabyte of query", "quillmoor://keep?gift=KQ1." + std::string(1 << 20, 'A')},
        {"a hundred thousand empty items", "quillmoor://keep?" + repeated("&", 100000)},
        {"a megabyte of percent escapes", "quillmoor://keep?gift=" + repeated("%41", 350000)},
    };
}

// Nothing the user has may change: the kept letter, the store, the surface, the page.
void expectNothingKept(GardenWorld& world, const std::map<std::string, FakeDefaultsStore::Stored, std::less<>>& stored)
{
    // The winter letter was kept before launch, so any successful read would replace it here.
    EXPECT_EQ(world.g->saved, winterLetter());
    // Compared with the store as it stood after launch, so writes made during launch do not count
    // against the input.
    EXPECT_EQ(world.fake.defaults.values, stored);
    EXPECT_TRUE(world.openedLetters().empty());
    EXPECT_FALSE(world.g->isShowingPendant());
}

class BadInputWorld : public GardenWorld {
public:
    // Each row gets a freshly launched garden that already keeps the winter letter. The store
    // snapshot and the cleared log then measure only what the input itself does.
    BadInputWorld()
    {
        storeKept(winterLetter(), false);
        launchReady();
        stored = fake.defaults.values;
        // Cleared after the snapshot, so launch's own calls never show up in the silence checks
        // below.
        fake.log.clear();
    }
    std::map<std::string, FakeDefaultsStore::Stored, std::less<>> stored;
};

}  // namespace

TEST(BadCodes, PastedIntoTheImportDialogKeepNothingAndSayOnce)
{
    for (const auto& bad : badCodes()) {
        SCOPED_TRACE(bad.name);
        // Confirms the parser itself refuses the code before the dialog is exercised. As an
        // ASSERT, a failure ends the whole test, skipping the remaining rows.
        ASSERT_FALSE(Gift::fromCode(bad.text));
        BadInputWorld world;
        // Queues the answer for the import dialog: the first button, with the bad text as what the
        // user typed.
        world.fake.alertPresenter.answers.push_back({kAlertFirstButtonReturn, bad.text});
        world.g->importCode();
        expectNothingKept(world, world.stored);
        // Exactly two alerts: the import dialog itself and then a single error, with no repeats or
        // further prompts.
        ASSERT_EQ(world.fake.alertPresenter.shown.size(), 2u);
        // The same message for every kind of bad code, whatever the fault was.
        EXPECT_EQ(world.fake.alertPresenter.shown[1].messageText, "收藏码不完整");
    }
}

TEST(BadCodes, CarriedByGiftLinksAreIgnoredSilently)
{
    for (const auto& bad : badCodes()) {
        SCOPED_TRACE(bad.name);
        BadInputWorld world;
        // Escapes every byte outside the unreserved set, so white space, NUL and broken UTF-8
        // reach the code reader exactly as listed after the link is decoded.
        world.fake.openURLs({"quillmoor://keep?gift=" + percentEncoded(bad.text)});
        expectNothingKept(world, world.stored);
        EXPECT_TRUE(world.fake.alertPresenter.shown.empty());
        // The streamed front() is evaluated only when the check fails, that is when the log is not
        // empty, so it always has an entry to print.
        EXPECT_TRUE(world.fake.log.entries().empty()) << world.fake.log.entries().front();
    }
}

TEST(BadLinks, AreIgnoredSilently)
{
    for (const auto& bad : badLinks()) {
        SCOPED_TRACE(bad.name);
        BadInputWorld world;
        // The text goes in as written, with no escaping, because these rows are faults in the
        // link's own shape.
        world.fake.openURLs({bad.text});
        expectNothingKept(world, world.stored);
        EXPECT_TRUE(world.fake.log.entries().empty()) << world.fake.log.entries().front();
    }
}

// The fixtures above are only bad for the reason their names give: the same shapes with the
// fault taken out are read.
TEST(BadCodes, TheirGoodTwinsAreRead)
{
    const std::string snow = kSnowCode;
    // Mirrors rows of the bad tables with the fault removed: one byte shorter, surrounding white
    // space that gets trimmed, an escaped link, and a valid gift item coming first.
    const std::vector<BadInput> good = {
        {"9999 bytes", codeOfBytes(paddedSnowJson(7496))},
        {"the snow JSON rebuilt", snowCodeWith("month", "3")},
        {"white space around", " \t\n\u3000" + snow + "\r\n"},
        {"percent-encoded link", "quillmoor://keep?gift=" + percentEncoded(snow)},
        {"link with other items first", "quillmoor://keep/path?x=1&gift=" + snow + "&gift=KQ1."},
    };
    // 7496 bytes is 2498 groups plus 2 leftover bytes, giving 9992 + 3 characters once the padding
    // is dropped. With the 4-character prefix that is 9999.
    ASSERT_EQ(good[0].text.size(), 9999u);  // one byte short of its bad twin
    for (const auto& row : good) {
        SCOPED_TRACE(row.name);
        BadInputWorld world;
        // Links go through the URL handler and everything else through the import dialog,
        // mirroring the two bad-code tests.
        if (row.text.starts_with("quillmoor:")) {
            world.fake.openURLs({row.text});
        } else {
            world.fake.alertPresenter.answers.push_back({kAlertFirstButtonReturn, row.text});
            world.g->importCode();
        }
        // Both the letter in memory and the stored copy must now be the snow letter, replacing the
        // winter letter kept at set-up.
        EXPECT_EQ(world.g->saved, snowLetter());
        EXPECT_EQ(world.storedLetter(), snowLetter());
    }
}
