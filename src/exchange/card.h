#pragma once

#include <optional>
#include <string>
#include <string_view>

// The page's empty meta tag that a card fills with its letter's collection code.
inline constexpr char kCardTemplateTag[] = R"(<meta name="brevin-gift" content="">)";
inline constexpr char kCardTagStart[] = R"(<meta name="brevin-gift" content=")";
inline constexpr char kCardTagEnd[] = R"(">)";

// The page text with its first template tag, matched exactly, carrying the code; nothing when the
// page has no such tag. A code holds only letters, digits, "-", "_" and ".", so it needs no escaping.
std::optional<std::string> fillCardTemplate(std::string_view page, std::string_view code);
