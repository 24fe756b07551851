#include "gift/gift.h"

#include <array>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "gift/base64.h"
#include "gift/unicode_text.h"

// Choices of the JSON reader where the format leaves room:
// - A number member must hold a whole value within the signed 64-bit range. A whole value written
//   with a fraction or an exponent (1.0, 1e0) counts, as it does for the page's script reader.
// - Of duplicate member names the last one counts, as in the page's script reader.
// - A byte-order mark is refused: the JSON form is written without one, and the page's reader
//   does not skip it either.
// - Only UTF-8 is read; invalid UTF-8, escapes of lone surrogates and raw NUL bytes are refused.

namespace {

constexpr std::size_t kMaxJsonBytes = 8191;
constexpr std::size_t kMaxCodeBytes = 9999;
constexpr std::size_t kMaxWhoUnits = 48;
constexpr std::size_t kMaxNoteUnits = 440;
constexpr std::string_view kCodePrefix = "KQ1.";
constexpr std::array<std::int64_t, 12> kDaysInMonth = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

using Json = nlohmann::json;

std::optional<std::int64_t> wholeNumber(const Json& value)
{
    if (value.is_number_unsigned()) {
        const auto n = value.get<std::uint64_t>();
        if (n > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
        return static_cast<std::int64_t>(n);
    }
    if (value.is_number_integer()) return value.get<std::int64_t>();
    if (value.is_number_float()) {
        const double d = value.get<double>();
        constexpr double kTwoTo63 = 9223372036854775808.0;
        if (!std::isfinite(d) || std::trunc(d) != d || d < -kTwoTo63 || d >= kTwoTo63) return std::nullopt;
        return static_cast<std::int64_t>(d);
    }
    return std::nullopt;
}

std::optional<std::string> textMember(const Json& value)
{
    if (!value.is_string()) return std::nullopt;
    return value.get<std::string>();
}

// The JSON reader: an object with the six members of the right types; the record is unchecked.
std::optional<Gift> readJson(std::string_view bytes)
{
    if (bytes.starts_with("\xEF\xBB\xBF")) return std::nullopt;
    // A raw NUL is never part of JSON text, but the parser would take it for the end of input.
    if (bytes.find('\0') != std::string_view::npos) return std::nullopt;
    const Json document = Json::parse(bytes.begin(), bytes.end(), nullptr, /*allow_exceptions=*/false);
    if (document.is_discarded() || !document.is_object()) return std::nullopt;

    const auto member = [&](const char* name) -> const Json* {
        const auto it = document.find(name);
        return it == document.end() ? nullptr : &*it;
    };
    const Json *v = member("v"), *month = member("month"), *day = member("day");
    const Json *who = member("who"), *note = member("note"), *entrance = member("entrance");
    if (!v || !month || !day || !who || !note || !entrance) return std::nullopt;

    Gift gift;
    const auto vValue = wholeNumber(*v), monthValue = wholeNumber(*month), dayValue = wholeNumber(*day);
    const auto whoText = textMember(*who), noteText = textMember(*note), entranceText = textMember(*entrance);
    if (!vValue || !monthValue || !dayValue || !whoText || !noteText || !entranceText) return std::nullopt;
    gift.v = *vValue;
    gift.month = *monthValue;
    gift.day = *dayValue;
    gift.who = *whoText;
    gift.note = *noteText;
    gift.entrance = *entranceText;
    return gift;
}

}  // namespace

bool Gift::valid() const
{
    if (v != 1) return false;
    if (month < 1 || month > 12) return false;
    if (day < 1 || day > kDaysInMonth[static_cast<std::size_t>(month - 1)]) return false;
    if (unicode_text::utf16Length(who) > kMaxWhoUnits) return false;
    if (unicode_text::utf16Length(note) > kMaxNoteUnits) return false;
    return entrance == "seed" || entrance == "bell";
}

std::optional<std::string> Gift::json() const
{
    if (!unicode_text::isValidUtf8(who) || !unicode_text::isValidUtf8(note) || !unicode_text::isValidUtf8(entrance))
        return std::nullopt;
    // Members in field order: the worked example of the collection code depends on it.
    nlohmann::ordered_json document;
    document["v"] = v;
    document["month"] = month;
    document["day"] = day;
    document["who"] = who;
    document["note"] = note;
    document["entrance"] = entrance;
    return document.dump();
}

std::optional<std::string> Gift::code() const
{
    const auto bytes = json();
    if (!bytes) return std::nullopt;
    std::string body = base64::encode(*bytes);
    for (char& c : body) {
        if (c == '+') c = '-';
        else if (c == '/') c = '_';
    }
    while (!body.empty() && body.back() == '=') body.pop_back();
    return std::string(kCodePrefix) + body;
}

Value Gift::object() const
{
    return Value::Dictionary{
        {"v", v}, {"month", month}, {"day", day}, {"who", who}, {"note", note}, {"entrance", entrance},
    };
}

std::optional<Gift> Gift::decode(std::string_view bytes)
{
    if (bytes.size() > kMaxJsonBytes) return std::nullopt;
    auto gift = readJson(bytes);
    if (!gift || !gift->valid()) return std::nullopt;
    gift->entrance = "seed";
    return gift;
}

std::optional<Gift> Gift::fromCode(std::string_view text)
{
    const std::string_view trimmed = unicode_text::trimCodeWhitespace(text);
    if (trimmed.size() > kMaxCodeBytes) return std::nullopt;
    if (!trimmed.starts_with(kCodePrefix)) return std::nullopt;

    std::string body(trimmed.substr(kCodePrefix.size()));
    for (char& c : body) {
        if (c == '-') c = '+';
        else if (c == '_') c = '/';
    }
    static constexpr std::array<std::size_t, 4> kPadding = {0, 3, 2, 1};
    body.append(kPadding[body.size() % 4], '=');

    const auto bytes = base64::decodeStrict(body);
    if (!bytes) return std::nullopt;
    return decode(*bytes);
}
