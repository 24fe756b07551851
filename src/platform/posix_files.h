#pragma once

#include "platform/files.h"

#include <string>

// Files named by local file URLs ("file:///path" or "file://localhost/path", percent-encoded).
// Errors are sentences for the user, in Chinese, naming the file and the reason.
class PosixFiles : public Files {
public:
    FileResult readUTF8(const std::string& url) override;
    // Writes through a new file in the same folder that is flushed to disk and renamed over the
    // target, so the target holds either its old or its new text, even after a crash. A file
    // that is replaced keeps its permissions.
    FileResult writeUTF8Atomically(const std::string& url, const std::string& text) override;
};
