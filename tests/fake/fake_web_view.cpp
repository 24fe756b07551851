/*
 * Delivers page and engine events to the handlers and delegates the application gave the web view,
 * and completes script calls when a test asks. Messages reach only handlers registered under
 * "brevinGift", and each call's completion runs at most once.
 */
#include "fake/fake_web_view.h"

void FakeWebView::postMessage(Value body, bool isMainFrame, const WebView* from)
{
    // A null from means the message comes from this web view itself.
    const ScriptMessage message{isMainFrame, from ? from : this, std::move(body)};
    // Every handler registered under that name gets the same message; handlers under other names
    // get nothing.
    for (const auto& [handlerName, handler] : configuration.scriptMessageHandlers) {
        if (handlerName == "brevinGift") handler->didReceiveScriptMessage(message);
    }
}

NavigationPolicy FakeWebView::navigate(const std::optional<std::string>& url)
{
    // Without a navigation delegate every navigation is allowed.
    return navigationDelegate ? navigationDelegate->decidePolicyForNavigation(url) : NavigationPolicy::Allow;
}

void FakeWebView::terminateContentProcess()
{
    if (navigationDelegate) navigationDelegate->webContentProcessDidTerminate(*this);
}

void FakeWebView::complete(std::size_t call, const ScriptResult& result)
{
    // at throws std::out_of_range for an index past the calls started so far.
    ScriptCall& pending = calls.at(call);
    if (pending.completed) return;
    // Marked before running, so a completion that completes the same call again returns at once.
    pending.completed = true;
    // The completion may start new calls: run a copy so the vector can grow underneath.
    const ScriptCompletion completion = pending.completion;
    if (completion) completion(result);
}

std::vector<const ScriptCall*> FakeWebView::callsOf(std::string_view script) const
{
    std::vector<const ScriptCall*> found;
    for (const auto& call : calls) {
        if (call.script == script) found.push_back(&call);
    }
    // The pointers point into calls and become invalid once a later script call grows the vector.
    return found;
}

std::size_t FakeWebView::outstandingCalls() const
{
    std::size_t outstanding = 0;
    for (const auto& call : calls) outstanding += call.completed ? 0 : 1;
    return outstanding;
}
