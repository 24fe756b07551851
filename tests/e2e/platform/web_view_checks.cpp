// The WebKitGTK web view against real pages: messages and their frames, script calls with their
// arguments, results and errors, completions when the web process ends or the view goes,
// navigation decisions, and moving the view between hosts.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

#include <unistd.h>

#include "app/shell_objects.h"
#include "display_support.h"
#include "platform/gtk/desktop_web_view.h"
#include "platform/gtk/desktop_window.h"
#include "platform/gtk/overlay_host_view.h"

namespace {

// Takes the place of the application's message handler and navigation delegate, recording each
// message, navigation request and web process termination for the checks to read.
class RecordingPage final : public ScriptMessageHandler, public NavigationDelegate {
public:
    void didReceiveScriptMessage(const ScriptMessage& message) override
    {
        messages.push_back(message);
        if (onMessage) onMessage(message);
    }
    // Allows only the test's own page.html and frame.html, so any other navigation, or a request
    // without a URL, is cancelled and the loaded page stays.
    NavigationPolicy decidePolicyForNavigation(const std::optional<std::string>& url) override
    {
        navigations.push_back(url);
        const bool ours = url && (url->ends_with("page.html") || url->ends_with("frame.html"));
        return ours ? NavigationPolicy::Allow : NavigationPolicy::Cancel;
    }
    void webContentProcessDidTerminate(WebView&) override { ++terminations; }

    std::function<void(const ScriptMessage&)> onMessage;
    std::vector<ScriptMessage> messages;
    std::vector<std::optional<std::string>> navigations;
    int terminations = 0;
};

const Value kReady(Value::Dictionary{{"action", Value("ready")}});

class WebViewCheck : public ::testing::Test {
protected:
    // The view gets one message handler, "brevinGift", and a non-persistent data store. The window
    // is made key so that the focus check can wait for it to become active.
    void SetUp() override
    {
        window_->setContentView(host_);
        WebViewConfiguration configuration;
        configuration.nonPersistentDataStore = true;
        configuration.scriptMessageHandlers.emplace_back("brevinGift", &page_);
        web_ = std::make_shared<DesktopWebView>(configuration, Rect{});
        web_->setNavigationDelegate(&page_);
        web_->setDrawsBackground(false);
        web_->setAutoresizingMask(kAutoresizeWidthAndHeight);
        host_->addSubview(web_, Placement::Below, nullptr);
        window_->makeKeyAndOrderFront();
    }

    // Loads a page that posts "ready" once loaded, and waits for it.
    void load(const std::string& body)
    {
        // The script comes last in the body, so it posts after the given content has been parsed.
        // Each load adds one main-frame message, which is why checks that reload clear the
        // messages first.
        const auto file = files_.write("page.html", "<!doctype html><meta charset='utf-8'><body>" + body +
                                                        "<script>window.webkit.messageHandlers.brevinGift.postMessage("
                                                        "{action: 'ready'});</script>");
        web_->loadFileURL(fileURL(file), fileURL(file));
        ASSERT_TRUE(spinUntil([&] { return mainFrameMessages() >= 1; }));
    }

    // Only main-frame messages are counted, so a post from a sub-frame cannot satisfy the wait in
    // load.
    int mainFrameMessages() const
    {
        int count = 0;
        for (const ScriptMessage& message : page_.messages) count += message.isMainFrame;
        return count;
    }

    // Waits up to ten seconds for the completion. If none comes, the failed expectation is
    // recorded and an error result is returned, so callers can still read value and error.
    ScriptResult call(const std::string& body, const Value::Dictionary& arguments = {})
    {
        std::optional<ScriptResult> result;
        web_->callAsyncJavaScript(body, arguments, [&](const ScriptResult& r) { result = r; });
        EXPECT_TRUE(spinUntil([&] { return result.has_value(); }));
        return result.value_or(ScriptResult{Value(), "no answer"});
    }

