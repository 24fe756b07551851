#include "platform/gtk/desktop_web_view.h"

#include <algorithm>

#include "platform/gtk/script_values.h"
#include "platform/gtk/see_through.h"
#include "platform/gtk/subframe_messages.h"

namespace {

constexpr char kWebProcessEnded[] = "页面进程意外结束，脚本没有运行完。";
constexpr char kArgumentsUnusable[] = "脚本参数含有无法传递的文字。";
constexpr char kResultUnreadable[] = "脚本的结果无法读取。";

GtkWidget* makeWebKitView(const WebViewConfiguration& configuration, WebKitUserContentManager* content)
{
    GObjectRef<WebKitWebContext> context = GObjectRef<WebKitWebContext>::adopt(
        configuration.nonPersistentDataStore ? webkit_web_context_new_ephemeral() : webkit_web_context_new());
    // One local page that never navigates: no memory cache is worth keeping, and without one
    // the picture the pendant makes of its tree is freed once drawn (measured: 6 MB less).
    webkit_web_context_set_cache_model(context.get(), WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
    GObjectRef<WebKitSettings> settings = GObjectRef<WebKitSettings>::adopt(webkit_settings_new());
    return GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context.get(), "user-content-manager", content,
                                   "settings", settings.get(), nullptr));
}

ScriptResult resultOf(JSCValue* value, GError* error)
{
    ScriptResult result;
    if (error) {
        result.error = error->message ? error->message : "";
        return result;
    }
    auto converted = valueFromScript(value);
    if (!converted) {
        result.error = kResultUnreadable;
        return result;
    }
    result.value = std::move(*converted);
    return result;
}

}  // namespace

DesktopWebView::DesktopWebView(const WebViewConfiguration& configuration, const Rect& frame)
    : WidgetViewBase<WebView>(
          makeWebKitView(configuration, GObjectRef<WebKitUserContentManager>::adopt(webkit_user_content_manager_new()).get()),
          frame)
{
    content_ = GObjectRef<WebKitUserContentManager>::retain(webkit_web_view_get_user_content_manager(webKitView()));
    defaultAcceleration_ = webkit_settings_get_hardware_acceleration_policy(webkit_web_view_get_settings(webKitView()));
    applyRendering();
    compositedChanged_ = SignalConnection(gtk_widget_get_screen(widget()), "composited-changed",
                                          G_CALLBACK(onCompositedChanged), this);
    for (const auto& [name, handler] : configuration.scriptMessageHandlers) addMessageChannel(name, handler);
    decidePolicy_ = SignalConnection(widget(), "decide-policy", G_CALLBACK(onDecidePolicy), this);
    processTerminated_ = SignalConnection(widget(), "web-process-terminated", G_CALLBACK(onWebProcessTerminated), this);
}

DesktopWebView::~DesktopWebView()
{
    navigation_ = nullptr;
    channels_.clear();
    decidePolicy_.disconnect();
    processTerminated_.disconnect();
    compositedChanged_.disconnect();
}

