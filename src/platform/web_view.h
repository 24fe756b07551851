#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/value.h"
#include "platform/views.h"

class WebView;

// A message the page posted to a script message handler.
struct ScriptMessage {
    bool isMainFrame = true;
    const WebView* webView = nullptr;
    Value body;
};

class ScriptMessageHandler {
public:
    virtual ~ScriptMessageHandler() = default;
    virtual void didReceiveScriptMessage(const ScriptMessage& message) = 0;
};

enum class NavigationPolicy { Cancel = 0, Allow = 1 };

class NavigationDelegate {
public:
    virtual ~NavigationDelegate() = default;
    // Decided at once, for every navigation of every frame; the URL is none when the request has none.
    virtual NavigationPolicy decidePolicyForNavigation(const std::optional<std::string>& url) = 0;
    virtual void webContentProcessDidTerminate(WebView& webView) = 0;
};

struct WebViewConfiguration {
    bool nonPersistentDataStore = false;
    std::vector<std::pair<std::string, ScriptMessageHandler*>> scriptMessageHandlers;  // name, handler
};

// The outcome of a script call: a value, or the error's description.
struct ScriptResult {
    Value value;
    std::optional<std::string> error;
    bool ok() const { return !error; }
};

using ScriptCompletion = std::function<void(const ScriptResult&)>;

class WebView : public View {
public:
    virtual void setNavigationDelegate(NavigationDelegate* delegate) = 0;
    virtual void setDrawsBackground(bool draws) = 0;
    virtual void setUnderPageBackgroundClear() = 0;
    // Loads a file URL, granting read access to readAccessURL only.
    virtual void loadFileURL(const std::string& url, const std::string& readAccessURL) = 0;
    // Runs `body` as the body of an async function in the main frame and the page's own world;
    // each argument is a local variable named by its key. Letter data travel only as arguments.
    // The completion (may be empty) runs once on the main thread.
    virtual void callAsyncJavaScript(const std::string& body, const Value::Dictionary& arguments,
                                     ScriptCompletion completion) = 0;
    // Evaluates a fixed script text; the completion runs exactly once on the main thread.
    virtual void evaluateJavaScript(const std::string& script, ScriptCompletion completion) = 0;
};

class WebViews {
public:
    virtual ~WebViews() = default;
    virtual std::shared_ptr<WebView> makeWebView(const WebViewConfiguration& configuration, const Rect& frame) = 0;
};
