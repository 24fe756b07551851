#pragma once

#include <optional>
#include <string>
#include <string_view>

// The collection code a gift link carries: the percent-decoded value of the first "gift" item of
// a quillmoor://keep URL, scheme and host compared with letter case. Nothing for any other URL.
std::optional<std::string> giftCodeFromLink(std::string_view url);
