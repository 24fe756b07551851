/*
 * Turns a page value into a letter through its JSON text, so the same Gift::decode rules apply as
 * for stored letters.
 */
#include "bridge/page_letter.h"

std::optional<Gift> letterFromPageValue(const Value& value)
{
    if (!value.dictionary()) return std::nullopt;
    const auto json = toJson(value);
    if (!json) return std::nullopt;
    return Gift::decode(*json);
}
