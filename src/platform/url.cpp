/*
 * Parses absolute URLs into scheme, user info, host, port, path, query and fragment, and converts
 * between file URLs and local paths. parse checks every character first, then peels the fragment,
 * the query and the authority off the text and keeps what is left as the path, all as written; the
 * accessors and string() only read these parts. filePath decodes a file URL's path, and
 * standardizedFileURL builds on it, resolving dot segments and re-encoding so that escapes end up
 * in one form.
 */
#include "platform/url.h"

#include <algorithm>
#include <cctype>

namespace {

bool isAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isHexDigit(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

int hexValue(char c)
{
    if (isDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return c - 'A' + 10;
}

bool isUnreserved(unsigned char c)
{
    return isAlpha(static_cast<char>(c)) || isDigit(static_cast<char>(c)) || c == '-' || c == '.' || c == '_' ||
           c == '~';
}

// Characters that may not stand unescaped anywhere in a URL.
bool isForbidden(unsigned char c)
{
    // Because c is unsigned, this range catches every control byte, the space, DEL and every
    // non-ASCII byte.
    if (c <= 0x20 || c >= 0x7f) return true;
    return std::string_view("\"<>\\^`{|}").find(static_cast<char>(c)) != std::string_view::npos;
}

bool hasOnlyValidCharacters(std::string_view text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (isForbidden(c)) return false;
        if (c == '%') {
            // An escape needs two more characters after "%": for "a%4" (size 3) at i = 1, 3 >= 3
            // rejects it.
            if (i + 2 >= text.size()) return false;
            if (!isHexDigit(text[i + 1]) || !isHexDigit(text[i + 2])) return false;
            i += 2;
        }
    }
    return true;
}

std::string percentDecode(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A broken escape is copied as written rather than refused, so "%zz" stays "%zz", while
        // "%41" becomes "A".
        if (text[i] == '%' && i + 2 < text.size() && isHexDigit(text[i + 1]) && isHexDigit(text[i + 2])) {
            out.push_back(static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2])));
            i += 2;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

std::string percentEncodePath(std::string_view path)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    for (const char ch : path) {
        const auto c = static_cast<unsigned char>(ch);
        // Each other byte becomes "%" and its two upper-case hex digits: a space gives "%20", byte
        // 0xC3 gives "%C3".
        if (isUnreserved(c) || c == '/') {
            out.push_back(ch);
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        }
    }
    return out;
}

std::string lowercase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// RFC 3986 section 5.2.4, on a path that starts with "/".
std::string removeDotSegments(std::string_view path)
{
    std::vector<std::string_view> segments;
    // Starts at 1 to skip the leading "/". Trace for "/a/b/../c": "a" and "b" are pushed, ".."
    // pops "b", "c" is pushed, giving "/a/c". A "." or ".." at the end pushes an empty segment so
    // the result keeps its trailing slash: "/a/b/.." gives "/a/". Empty segments from "//" are
    // kept.
    std::size_t start = 1;
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string_view segment = path.substr(start, end - start);
        const bool last = end == path.size();
        if (segment == "..") {
            if (!segments.empty()) segments.pop_back();
            if (last) segments.emplace_back();
        } else if (segment == ".") {
            if (last) segments.emplace_back();
        } else {
            segments.push_back(segment);
        }
        start = end + 1;
    }
    std::string out;
    for (const auto segment : segments) {
        out += '/';
        out += segment;
    }
    // Only an empty input leaves no segments, and it comes back as "/".
    return out.empty() ? "/" : out;
}

std::vector<std::string_view> split(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        // Empty parts are kept: "a&&b" gives "a", "", "b", and an empty text gives one empty part.
        parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

}  // namespace

