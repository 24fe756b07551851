#pragma once

#include <optional>
#include <string>
#include <string_view>

// The user's typed key/value settings. A missing key reads as no data, no text or false; reading
// a key through the wrong type reads the same as a missing key.
class DefaultsStore {
public:
    virtual ~DefaultsStore() = default;
    virtual std::optional<std::string> dataForKey(std::string_view key) const = 0;
    // Stores bytes under the key; nothing removes the key.
    virtual void setData(std::string_view key, const std::optional<std::string>& bytes) = 0;
    virtual bool boolForKey(std::string_view key) const = 0;
    virtual void setBool(std::string_view key, bool value) = 0;
    virtual std::optional<std::string> stringForKey(std::string_view key) const = 0;
    virtual void setString(std::string_view key, const std::string& value) = 0;
};
