#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/value.h"

// One flower letter. A plain value: any field values may be held; valid() says whether they are
// acceptable. Every letter the application keeps, shows or writes has come through decode().
struct Gift {
    std::int64_t v = 0, month = 0, day = 0;
    std::string who, note, entrance;  // UTF-8 text

    bool valid() const;
    // Compact JSON with exactly the six members; none when a text is not valid UTF-8.
    std::optional<std::string> json() const;
    // "KQ1." and the JSON form in unpadded URL-safe base64; none when json() fails.
    std::optional<std::string> code() const;
    // The dictionary handed to the page: three integers and three texts.
    Value object() const;

    // Bytes of the JSON form to a valid letter with entrance "seed", or nothing. Never throws.
    static std::optional<Gift> decode(std::string_view bytes);
    // A collection code to a valid letter with entrance "seed", or nothing. Never throws.
    static std::optional<Gift> fromCode(std::string_view text);

    friend bool operator==(const Gift&, const Gift&) = default;
};
