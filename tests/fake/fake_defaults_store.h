/*
 * Keeps user defaults in an in-memory map from key to a typed value and logs every read and write.
 * A getter sees a key only when the stored value has the getter's own type, so a flag stored under
 * a key reads back as no data and no text.
 */
#pragma once

#include <map>
#include <variant>

#include "fake/call_log.h"
#include "platform/defaults_store.h"

// Values keep their type: data, a flag and a text are three different things under one key.
class FakeDefaultsStore final : public DefaultsStore {
public:
    // Wraps the bytes so that data and text take different variant alternatives, although both
    // hold a string.
    struct Data {
        std::string bytes;
        friend bool operator==(const Data&, const Data&) = default;
    };
    using Stored = std::variant<Data, bool, std::string>;

    explicit FakeDefaultsStore(CallLog& log) : log_(log) {}

    std::optional<std::string> dataForKey(std::string_view key) const override
    {
        log_.add("defaults.dataForKey " + std::string(key));
        const Data* data = get<Data>(key);
        return data ? std::optional<std::string>(data->bytes) : std::nullopt;
    }
    void setData(std::string_view key, const std::optional<std::string>& bytes) override
    {
        // A null bytes argument logs " none" and erases the key, whatever type its value had.
        log_.add("defaults.setData " + std::string(key) + (bytes ? "" : " none"));
        if (bytes) {
            values[std::string(key)] = Data{*bytes};
        } else {
            values.erase(std::string(key));
        }
    }
    bool boolForKey(std::string_view key) const override
    {
        log_.add("defaults.boolForKey " + std::string(key));
        const bool* flag = get<bool>(key);
        // A missing key and a value of another type both read as false.
        return flag && *flag;
    }
    void setBool(std::string_view key, bool value) override
    {
        log_.add("defaults.setBool " + std::string(key) + (value ? " true" : " false"));
        // Overwrites any earlier value under the key, even one of another type: setString "k"
        // followed by setBool "k" leaves only the flag.
        values[std::string(key)] = value;
    }
    std::optional<std::string> stringForKey(std::string_view key) const override
    {
        log_.add("defaults.stringForKey " + std::string(key));
        const std::string* text = get<std::string>(key);
        return text ? std::optional<std::string>(*text) : std::nullopt;
    }
    void setString(std::string_view key, const std::string& value) override
    {
        log_.add("defaults.setString " + std::string(key) + " " + value);
        values[std::string(key)] = value;
    }

    // std::less<> lets find take a string_view without building a std::string.
    std::map<std::string, Stored, std::less<>> values;

private:
    template <class T>
    const T* get(std::string_view key) const
    {
        const auto it = values.find(key);
        // get_if yields null when the variant holds a different alternative.
        return it == values.end() ? nullptr : std::get_if<T>(&it->second);
    }

    CallLog& log_;
};