    TempFolder files_;
    RecordingPage page_;
    std::shared_ptr<ActionRouter> router_ = std::make_shared<ActionRouter>();
    std::shared_ptr<DesktopWindow> window_ = std::make_shared<DesktopWindow>(editorWindowSpec(), router_);
    std::shared_ptr<OverlayHostView> host_ = std::make_shared<OverlayHostView>();
    std::shared_ptr<DesktopWebView> web_;
};

TEST_F(WebViewCheck, PostsFromASubFrameArriveAsSubFrameMessages)
{
    // RecordingPage allows frame.html, so the iframe loads and posts its own message.
    files_.write("frame.html",
                 "<!doctype html><script>window.webkit.messageHandlers.brevinGift.postMessage({action: 'ready', "
                 "from: 'frame'});</script>");
    load("<iframe src='frame.html'></iframe>");
    // After both messages arrive, the extra 0.3 s spin gives any duplicate time to show before the
    // count is checked.
    ASSERT_TRUE(spinUntil([&] { return page_.messages.size() >= 2; }));
    spinFor(0.3);

    ASSERT_EQ(page_.messages.size(), 2u);
    for (const ScriptMessage& message : page_.messages) {
        EXPECT_EQ(message.webView, web_.get());
        if (message.isMainFrame) {
            EXPECT_EQ(message.body, kReady);
        } else {
            EXPECT_EQ(message.body,
                      Value(Value::Dictionary{{"action", Value("ready")}, {"from", Value("frame")}}));
        }
    }
    EXPECT_EQ(mainFrameMessages(), 1);
}

TEST_F(WebViewCheck, MessageBodiesThatCannotBeReadAreDropped)
{
    load("");
    // The first body refers to itself and cannot be read, so it is dropped; the second shows that
    // later posts still arrive. It sits at index 1 because index 0 is the ready message from load.
    call("const o = {action: 'keep'}; o.gift = o; window.webkit.messageHandlers.brevinGift.postMessage(o);"
         "window.webkit.messageHandlers.brevinGift.postMessage({action: 'export'});");
    ASSERT_TRUE(spinUntil([&] { return page_.messages.size() >= 2; }));
    spinFor(0.3);
    ASSERT_EQ(page_.messages.size(), 2u);
    EXPECT_EQ(page_.messages[1].body, Value(Value::Dictionary{{"action", Value("export")}}));
}

TEST_F(WebViewCheck, ScriptCallsTakeTheirArgumentsAsLocalVariables)
{
    load("");
    // The hostile note mixes quotes, a closing script tag and template syntax. It must come back
    // unchanged and never run, which window.hacked staying unset shows.
    const std::string hostile = "\"); window.hacked = 1; (\"</script><b>`${x}`";
    const Value gift(Value::Dictionary{
        {"v", Value(1)}, {"month", Value(3)}, {"day", Value(8)}, {"who", Value("小雪")}, {"note", Value(hostile)}});
    // kinds checks the script type of each argument. flag and list travel as JSON text and must
    // have been parsed back, nothing must be null, and ratio must still be a number.
    const ScriptResult result = call(
        "return {gift, mode, kinds: [typeof gift.v, typeof flag, Array.isArray(list), nothing === null, typeof ratio],"
        " list, hacked: window.hacked === undefined ? 0 : 1};",
        {{"gift", gift}, {"mode", Value("pendant")}, {"flag", Value(true)}, {"ratio", Value(0.5)},
         {"list", Value(Value::Array{Value(1), Value("a")})}, {"nothing", Value()}});

    ASSERT_TRUE(result.ok()) << *result.error;
    EXPECT_EQ(*result.value.find("gift"), gift);
    EXPECT_EQ(*result.value.find("mode"), Value("pendant"));
    EXPECT_EQ(*result.value.find("kinds"), Value(Value::Array{Value("number"), Value("boolean"), Value(true),
                                                              Value(true), Value("number")}));
    EXPECT_EQ(*result.value.find("list"), Value(Value::Array{Value(1), Value("a")}));
    EXPECT_EQ(*result.value.find("hacked"), Value(0));
}

TEST_F(WebViewCheck, FailedCallsReportTheirErrorMessage)
{
    load("");
    const struct {
        const char* body;
        // The third case fails because window.brevinGarden does not exist on this page, and the
        // error message names that property.
        const char* message;
    } cases[] = {
        {"throw new Error('花信暂时坏了');", "花信暂时坏了"},
        {"return Promise.reject(new Error('rejected here'));", "rejected here"},
        {"return window.brevinGarden.openGift(gift, mode);", "brevinGarden"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        const ScriptResult result = call(c.body, {{"gift", Value(1)}, {"mode", Value("read")}});
        ASSERT_FALSE(result.ok());
        EXPECT_NE(result.error->find(c.message), std::string::npos) << *result.error;
    }

    std::optional<ScriptResult> evaluated;
    web_->evaluateJavaScript("window.brevinGarden.desktopFrame()", [&](const ScriptResult& r) { evaluated = r; });
    ASSERT_TRUE(spinUntil([&] { return evaluated.has_value(); }));
    EXPECT_FALSE(evaluated->ok());
}

TEST_F(WebViewCheck, PendingCallsCompleteOnceWhenTheWebProcessEnds)
{
    load("");
    // WebKit's own behaviour, recorded for the record: does a pending evaluation still get an
    // answer after its web process has been killed?
    int webKitAnswers = 0;
    // This raw evaluation leaves the page stuck in an endless loop, so the calls queued after it
    // can only end through the process ending. How many answers WebKit gives is recorded as a
    // property and is not asserted.
    webkit_web_view_evaluate_javascript(
        web_->webKitView(), "new Promise(() => {}); while (true) {}", -1, nullptr, nullptr, nullptr,
        [](GObject* source, GAsyncResult* result, gpointer answers) {
            GError* error = nullptr;
            if (JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, &error)) {
                g_object_unref(value);
            }
            if (error) g_error_free(error);
            ++*static_cast<int*>(answers);
        },
        &webKitAnswers);

    int evaluated = 0, called = 0;
    std::optional<std::string> evaluateError, callError;
    web_->evaluateJavaScript("1 + 1", [&](const ScriptResult& r) {
        ++evaluated;
        evaluateError = r.error;
    });
    web_->callAsyncJavaScript("return new Promise(() => {});", {}, [&](const ScriptResult& r) {
        ++called;
        callError = r.error;
    });
    // The short spin lets both calls reach the stuck page before its web process is terminated.
    spinFor(0.3);
    webkit_web_view_terminate_web_process(web_->webKitView());

    // Each completion and the termination must come exactly once, with an error. The 3 s spin
    // leaves time for any late second completion to show.
    ASSERT_TRUE(spinUntil([&] { return evaluated == 1 && called == 1 && page_.terminations == 1; }));
    spinFor(3);
    EXPECT_EQ(evaluated, 1);
    EXPECT_EQ(called, 1);
    EXPECT_TRUE(evaluateError.has_value());
    EXPECT_TRUE(callError.has_value());
    EXPECT_EQ(page_.terminations, 1);
    RecordProperty("webkit_answers_pending_evaluation_after_kill", webKitAnswers);
    std::printf("WebKit answered the pending evaluation after the kill: %s\n", webKitAnswers ? "yes" : "no");

    // The reloaded page works again.
    page_.messages.clear();
    // Because messages was cleared, this load waits for the reloaded page's own ready post, and a
    // fresh call must then succeed.
    load("");
    EXPECT_TRUE(call("return 2 + 2;").ok());
}

// What an alert or a save panel does: a loop of its own inside a completion or a message, until
// the user answers. Here it runs until a script call started inside it has completed.
bool modalLoopSeesAnotherCall(WebView& web)
{
    // Runs a nested GMainLoop on the default context, as a modal alert would. It quits either when
    // the evaluation completes or after five seconds.
    bool answered = false;
    GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
    web.evaluateJavaScript("3 * 3", [&](const ScriptResult&) {
        answered = true;
        g_main_loop_quit(loop);
    });
    const guint timeout = g_timeout_add_seconds(5, [](gpointer l) {
        g_main_loop_quit(static_cast<GMainLoop*>(l));
        return G_SOURCE_REMOVE;
    }, loop);
    g_main_loop_run(loop);
    if (!answered) g_source_remove(timeout);
    g_main_loop_unref(loop);
    return answered;
}

TEST_F(WebViewCheck, AModalLoopInACompletionOrAMessageLeavesThePageWorking)
{
    load("");
    std::optional<bool> fromCall, fromEvaluation, fromMessage;
    // A nested loop is opened in turn from a call's completion, an evaluation's completion and a
    // message handler, and each must see its inner evaluation complete. The 20 s waits cover the
    // nested loop's own 5 s limit.
    web_->callAsyncJavaScript("return 1;", {}, [&](const ScriptResult&) { fromCall = modalLoopSeesAnotherCall(*web_); });
    ASSERT_TRUE(spinUntil([&] { return fromCall.has_value(); }, 20));
    EXPECT_TRUE(*fromCall) << "a completion's modal loop held WebKit up";

    web_->evaluateJavaScript("2", [&](const ScriptResult&) { fromEvaluation = modalLoopSeesAnotherCall(*web_); });
    ASSERT_TRUE(spinUntil([&] { return fromEvaluation.has_value(); }, 20));
    EXPECT_TRUE(*fromEvaluation) << "an evaluation's modal loop held WebKit up";

    page_.onMessage = [&](const ScriptMessage&) { fromMessage = modalLoopSeesAnotherCall(*web_); };
    call("window.webkit.messageHandlers.brevinGift.postMessage({action: 'export'}); return 0;");
    ASSERT_TRUE(spinUntil([&] { return fromMessage.has_value(); }, 20));
    EXPECT_TRUE(*fromMessage) << "a message's modal loop held WebKit up";
    // Clearing onMessage keeps later messages from opening nested loops.
    page_.onMessage = nullptr;
}

// SIGKILL to every web process of this test, as a crash would end it; whether there was one.
bool killWebProcesses()
{
    bool killed = false;
    // Each entry's stat line holds the command name between the first "(" and the last ")", since
    // a name may itself contain ")", followed after ") " by the state and the parent pid. Entries
    // that are not processes have no stat file and are skipped.
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (!std::getline(stat, line)) continue;
        const auto open = line.find('('), close = line.rfind(')');
        if (open == std::string::npos || close == std::string::npos) continue;
        const std::string name = line.substr(open + 1, close - open - 1);
        std::istringstream rest(line.substr(close + 2));
        char state = 0;
        pid_t parent = 0;
        rest >> state >> parent;
        // Linux cuts command names to 15 characters, hence "WebKitWebProces". Only children of
        // this test process are killed.
        if (parent != getpid() || !name.starts_with("WebKitWebProces")) continue;
        // Once any kill succeeds, killed stays true.
        killed = ::kill(std::stoi(entry.path().filename().string()), SIGKILL) == 0 || killed;
    }
    return killed;
}

