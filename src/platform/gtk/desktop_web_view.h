/*
 * The view owns its own user content manager, and its constructor connects the composited-changed,
 * decide-policy and web-process-terminated signals plus one message channel per handler. The
 * destructor clears the delegate and channels and disconnects them all. Each script call is
 * tracked weakly in pending_, so the web process dying can fail whatever is still outstanding.
 * Each completion is delivered through finishLater, never directly from inside WebKit's callback.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <webkit2/webkit2.h>

#include "platform/gtk/overlay_host_view.h"
#include "platform/gtk/script_call.h"
#include "platform/web_view.h"

// The page's WebKitGTK web view: an ephemeral web context when asked, software rendering unless
// the desktop shows through it, a background that is transparent where it can be, the script
// message handlers with sub-frame posts told apart, and every navigation put to the navigation
// delegate.
class DesktopWebView final : public WidgetViewBase<WebView> {
public:
    DesktopWebView(const WebViewConfiguration& configuration, const Rect& frame);
    ~DesktopWebView() override;

    ViewKind kind() const override { return ViewKind::WebView; }
    // Not owned. While it is null, decide-policy returns FALSE and WebKit decides by its own
    // default.
    void setNavigationDelegate(NavigationDelegate* delegate) override { navigation_ = delegate; }
    void setDrawsBackground(bool draws) override;
    void setUnderPageBackgroundClear() override;
    // The read-access URL is ignored; WebKit's default file access applies.
    void loadFileURL(const std::string& url, const std::string& readAccessURL) override;
    void callAsyncJavaScript(const std::string& body, const Value::Dictionary& arguments,
                             ScriptCompletion completion) override;
    void evaluateJavaScript(const std::string& script, ScriptCompletion completion) override;

    WebKitWebView* webKitView() const { return WEBKIT_WEB_VIEW(widget()); }

private:
    // Heap-allocated, so the address given to the signal as user data stays fixed while channels_
    // grows.
    struct MessageChannel {
        DesktopWebView* owner;
        ScriptMessageHandler* handler;
        SignalConnection connection;
    };

    void addMessageChannel(const std::string& name, ScriptMessageHandler* handler);
    void applyRendering();
    std::shared_ptr<ScriptCall> track(ScriptCompletion completion);
    void failPendingCalls();

    static void onScriptMessage(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer channel);
    static gboolean onDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                   gpointer self);
    static void onCompositedChanged(GdkScreen*, gpointer self);
    static void onWebProcessTerminated(WebKitWebView*, WebKitWebProcessTerminationReason, gpointer self);
    static void onScriptFinished(GObject* source, GAsyncResult* result, gpointer call);
    static void onEvaluateFinished(GObject* source, GAsyncResult* result, gpointer call);

    GObjectRef<WebKitUserContentManager> content_;
    NavigationDelegate* navigation_ = nullptr;
    std::vector<std::unique_ptr<MessageChannel>> channels_;
    // Dead or finished entries are pruned whenever track adds a call; WebKit's callback data holds
    // the strong reference.
    std::vector<std::weak_ptr<ScriptCall>> pending_;
    bool drawsBackground_ = true;
    // WebKit's own policy, read at construction and restored whenever the desktop can show
    // through.
    WebKitHardwareAccelerationPolicy defaultAcceleration_ = WEBKIT_HARDWARE_ACCELERATION_POLICY_ON_DEMAND;
    SignalConnection decidePolicy_, processTerminated_, compositedChanged_;
};

class DesktopWebViews final : public WebViews {
public:
    std::shared_ptr<WebView> makeWebView(const WebViewConfiguration& configuration, const Rect& frame) override;
};
