#include "app/garden.h"
#include "bridge/bridge_texts.h"
#include "bridge/page_letter.h"

void Garden::didReceiveScriptMessage(const ScriptMessage& message)
{
    // Only the page itself speaks for the application: not its frames, not another web view.
    if (!message.isMainFrame) return;
    if (!web || message.webView != web.get()) return;
    if (!message.body.dictionary()) return;
    const Value* action = message.body.find(kActionKey);
    if (!action || !action->text()) return;
    const std::string& name = *action->text();

    if (name == kReadyAction) {
        ready_ = true;
        if (pending_) {
            // Emptied first, so that present sends the letter instead of parking it again.
            const PendingGift parked = std::move(*pending_);
            pending_.reset();
            present(parked.gift, parked.mode);
        }
    } else if (name == kExportAction) {
        exportCard();
    } else if (name == kKeepAction) {
        const Value* posted = message.body.find(kGiftKey);
        if (!posted) return;
        if (const auto letter = letterFromPageValue(*posted)) keep(*letter);
    }
}
