/*
 * Serves bundle resources and files from memory. One name and extension pair yields the page URL.
 * Files are strings keyed by URL that reads and writes log and then look up, and settable errors
 * make reads or writes fail before contents are touched.
 */
#pragma once

#include <map>
#include <optional>
#include <string>

#include "fake/call_log.h"
#include "platform/files.h"
#include "platform/resources.h"

inline constexpr char kFakePageURL[] = "file:///usr/share/amber-lantern/garden.html";

class FakeResources final : public Resources {
public:
    explicit FakeResources(CallLog& log) : log_(log) {}
    std::optional<std::string> urlForResource(const std::string& name, const std::string& extension) const override
    {
        log_.add("resources.urlForResource " + name + " " + extension);
        // Only "garden" with "html" matches; setting page to nullopt makes even that lookup fail.
        return name == "garden" && extension == "html" ? page : std::nullopt;
    }
    std::optional<std::string> page = kFakePageURL;

private:
    CallLog& log_;
};

// Files by URL, in memory; a test can make the next reads or writes fail.
class FakeFiles final : public Files {
public:
    explicit FakeFiles(CallLog& log) : log_(log) {}
    FileResult readUTF8(const std::string& url) override
    {
        log_.add("files.readUTF8 " + url);
        // A set error wins even when the file exists, and it stays in force for later reads until
        // the test clears it.
        if (readError) return {"", readError};
        const auto it = contents.find(url);
        // A URL that was never written reads as a fixed error text.
        if (it == contents.end()) return {"", "找不到文件。"};
        return {it->second, std::nullopt};
    }
    FileResult writeUTF8Atomically(const std::string& url, const std::string& text) override
    {
        log_.add("files.writeUTF8Atomically " + url);
        // On failure the old text under the URL is left as it was.
        if (writeError) return {"", writeError};
        contents[url] = text;
        return {};
    }
    std::map<std::string, std::string> contents;
    std::optional<std::string> readError, writeError;

private:
    CallLog& log_;
};
