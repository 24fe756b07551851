#include "app/garden.h"
#include "exchange/exchange_texts.h"
#include "exchange/gift_link.h"
#include "platform/url.h"

std::optional<std::string> giftCodeFromLink(std::string_view text)
{
    const auto url = Url::parse(text);
    if (!url || url->scheme() != kGiftLinkScheme) return std::nullopt;
    if (!url->host() || *url->host() != kGiftLinkHost) return std::nullopt;
    for (const QueryItem& item : url->queryItems()) {
        if (item.name == kGiftLinkItem) return item.value;  // the first counts, even without a value
    }
    return std::nullopt;
}

void Garden::openURLs(const std::vector<std::string>& urls)
{
    // Every link is handled in order: the last readable one ends up as the kept letter.
    for (const std::string& url : urls) {
        const auto code = giftCodeFromLink(url);
        if (!code) continue;
        if (const auto letter = Gift::fromCode(*code)) keep(*letter);
    }
}