// An alert opened by a call that failed because its web process was killed must not hold up the
// news of the kill: the recovery (a reload) starts from that news.
TEST_F(WebViewCheck, AModalLoopInAFailedCallDoesNotHoldUpTheNewsOfTheKill)
{
    load("");
    std::optional<bool> sawTermination;
    // This completion runs when the pending call fails, and it spins up to 5 s waiting for the
    // termination. The termination must therefore be delivered while the completion is still
    // running.
    web_->callAsyncJavaScript("return new Promise(() => {});", {}, [&](const ScriptResult&) {
        sawTermination = spinUntil([&] { return page_.terminations == 1; }, 5);
    });
    spinFor(0.3);
    // Unlike webkit_web_view_terminate_web_process, this signal comes from outside WebKit, as a
    // crash would.
    ASSERT_TRUE(killWebProcesses());
    ASSERT_TRUE(spinUntil([&] { return sawTermination.has_value(); }, 20));
    EXPECT_TRUE(*sawTermination) << "the termination came only after the failed call's loop had ended";
}

TEST_F(WebViewCheck, CompletionsNeverReachAViewThatIsGone)
{
    load("");
    int completions = 0;
    // The view is removed and destroyed before either call finishes. The 1.5 s spin, well past the
    // 200 ms timer, gives late completions time to arrive, and the two calls may add at most two.
    web_->callAsyncJavaScript("return new Promise(resolve => setTimeout(resolve, 200));", {},
                              [&](const ScriptResult&) { ++completions; });
    web_->evaluateJavaScript("1", [&](const ScriptResult&) { ++completions; });
    web_->removeFromSuperview();
    web_.reset();
    spinFor(1.5);
    EXPECT_LE(completions, 2);
}

