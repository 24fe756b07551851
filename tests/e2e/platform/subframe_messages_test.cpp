// Telling sub-frame posts apart: the envelope the marker script puts around them, run in a bare
// JavaScript context standing in for a sub-frame, and how the adapter takes it apart.
#include <gtest/gtest.h>

#include "platform/gtk/glib_handles.h"
#include "platform/gtk/script_values.h"
#include "platform/gtk/subframe_messages.h"

namespace {

// A window with one message handler that records what reaches it.
constexpr char kFrame[] = R"JS(
  var posted = [];
  var real = { postMessage: function (body) { posted.push(body); } };
  var window = { webkit: { messageHandlers: { brevinGift: real } } };
  window.top = %TOP%;
)JS";

class MarkerScriptTest : public ::testing::Test {
protected:
    void load(bool subFrame)
    {
        std::string frame = kFrame;
        frame.replace(frame.find("%TOP%"), 5, subFrame ? "{}" : "window");
        run(frame);
        run(subFrameMarkerScript("brevinGift"));
    }
    // Adopts and drops the result. Any exception the script left behind fails the test with its
    // message.
    void run(const std::string& script)
    {
        GObjectRef<JSCValue>::adopt(jsc_context_evaluate(context_.get(), script.c_str(), -1));
        JSCException* exception = jsc_context_get_exception(context_.get());
        ASSERT_EQ(exception, nullptr) << jsc_exception_get_message(exception);
    }
    // Reads back everything the recording handler received and unwraps each body as the adapter
    // would. kFrame sets posted to an array, which is why array() is used directly.
    std::vector<ReceivedMessage> received()
    {
        auto posted = GObjectRef<JSCValue>::adopt(jsc_context_evaluate(context_.get(), "posted", -1));
        auto value = valueFromScript(posted.get());
        std::vector<ReceivedMessage> messages;
        for (const Value& body : *value->array()) messages.push_back(unwrapPostedBody(body));
        return messages;
    }

    GObjectRef<JSCContext> context_ = GObjectRef<JSCContext>::adopt(jsc_context_new());
};

const Value kReady(Value::Dictionary{{"action", Value("ready")}});

TEST_F(MarkerScriptTest, MainFramePostsPassUnchanged)
{
    load(false);
    // In the main frame the marker leaves the post alone, so the handler sees the plain body.
    run("window.webkit.messageHandlers.brevinGift.postMessage({action: 'ready'})");
    auto messages = received();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].isMainFrame);
    EXPECT_EQ(messages[0].body, kReady);
}

TEST_F(MarkerScriptTest, SubFramePostsArriveMarked)
{
    load(true);
    // From a sub-frame the same post arrives inside the envelope, and unwrapping gives back the
    // original body.
    run("window.webkit.messageHandlers.brevinGift.postMessage({action: 'ready'})");
    auto messages = received();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_FALSE(messages[0].isMainFrame);
    EXPECT_EQ(messages[0].body, kReady);
}

TEST_F(MarkerScriptTest, ASubFrameCannotPostAroundTheEnvelope)
{
    load(true);
    // The page tries to replace, delete or redefine the handler, and to take over Reflect.apply
    // and Function.prototype.call, before it posts. Expecting exactly one marked message with the
    // original body means the wrapper relies on none of these at post time and no forged message
    // gets through.
    run(R"JS(
      try { window.webkit.messageHandlers.brevinGift = real; } catch (e) {}
      try { delete window.webkit.messageHandlers.brevinGift; } catch (e) {}
      try { Object.defineProperty(window.webkit.messageHandlers, 'brevinGift', {value: real}); } catch (e) {}
      Reflect.apply = function (f, self, args) { return f.call(self, args[0].body); };
      Function.prototype.call = function () { posted.push({action: 'forged'}); };
      window.webkit.messageHandlers.brevinGift.postMessage({action: 'ready'});
    )JS");
    auto messages = received();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_FALSE(messages[0].isMainFrame);
    EXPECT_EQ(messages[0].body, kReady);
}

TEST(UnwrapPostedBodyTest, OnlyTheExactEnvelopeIsUnwrapped)
{
    const Value body(Value::Dictionary{{"action", Value("keep")}});
    struct Case {
        const char* name;
        Value posted;
        bool isMainFrame;
        Value body;
    };
    // Only a dictionary of exactly amberLanternSubFrame set to true plus body is unwrapped, even
    // when body is null. A false marker, an extra key or a value that is not a dictionary passes
    // through whole and counts as a main-frame post.
    const Case cases[] = {
        {"plain body", body, true, body},
        {"envelope", Value(Value::Dictionary{{"amberLanternSubFrame", Value(true)}, {"body", body}}), false, body},
        {"envelope of nothing", Value(Value::Dictionary{{"amberLanternSubFrame", Value(true)}, {"body", Value()}}),
         false, Value()},
        {"marker false", Value(Value::Dictionary{{"amberLanternSubFrame", Value(false)}, {"body", body}}), true,
         Value(Value::Dictionary{{"amberLanternSubFrame", Value(false)}, {"body", body}})},
        {"extra key", Value(Value::Dictionary{{"amberLanternSubFrame", Value(true)}, {"body", body}, {"x", Value(1)}}),
         true, Value(Value::Dictionary{{"amberLanternSubFrame", Value(true)}, {"body", body}, {"x", Value(1)}})},
        {"text", Value("ready"), true, Value("ready")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReceivedMessage message = unwrapPostedBody(c.posted);
        EXPECT_EQ(message.isMainFrame, c.isMainFrame);
        EXPECT_EQ(message.body, c.body);
    }
}

}  // namespace
