#pragma once

#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/value.h"

// JSON text to the value tree a message body arrives as. Numbers pass through a double, as
// they do in the page's script engine, and whole ones that fit become integers; bodies nested
// deeper than the desktop layer accepts are refused as they are there.
class ScriptValueFromJson {
public:
    static std::optional<Value> read(std::string_view text)
    {
        const auto json = nlohmann::json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
        if (json.is_discarded()) return std::nullopt;
        return convert(json, 0);
    }

private:
    static constexpr int kMaxDepth = 64;  // the desktop layer's limit for script values

    static std::optional<Value> convert(const nlohmann::json& json, int depth)
    {
        if (depth > kMaxDepth) return std::nullopt;
        if (json.is_null()) return Value();
        if (json.is_boolean()) return Value(json.get<bool>());
        if (json.is_number()) return number(json.get<double>());
        if (json.is_string()) return Value(json.get<std::string>());
        if (json.is_array()) {
            Value::Array elements;
            for (const auto& element : json) {
                auto converted = convert(element, depth + 1);
                if (!converted) return std::nullopt;
                elements.push_back(std::move(*converted));
            }
            return Value(std::move(elements));
        }
        Value::Dictionary members;
        for (const auto& [key, member] : json.items()) {
            auto converted = convert(member, depth + 1);
            if (!converted) return std::nullopt;
            members.insert_or_assign(key, std::move(*converted));
        }
        return Value(std::move(members));
    }

    static Value number(double d)
    {
        constexpr double kLimit = 9223372036854775808.0;
        if (std::isfinite(d) && std::trunc(d) == d && d >= -kLimit && d < kLimit) return Value(static_cast<std::int64_t>(d));
        return Value(d);
    }
};