void DesktopWebView::addMessageChannel(const std::string& name, ScriptMessageHandler* handler)
{
    auto script = subFrameMarkerScript(name);
    WebKitUserScript* marker = webkit_user_script_new(script.c_str(), WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                                                      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(content_.get(), marker);
    webkit_user_script_unref(marker);

    if (!webkit_user_content_manager_register_script_message_handler(content_.get(), name.c_str())) return;
    auto channel = std::make_unique<MessageChannel>(MessageChannel{this, handler, {}});
    const std::string signal = "script-message-received::" + name;
    channel->connection = SignalConnection(content_.get(), signal.c_str(), G_CALLBACK(onScriptMessage), channel.get());
    channels_.push_back(std::move(channel));
}

void DesktopWebView::setDrawsBackground(bool draws)
{
    drawsBackground_ = draws;
    applyRendering();
}

void DesktopWebView::applyRendering()
{
    // Software rendering takes less CPU and memory for this kind of page (measured), but it
    // never clears what was drawn where the page has become transparent: moving content would
    // leave trails. It is used wherever nothing can show through the web view, which is then
    // given an opaque background of its own; where the desktop can show through, WebKit's own
    // choice of rendering clears every frame properly.
    GdkScreen* screen = gtk_widget_get_screen(widget());
    const bool seeThrough = !drawsBackground_ && canSeeThrough(screen);
    WebKitSettings* settings = webkit_web_view_get_settings(webKitView());
    webkit_settings_set_hardware_acceleration_policy(settings, seeThrough ? defaultAcceleration_
                                                                          : WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
    const GdkRGBA white{1, 1, 1, 1}, clear{0, 0, 0, 0};
    const GdkRGBA& background = drawsBackground_ ? white : seeThrough ? clear : kOpaqueFallback;
    webkit_web_view_set_background_color(webKitView(), &background);
}

void DesktopWebView::onCompositedChanged(GdkScreen*, gpointer self)
{
    static_cast<DesktopWebView*>(self)->applyRendering();
}

void DesktopWebView::setUnderPageBackgroundClear()
{
    // WebKitGTK has a single background colour for the page and the area beyond its edges.
    setDrawsBackground(false);
}

void DesktopWebView::loadFileURL(const std::string& url, const std::string&)
{
    // WebKitGTK grants a file page no reading rights beyond its own file by default
    // (file access from file URLs is off), which is the narrow access asked for.
    webkit_web_view_load_uri(webKitView(), url.c_str());
}

std::shared_ptr<ScriptCall> DesktopWebView::track(ScriptCompletion completion)
{
    std::erase_if(pending_, [](const std::weak_ptr<ScriptCall>& call) {
        auto alive = call.lock();
        return !alive || alive->finished();
    });
    auto call = std::make_shared<ScriptCall>(std::move(completion));
    pending_.push_back(call);
    return call;
}

void DesktopWebView::callAsyncJavaScript(const std::string& body, const Value::Dictionary& arguments,
                                         ScriptCompletion completion)
{
    auto call = track(std::move(completion));
    auto prepared = scriptArguments(arguments);
    if (!prepared) {
        finishLater(call, ScriptResult{Value(), kArgumentsUnusable});
        return;
    }
    const std::string function = prepared->prologue + body;
    webkit_web_view_call_async_javascript_function(webKitView(), function.c_str(), gssize(function.size()),
                                                   prepared->variant.get(), nullptr, nullptr, nullptr, onScriptFinished,
                                                   new std::shared_ptr<ScriptCall>(std::move(call)));
}

void DesktopWebView::evaluateJavaScript(const std::string& script, ScriptCompletion completion)
{
    auto call = track(std::move(completion));
    webkit_web_view_evaluate_javascript(webKitView(), script.c_str(), gssize(script.size()), nullptr, nullptr, nullptr,
                                        onEvaluateFinished, new std::shared_ptr<ScriptCall>(std::move(call)));
}

// WebKit answers calls from inside its own work, and when the web process dies it fails the
// outstanding calls first and reports the death after them, in the same stack. A completion that
// opened an alert there would hold that report, and with it the reload, until the alert closed;
// so every completion runs from the main loop afterwards.
void DesktopWebView::onScriptFinished(GObject* source, GAsyncResult* result, gpointer data)
{
    std::unique_ptr<std::shared_ptr<ScriptCall>> call(static_cast<std::shared_ptr<ScriptCall>*>(data));
    GError* error = nullptr;
    auto value = GObjectRef<JSCValue>::adopt(
        webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(source), result, &error));
    GErrorPtr ownedError(error);
    finishLater(std::move(*call), resultOf(value.get(), error));
}

void DesktopWebView::onEvaluateFinished(GObject* source, GAsyncResult* result, gpointer data)
{
    std::unique_ptr<std::shared_ptr<ScriptCall>> call(static_cast<std::shared_ptr<ScriptCall>*>(data));
    GError* error = nullptr;
    auto value =
        GObjectRef<JSCValue>::adopt(webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, &error));
    GErrorPtr ownedError(error);
    finishLater(std::move(*call), resultOf(value.get(), error));
}

void DesktopWebView::onScriptMessage(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer data)
{
    auto* channel = static_cast<MessageChannel*>(data);
    auto body = valueFromScript(webkit_javascript_result_get_js_value(result));
    // A body too deep or too large to read is dropped like any other body of the wrong shape.
    if (!body || !channel->handler) return;
    ReceivedMessage received = unwrapPostedBody(std::move(*body));
    ScriptMessage message;
    message.isMainFrame = received.isMainFrame;
    message.webView = channel->owner;
    message.body = std::move(received.body);
    channel->handler->didReceiveScriptMessage(message);
}

gboolean DesktopWebView::onDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                        gpointer self)
{
    if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
        return FALSE;
    }
    auto* view = static_cast<DesktopWebView*>(self);
    if (!view->navigation_) return FALSE;
    WebKitNavigationAction* action =
        webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    WebKitURIRequest* request = action ? webkit_navigation_action_get_request(action) : nullptr;
    const char* uri = request ? webkit_uri_request_get_uri(request) : nullptr;
    const auto url = uri ? std::optional<std::string>(uri) : std::nullopt;
    if (view->navigation_->decidePolicyForNavigation(url) == NavigationPolicy::Allow) {
        webkit_policy_decision_use(decision);
    } else {
        webkit_policy_decision_ignore(decision);
    }
    return TRUE;
}

void DesktopWebView::failPendingCalls()
{
    auto pending = std::move(pending_);
    pending_.clear();
    for (const auto& weak : pending) {
        if (auto call = weak.lock()) finishLater(std::move(call), ScriptResult{Value(), kWebProcessEnded});
    }
}

void DesktopWebView::onWebProcessTerminated(WebKitWebView*, WebKitWebProcessTerminationReason, gpointer self)
{
    auto* view = static_cast<DesktopWebView*>(self);
    // The completions run from the main loop afterwards: one of them may open an alert, which
    // must not hold up the recovery.
    view->failPendingCalls();
    if (view->navigation_) view->navigation_->webContentProcessDidTerminate(*view);
}

std::shared_ptr<WebView> DesktopWebViews::makeWebView(const WebViewConfiguration& configuration, const Rect& frame)
{
    return std::make_shared<DesktopWebView>(configuration, frame);
}