TEST_F(WebViewCheck, EveryNavigationIsPutToTheDelegate)
{
    files_.write("other.html", "<!doctype html><title>other</title>");
    load("");
    // The marker survives only if the top-level navigation to other.html is cancelled. navigations
    // is cleared so that load's own requests are not counted.
    call("window.marker = 'still here';");
    page_.navigations.clear();

    call("location.href = 'other.html';");
    call("document.body.appendChild(document.createElement('iframe')).src = 'other.html#frame';");
    call("location.href = 'quillmoor://keep?gift=KQ1.x';");
    // The three requests are the top-level page, the new iframe and the custom scheme. The iframe
    // may also ask for about:blank first, which the check below accepts.
    ASSERT_TRUE(spinUntil([&] { return page_.navigations.size() >= 3; }));
    spinFor(0.5);

    for (const auto& url : page_.navigations) {
        ASSERT_TRUE(url.has_value());
        const bool asked = url->find("other.html") != std::string::npos || url->starts_with("quillmoor:") ||
                           *url == "about:blank";
        EXPECT_TRUE(asked) << *url;
    }
    EXPECT_EQ(call("return window.marker;").value, Value("still here"));
}

TEST_F(WebViewCheck, ALoadArrivesWhereverTheViewIsMeanwhile)
{
    const auto file = files_.write(
        "page.html", "<!doctype html><script>window.webkit.messageHandlers.brevinGift.postMessage({action: 'ready'});"
                     "</script>");
    auto otherWindow = std::make_shared<DesktopWindow>(pendantPanelSpec(), router_);
    auto otherHost = std::make_shared<OverlayHostView>();
    otherWindow->setContentView(otherHost);

    // Started while the view has never been in any window, then moved into one.
    web_->removeFromSuperview();
    // This view has no navigation delegate. Its load starts before it has ever been in a window,
    // and it joins host_ 0.2 s later.
    WebViewConfiguration configuration;
    configuration.scriptMessageHandlers.emplace_back("brevinGift", &page_);
    web_ = std::make_shared<DesktopWebView>(configuration, Rect{});
    web_->loadFileURL(fileURL(file), fileURL(file));
    spinFor(0.2);
    host_->addSubview(web_, Placement::Below, nullptr);
    ASSERT_TRUE(spinUntil([&] { return mainFrameMessages() == 1; }));

    // Started in one window and moved to another, hidden one while it loads.
    web_->loadFileURL(fileURL(file), fileURL(file));
    web_->removeFromSuperview();
    otherHost->addSubview(web_, Placement::Below, nullptr);
    ASSERT_TRUE(spinUntil([&] { return mainFrameMessages() == 2; }));
    otherWindow->orderFrontRegardless();
    web_->removeFromSuperview();
}

