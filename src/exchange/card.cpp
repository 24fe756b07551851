/*
 * Builds a card by splicing a collection code into the first exact copy of the page's empty
 * template tag.
 */
#include "exchange/card.h"

std::optional<std::string> fillCardTemplate(std::string_view page, std::string_view code)
{
    const std::string_view tag = kCardTemplateTag;
    const std::size_t at = page.find(tag);
    if (at == std::string_view::npos) return std::nullopt;
    std::string card;
    // The template tag is exactly kCardTagStart followed by kCardTagEnd, so the card is page size
    // plus code size. For example, a 1000-byte page and a 30-byte code give 1030 bytes.
    card.reserve(page.size() + code.size());
    card.append(page.substr(0, at));
    card.append(kCardTagStart);
    card.append(code);
    card.append(kCardTagEnd);
    card.append(page.substr(at + tag.size()));
    return card;
}
