// Gift::decode over arbitrary bytes: the JSON reader, the type rules and the validity rules.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "letter_properties.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto letter = Gift::decode(bytes);
    if (letter) checkDecodedLetter(*letter);
    return 0;
}
