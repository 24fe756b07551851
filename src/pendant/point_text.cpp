/*
 * Writes a point as "{x, y}" with the shortest numbers that read back the same, and reads it back
 * with a small cursor that skips ASCII white space before each token. pointFromText requires the
 * opening brace, a number, a comma, a number, the closing brace and then only spaces, in that
 * order.
 */
#include "pendant/point_text.h"

#include <charconv>
#include <cmath>

namespace {

std::string number(double value)
{
    if (value == 0) value = 0;  // "-0" reads back, but writes a sign the user never made
    char buffer[32];
    // Without a format, to_chars gives the shortest text that reads back to the same double, so
    // 1200.0 writes as "1200" and 0.1 as "0.1".
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    void skipSpaces()
    {
        while (!text_.empty() && isSpace(text_.front())) text_.remove_prefix(1);
    }

    bool take(char c)
    {
        skipSpaces();
        if (text_.empty() || text_.front() != c) return false;
        text_.remove_prefix(1);
        return true;
    }

    std::optional<double> number()
    {
        skipSpaces();
        // from_chars does not take a leading '+', so a single one is dropped; "+-5" keeps its '+'
        // and is then refused.
        if (text_.size() > 1 && text_[0] == '+' && text_[1] != '-') text_.remove_prefix(1);
        double value = 0;
        const auto result = std::from_chars(text_.data(), text_.data() + text_.size(), value);
        // "inf" and "nan" parse but are refused here as not finite, and 1e999 is refused because
        // from_chars reports it out of range.
        if (result.ec != std::errc() || !std::isfinite(value)) return std::nullopt;
        text_.remove_prefix(static_cast<std::size_t>(result.ptr - text_.data()));
        return value;
    }

    bool atEnd()
    {
        skipSpaces();
        return text_.empty();
    }

private:
    std::string_view text_;
};

}  // namespace

std::string pointText(const Point& point)
{
    return "{" + number(point.x) + ", " + number(point.y) + "}";
}

std::optional<Point> pointFromText(std::string_view text)
{
    Reader reader(text);
    if (!reader.take('{')) return std::nullopt;
    const auto x = reader.number();
    if (!x || !reader.take(',')) return std::nullopt;
    const auto y = reader.number();
    if (!y || !reader.take('}') || !reader.atEnd()) return std::nullopt;
    return Point{*x, *y};
}