std::optional<Url> Url::parse(std::string_view text)
{
    if (!hasOnlyValidCharacters(text)) return std::nullopt;

    // The scheme ends at the first ":" and must start with a letter, so "1a:x" and ":x" are
    // refused.
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos || colon == 0 || !isAlpha(text[0])) return std::nullopt;
    for (const char c : text.substr(0, colon)) {
        if (!isAlpha(c) && !isDigit(c) && c != '+' && c != '-' && c != '.') return std::nullopt;
    }

    Url url;
    url.scheme_ = std::string(text.substr(0, colon));
    std::string_view rest = text.substr(colon + 1);

    // The fragment is split off first, at the first "#", so a "?" inside it stays in the fragment;
    // a second "#" refuses the whole text.
    if (const std::size_t hash = rest.find('#'); hash != std::string_view::npos) {
        url.fragment_ = std::string(rest.substr(hash + 1));
        if (url.fragment_->find('#') != std::string::npos) return std::nullopt;
        rest = rest.substr(0, hash);
    }
    if (const std::size_t question = rest.find('?'); question != std::string_view::npos) {
        url.query_ = std::string(rest.substr(question + 1));
        rest = rest.substr(0, question);
    }
    if (rest.starts_with("//")) {
        rest.remove_prefix(2);
        const std::size_t slash = rest.find('/');
        std::string_view authority = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash);
        // User info runs to the last "@", so an "@" inside it still leaves the host after the
        // final one.
        if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) {
            url.userInfo_ = std::string(authority.substr(0, at));
            authority.remove_prefix(at + 1);
        }
        std::size_t hostEnd = authority.size();
        // A bracketed host keeps its brackets, and a ":" inside them is not taken as the port
        // separator.
        if (authority.starts_with('[')) {
            const std::size_t close = authority.find(']');
            if (close == std::string_view::npos) return std::nullopt;
            hostEnd = close + 1;
        } else {
            hostEnd = std::min(authority.find(':'), authority.size());
        }
        const std::string_view afterHost = authority.substr(hostEnd);
        if (!afterHost.empty()) {
            if (afterHost[0] != ':') return std::nullopt;
            const std::string_view port = afterHost.substr(1);
            // An empty port ("host:") passes and is kept as an empty string.
            if (!std::all_of(port.begin(), port.end(), isDigit)) return std::nullopt;
            url.port_ = std::string(port);
        }
        url.host_ = std::string(authority.substr(0, hostEnd));
    }
    url.path_ = std::string(rest);
    return url;
}

std::string Url::fromFilePath(std::string_view absolutePath)
{
    return "file://" + percentEncodePath(absolutePath);
}

std::vector<QueryItem> Url::queryItems() const
{
    std::vector<QueryItem> items;
    if (!query_ || query_->empty()) return items;
    for (const std::string_view part : split(*query_, '&')) {
        const std::size_t equals = part.find('=');
        QueryItem item;
        // The name is everything before the first "=", so "a=b=c" gives value "b=c", "a=" an empty
        // value and "a" no value.
        item.name = percentDecode(part.substr(0, equals));
        if (equals != std::string_view::npos) item.value = percentDecode(part.substr(equals + 1));
        items.push_back(std::move(item));
    }
    return items;
}

bool Url::isFileURL() const
{
    // The scheme is compared case-insensitively, so "FILE:" counts.
    return lowercase(scheme_) == "file";
}

std::optional<std::string> Url::filePath() const
{
    if (!isFileURL() || userInfo_ || port_) return std::nullopt;
    if (host_ && !host_->empty() && lowercase(*host_) != "localhost") return std::nullopt;
    if (!path_.starts_with('/')) return std::nullopt;
    const std::string decoded = percentDecode(path_);
    // Decoding adds slashes only when the path holds "%2F" or "%2f": "/a%2Fb" has one slash raw
    // and two decoded, so it is refused. "%00" is refused below.
    const auto slashes = std::count(path_.begin(), path_.end(), '/');
    if (std::count(decoded.begin(), decoded.end(), '/') != slashes) return std::nullopt;
    if (decoded.find('\0') != std::string::npos) return std::nullopt;
    return decoded;
}

Url Url::standardizedFileURL() const
{
    Url url = *this;
    url.scheme_ = lowercase(scheme_);
    if (!isFileURL()) return url;
    if (const auto path = filePath()) {
        url.host_ = std::string();
        url.path_ = percentEncodePath(removeDotSegments(*path));
    } else if (path_.starts_with('/')) {
        url.path_ = removeDotSegments(path_);
    }
    return url;
}

std::string Url::string() const
{
    std::string text = scheme_ + ":";
    // User info and port are written only inside an authority; parse sets them only together with
    // host_, so parsing and then writing returns the same text.
    if (host_) {
        text += "//";
        if (userInfo_) text += *userInfo_ + "@";
        text += *host_;
        if (port_) text += ":" + *port_;
    }
    text += path_;
    if (query_) text += "?" + *query_;
    if (fragment_) text += "#" + *fragment_;
    return text;
}
