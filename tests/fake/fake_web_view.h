/*
 * Fakes the web view and its factory. Script calls are logged, shown to onScriptCall and queued in
 * calls until a test completes them by index. Setters log and keep their values, and navigation,
 * message and crash events come from the test through the event methods.
 */
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "fake/fake_views.h"
#include "platform/web_view.h"

// One script call the application started, with the completion the test delivers by hand.
struct ScriptCall {
    enum class Kind { CallAsync, Evaluate };
    Kind kind = Kind::CallAsync;
    std::string script;
    // Empty for evaluateJavaScript calls.
    Value::Dictionary arguments;
    ScriptCompletion completion;
    // Set by complete; outstandingCalls counts the calls where this is still false.
    bool completed = false;
};

class FakeWebView final : public FakeViewBase<WebView> {
public:
    // Every web view is named "web" in the log.
    FakeWebView(CallLog& log, WebViewConfiguration config, const Rect& frame)
        : FakeViewBase(log, "web", frame), configuration(std::move(config))
    {
    }

    ViewKind kind() const override { return ViewKind::WebView; }
    void setNavigationDelegate(NavigationDelegate* delegate) override
    {
        log_.add("web.setNavigationDelegate");
        navigationDelegate = delegate;
    }
    void setDrawsBackground(bool draws) override
    {
        log_.add(std::string("web.setDrawsBackground ") + (draws ? "true" : "false"));
        drawsBackground = draws;
    }
    void setUnderPageBackgroundClear() override
    {
        log_.add("web.setUnderPageBackgroundClear");
        underPageBackgroundClear = true;
    }
    void loadFileURL(const std::string& url, const std::string& readAccessURL) override
    {
        // Nothing is loaded; only the log entry records the two URLs.
        log_.add("web.loadFileURL " + url + " " + readAccessURL);
    }
    void callAsyncJavaScript(const std::string& body, const Value::Dictionary& arguments,
                             ScriptCompletion completion) override
    {
        log_.add("web.callAsyncJavaScript " + body);
        // Runs before the call is queued, so inside onScriptCall the new call is not yet in calls.
        if (onScriptCall) onScriptCall(body);
        // The index in calls is the order in which calls started, which is the index complete
        // takes.
        calls.push_back({ScriptCall::Kind::CallAsync, body, arguments, std::move(completion), false});
    }
    void evaluateJavaScript(const std::string& script, ScriptCompletion completion) override
    {
        log_.add("web.evaluateJavaScript " + script);
        if (onScriptCall) onScriptCall(script);
        calls.push_back({ScriptCall::Kind::Evaluate, script, {}, std::move(completion), false});
    }

    // Events the page and the engine cause.
    void postMessage(Value body, bool isMainFrame = true, const WebView* from = nullptr);
    NavigationPolicy navigate(const std::optional<std::string>& url);
    void terminateContentProcess();
    // Runs the completion of the call (once); a call without completion only counts as done.
    void complete(std::size_t call, const ScriptResult& result);
    // With no calls, size() - 1 wraps to the largest value and the bounds check in complete
    // throws.
    void completeLast(const ScriptResult& result) { complete(calls.size() - 1, result); }
    std::vector<const ScriptCall*> callsOf(std::string_view script) const;
    std::size_t outstandingCalls() const;

    // A copy of the configuration given to the factory, including the script message handlers
    // postMessage uses.
    WebViewConfiguration configuration;
    NavigationDelegate* navigationDelegate = nullptr;
    // True until setDrawsBackground is called.
    bool drawsBackground = true;
    bool underPageBackgroundClear = false;
    std::vector<ScriptCall> calls;
    // Sees every script call as it starts, before the application goes on.
    std::function<void(const std::string&)> onScriptCall;
};

class FakeWebViews final : public WebViews {
public:
    explicit FakeWebViews(CallLog& log) : log_(log) {}
    std::shared_ptr<WebView> makeWebView(const WebViewConfiguration& configuration, const Rect& frame) override
    {
        log_.add("webViews.makeWebView " + formatNumber(frame.width()) + "x" + formatNumber(frame.height()));
        // Each web view gets its own copy of the configuration.
        made.push_back(std::make_shared<FakeWebView>(log_, configuration, frame));
        return made.back();
    }
    // FakePlatform::web reads the first entry.
    std::vector<std::shared_ptr<FakeWebView>> made;

private:
    CallLog& log_;
};