TEST_F(WebViewCheck, EditingCommandsReachThePageThatHasTheFocus)
{
    load("<input id=source value='生日快乐'><input id=target>");
    // The editing commands go to the focused widget of this window, so the window must be active
    // first.
    ASSERT_TRUE(spinUntil([&] { return gtk_window_is_active(window_->gtkWindow()); }));
    gtk_widget_grab_focus(web_->widget());
    call("document.getElementById('source').focus();");
    GtkClipboard* clipboard = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
    // The clipboard is emptied first so that text left from an earlier copy cannot pass the check.
    gtk_clipboard_set_text(clipboard, "", 0);

    router_->sendToFocus("selectAll:", window_->gtkWindow());
    router_->sendToFocus("copy:", window_->gtkWindow());
    ASSERT_TRUE(spinUntil([&] {
        // gtk_clipboard_wait_for_text runs its own loop until the text arrives and returns a new
        // string.
        gchar* text = gtk_clipboard_wait_for_text(clipboard);
        const bool copied = text && std::string(text) == "生日快乐";
        g_free(text);
        return copied;
    }));

    call("document.getElementById('target').focus();");
    router_->sendToFocus("paste:", window_->gtkWindow());
    EXPECT_TRUE(spinUntil([&] { return call("return target.value;").value == Value("生日快乐"); }));
    // Undo must remove the pasted text, leaving target empty.
    router_->sendToFocus("undo:", window_->gtkWindow());
    EXPECT_TRUE(spinUntil([&] { return call("return target.value;").value == Value(""); }));
}

TEST_F(WebViewCheck, MovingBetweenHostsKeepsThePageRunning)
{
    // instance is random for each page load, so an unchanged value after the moves shows the page
    // was not reloaded, and ticks shows that its timers keep running.
    load("<script>window.instance = Math.random(); window.ticks = 0; setInterval(() => ++window.ticks, 20);</script>");
    const Value instance = call("return window.instance;").value;

    auto otherWindow = std::make_shared<DesktopWindow>(pendantPanelSpec(), router_);
    auto otherHost = std::make_shared<OverlayHostView>();
    otherWindow->setContentView(otherHost);
    otherWindow->orderFrontRegardless();
    // Three round trips between the two hosts, each pausing 0.2 s in the other window.
    for (int move = 0; move < 3; ++move) {
        web_->removeFromSuperview();
        otherHost->addSubview(web_, Placement::Below, nullptr);
        spinFor(0.2);
        web_->removeFromSuperview();
        host_->addSubview(web_, Placement::Below, nullptr);
    }
    const Value before = call("return window.ticks;").value;
    spinFor(0.3);
    EXPECT_EQ(call("return window.instance;").value, instance);
    ASSERT_TRUE(before.integer());
    EXPECT_GT(*call("return window.ticks;").value.integer(), *before.integer());
    // No web process may have ended during the moves.
    EXPECT_EQ(page_.terminations, 0);
    web_->removeFromSuperview();
}

}  // namespace
