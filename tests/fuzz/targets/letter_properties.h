#pragma once

#include "fuzz_check.h"
#include "gift/gift.h"

// What every letter that came out of decode or fromCode must satisfy: it is valid, enters as a
// seed, and its JSON form and collection code read back as the very same letter.
inline void checkDecodedLetter(const Gift& letter)
{
    FUZZ_CHECK(letter.valid());
    FUZZ_CHECK(letter.entrance == "seed");
    const auto json = letter.json();
    FUZZ_CHECK(json.has_value());
    FUZZ_CHECK(Gift::decode(*json) == letter);
    const auto code = letter.code();
    FUZZ_CHECK(code.has_value());
    // Written codes stay well inside what the reader accepts.
    FUZZ_CHECK(code->size() < 4000);
    FUZZ_CHECK(Gift::fromCode(*code) == letter);
}
