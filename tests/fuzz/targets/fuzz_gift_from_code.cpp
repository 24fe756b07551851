// Gift::fromCode over arbitrary text: trimming, prefix, length, both base64 alphabets, padding.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "letter_properties.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto letter = Gift::fromCode(text);
    if (letter) {
        checkDecodedLetter(*letter);
        // White space a paste brings along at either end never changes what a code reads as.
        FUZZ_CHECK(Gift::fromCode(" \t\n" + std::string(text) + "\r\n\u3000") == letter);
    }
    return 0;
}
