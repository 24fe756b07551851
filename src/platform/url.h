#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One item of a URL's query, percent-decoded. An item written without "=" has no value; "+"
// stays "+" (it is not a space).
struct QueryItem {
    std::string name;
    std::optional<std::string> value;
    friend bool operator==(const QueryItem&, const QueryItem&) = default;
};

// An absolute URL split into its parts as RFC 3986 writes them. Parts are kept as written
// (letter case and percent escapes untouched) so that callers can compare them exactly.
class Url {
public:
    // None for text that is not an absolute URL: no scheme, a character that a URL cannot hold
    // (white space, control characters, non-ASCII, `"<>\^`{|}`), a broken percent escape, a
    // port that is not a number.
    static std::optional<Url> parse(std::string_view text);

    // The file URL of an absolute path: bytes outside the unreserved set and "/" are escaped.
    static std::string fromFilePath(std::string_view absolutePath);

    const std::string& scheme() const { return scheme_; }
    // None when the URL has no authority ("scheme:path"); empty for "file:///path".
    const std::optional<std::string>& host() const { return host_; }
    const std::string& path() const { return path_; }
    const std::optional<std::string>& query() const { return query_; }
    const std::optional<std::string>& fragment() const { return fragment_; }

    // The query's items in order, split at "&" and each at its first "="; empty without a query.
    std::vector<QueryItem> queryItems() const;

    bool isFileURL() const;

    // The same file URL in one canonical form: scheme in lower case, "localhost" as an empty
    // host, the path's escapes normalised and its dot segments resolved. Two file URLs that name
    // the same path standardise to equal URLs. Other URLs come back with only the scheme lowered.
    Url standardizedFileURL() const;

    // The local path a file URL names: percent-decoded, absolute. None for other URLs, for a
    // remote host, and for paths holding an escaped "/" or NUL, which no local path can carry.
    std::optional<std::string> filePath() const;

    std::string string() const;

    friend bool operator==(const Url&, const Url&) = default;

private:
    std::string scheme_;
    std::optional<std::string> userInfo_;
    std::optional<std::string> host_;
    std::optional<std::string> port_;
    std::string path_;
    std::optional<std::string> query_;
    std::optional<std::string> fragment_;
};
