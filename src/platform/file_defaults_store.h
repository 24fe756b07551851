#pragma once

#include "platform/defaults_store.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <variant>

// The user's settings in one small JSON file, each value tagged with its type:
//   {"keptFlower": {"data": "<base64>"}, "showOnLaunch": {"bool": true},
//    "glimmetPosition": {"string": "{1166, 82}"}}
// The file is read once, at construction; every change rewrites it at once, atomically and
// durably, so a crash leaves either the old or the new settings, never a mixture.
//
// A file that cannot be read or is not of this form reads as an empty store, and is moved aside
// (to "<name>.unreadable-<time>") before the first write, never overwritten: whatever it held can
// still be recovered by hand. Values of a type this version does not know are written back as
// they were, since a later version may depend on them.
//
// Keys are text: a key that is not valid UTF-8 is not stored.
//
// A failed write leaves the file as it was and keeps the value in memory; every later change
// writes the whole store again, so the value reaches the disk as soon as writing works again.
class FileDefaultsStore : public DefaultsStore {
public:
    explicit FileDefaultsStore(std::filesystem::path file);

    // $XDG_CONFIG_HOME/amber-lantern/defaults, or ~/.config/amber-lantern/defaults when
    // XDG_CONFIG_HOME is unset, empty or not absolute (as the XDG base directory rules say).
    static std::filesystem::path standardPath();
    static std::filesystem::path standardPathFor(std::string_view configHome, std::string_view home);

    std::optional<std::string> dataForKey(std::string_view key) const override;
    void setData(std::string_view key, const std::optional<std::string>& bytes) override;
    bool boolForKey(std::string_view key) const override;
    void setBool(std::string_view key, bool value) override;
    std::optional<std::string> stringForKey(std::string_view key) const override;
    // A text that is not valid UTF-8 cannot be written to the file and is not stored.
    void setString(std::string_view key, const std::string& value) override;

    // Why the last write did not reach the disk; empty once one has.
    std::error_code lastWriteError() const { return lastWriteError_; }

private:
    struct Data {
        std::string bytes;
        bool operator==(const Data&) const = default;
    };
    struct Flag {
        bool value;
        bool operator==(const Flag&) const = default;
    };
    struct Text {
        std::string value;
        bool operator==(const Text&) const = default;
    };
    // A value this version cannot read, kept as the JSON text it was written as.
    struct Foreign {
        std::string json;
        bool operator==(const Foreign&) const = default;
    };
    using Value = std::variant<Data, Flag, Text, Foreign>;
    using Values = std::map<std::string, Value, std::less<>>;
    class Format;

    void load();
    template <typename T> const T* find(std::string_view key) const;
    void assign(std::string_view key, Value value);
    void remove(std::string_view key);
    void save();
    std::error_code moveUnreadableFileAside() const;

    std::filesystem::path file_;
    Values values_;
    bool unreadableFileInPlace_ = false;
    // The file lags behind memory after a failed write; even an unchanged value must then be written.
    bool unsaved_ = false;
    std::error_code lastWriteError_;
};
