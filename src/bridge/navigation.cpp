/*
 * Keeps the web view on garden.html. If its content process dies, the page is reloaded and the
 * kept letter is parked until the page reports ready again.
 */
#include "app/garden.h"
#include "bridge/bridge_texts.h"
#include "platform/url.h"

NavigationPolicy Garden::decidePolicyForNavigation(const std::optional<std::string>& url)
{
    // The web view never leaves its page: every other destination, of any frame, is cancelled.
    if (!url || !page_) return NavigationPolicy::Cancel;
    const auto request = Url::parse(*url);
    if (!request || !request->isFileURL()) return NavigationPolicy::Cancel;
    const auto page = Url::parse(*page_);
    if (!page) return NavigationPolicy::Cancel;
    // Both sides are reduced to the same standardizedFileURL form before comparing, so only a URL
    // that reduces to the page itself is allowed.
    return request->standardizedFileURL() == page->standardizedFileURL() ? NavigationPolicy::Allow
                                                                         : NavigationPolicy::Cancel;
}

void Garden::webContentProcessDidTerminate(WebView& webView)
{
    // With ready_ false, present parks letters instead of sending them to a page that is
    // reloading.
    ready_ = false;
    // The kept letter is re-parked in the mode shown now, replacing any parked one. With no kept
    // letter, the parked one stays as it was.
    if (saved) pending_ = PendingGift{*saved, showingPendant_ ? kModePendant : kModeRead};
    if (page_) webView.loadFileURL(*page_, *page_);
}
