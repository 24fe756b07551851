#include "platform/gtk/subframe_messages.h"

#include <nlohmann/json.hpp>

namespace {

constexpr char kEnvelopeMarker[] = "amberLanternSubFrame";
constexpr char kEnvelopeBody[] = "body";

// Every built-in the wrapper uses is taken before any page script runs, so a sub-frame cannot
// swap them out later to post around the envelope.
constexpr char kScriptTemplate[] = R"JS((function () {
  "use strict";
  if (window === window.top) return;
  var handlers = window.webkit && window.webkit.messageHandlers;
  if (!handlers) return;
  var name = %NAME%;
  var real = handlers[name];
  if (!real) return;
  var post = real.postMessage;
  var apply = Reflect.apply;
  var freeze = Object.freeze;
  var wrapper = freeze({
    postMessage: function (body) {
      return apply(post, real, [{ %MARKER%: true, %BODY%: body }]);
    }
  });
  Object.defineProperty(handlers, name, { value: wrapper, writable: false, enumerable: true, configurable: false });
})();
)JS";

void replace(std::string& text, std::string_view what, const std::string& with)
{
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size())) {
        text.replace(at, what.size(), with);
    }
}

}  // namespace

std::string subFrameMarkerScript(std::string_view handlerName)
{
    std::string script = kScriptTemplate;
    // The name goes in as a JSON string literal, never as bare script text.
    replace(script, "%NAME%", nlohmann::json(std::string(handlerName)).dump());
    replace(script, "%MARKER%", kEnvelopeMarker);
    replace(script, "%BODY%", kEnvelopeBody);
    return script;
}

ReceivedMessage unwrapPostedBody(Value body)
{
    const Value::Dictionary* members = body.dictionary();
    if (!members || members->size() != 2) return {true, std::move(body)};
    const Value* marker = body.find(kEnvelopeMarker);
    const Value* inner = body.find(kEnvelopeBody);
    if (!marker || !inner || !marker->boolean() || !*marker->boolean()) return {true, std::move(body)};
    return {false, *inner};
}
