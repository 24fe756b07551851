// The page's script messages through Garden::didReceiveScriptMessage on the fake desktop.
//
// Input: one byte of set-up flags, then messages separated by NUL bytes (JSON never holds a raw
// NUL). Each message is one byte of delivery flags followed by its body: JSON when it parses,
// otherwise the raw bytes as a text body. After a message, the flags may complete the script
// calls it started, handing back its own "gift" member as the page's answer to gift().
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "fuzz_garden.h"
#include "script_value.h"

namespace {

enum SetupFlags : std::uint8_t { kStoredLetter = 1, kReadyFirst = 2 };
enum MessageFlags : std::uint8_t {
    kSubFrame = 1,
    kOtherWebView = 2,
    kNoWebView = 4,
    kCompleteCalls = 8,
    kCompleteWithError = 16,
};

std::vector<std::string_view> split(std::string_view data)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (start < data.size()) {
        const std::size_t end = std::min(data.find('\0', start), data.size());
        parts.push_back(data.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

bool isKeep(const Value& body)
{
    const Value* action = body.find("action");
    return action && action->text() && *action->text() == "keep";
}

void completeOutstandingCalls(FakeWebView& web, const Value& body, bool withError)
{
    // Completions may start further calls; those wait for the next message.
    const std::size_t count = web.calls.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (web.calls[i].completed) continue;
        if (withError) {
            web.complete(i, {Value(), "TypeError: fuzzed failure"});
        } else {
            const Value* gift = body.find("gift");
            web.complete(i, {gift ? *gift : body, std::nullopt});
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) return 0;
    const std::uint8_t setup = data[0];
    FuzzGarden world;
    world.launch(setup & kStoredLetter ? std::optional<Gift>(fuzzStoredLetter()) : std::nullopt,
                 (setup & kReadyFirst) != 0);
    FakeWebView& web = world.fake.web();
    FakeWebView stranger(world.fake.log, {}, Rect{});
    bool errorsDelivered = false;

    for (const std::string_view part : split(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1))) {
        if (part.empty()) continue;
        const auto flags = static_cast<std::uint8_t>(part[0]);
        const std::string_view text = part.substr(1);
        const Value body = ScriptValueFromJson::read(text).value_or(Value(std::string(text)));

        const FuzzGarden::Snapshot before = world.snapshot();
        const bool foreign = (flags & (kSubFrame | kOtherWebView | kNoWebView)) != 0;
        const WebView* from = flags & kNoWebView ? nullptr : flags & kOtherWebView ? &stranger : &web;
        world.garden->didReceiveScriptMessage(ScriptMessage{(flags & kSubFrame) == 0, from, body});

        if (foreign) FUZZ_CHECK(world.snapshot() == before);
        // Only a keep message can change the kept letter.
        if (!isKeep(body)) FUZZ_CHECK(world.garden->saved == before.saved);
        world.checkKeptLetter();

        if (flags & kCompleteCalls) {
            completeOutstandingCalls(web, body, (flags & kCompleteWithError) != 0);
            errorsDelivered = errorsDelivered || (flags & kCompleteWithError) != 0;
        }
        // Export never gets past the (cancelled) save panel, so the page can raise an alert only
        // by failing a call.
        if (!errorsDelivered) FUZZ_CHECK(world.fake.alertPresenter.shown.empty());
    }
    return 0;
}
