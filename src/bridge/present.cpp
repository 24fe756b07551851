/*
 * Sends a letter to the page in the given mode after moving to the matching window, or parks it
 * while the page is not ready, replacing any earlier parked letter.
 */
#include "app/garden.h"
#include "bridge/bridge_texts.h"

void Garden::present(const Gift& gift, const std::string& mode)
{
    if (!ready_) {
        pending_ = PendingGift{gift, mode};
        return;
    }
    if (mode == kModePendant) {
        moveToPendant();
    } else {
        moveToEditor();
    }
    const Value::Dictionary arguments{{kGiftKey, gift.object()}, {kModeKey, mode}};
    // The callback holds only a weak pointer, so it does nothing if Garden is gone. A failure
    // shows the page's error text.
    web->callAsyncJavaScript(kOpenGiftScript, arguments, [weak = weak_from_this()](const ScriptResult& result) {
        if (result.ok()) return;
        if (const auto self = weak.lock()) self->showAlert(kOpenGiftFailedMessage, *result.error);
    });
}
