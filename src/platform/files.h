#pragma once

#include <optional>
#include <string>

// The outcome of a file operation: the text read, or the error's description for the user.
struct FileResult {
    std::string text;
    std::optional<std::string> error;
    bool ok() const { return !error; }
};

class Files {
public:
    virtual ~Files() = default;
    // The whole file at a file URL, which must be valid UTF-8.
    virtual FileResult readUTF8(const std::string& url) = 0;
    // Writes the whole text or nothing: an existing file is replaced only once the new one is complete.
    virtual FileResult writeUTF8Atomically(const std::string& url, const std::string& text) = 0;
};
