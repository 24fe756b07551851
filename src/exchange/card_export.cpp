/*
 * Exports the page's current letter as a standalone HTML card. exportCard asks the page for its
 * letter. saveCard then asks for a destination, reads garden.html, fills its template tag with the
 * letter's code and writes the result. Every failure after the user picks a file gets an alert,
 * while cancelling or a missing page URL ends silently.
 */
#include "app/garden.h"
#include "bridge/bridge_texts.h"
#include "bridge/page_letter.h"
#include "exchange/card.h"
#include "exchange/exchange_texts.h"

void Garden::exportCard()
{
    // Before the page is ready, or without a web view, the command does nothing.
    if (!ready_ || !web) return;
    web->callAsyncJavaScript(kGiftScript, {}, [weak = weak_from_this()](const ScriptResult& result) {
        // A page without a finished letter is simply not exported; the user is not told.
        const auto self = weak.lock();
        if (!self || !result.ok()) return;
        if (const auto letter = letterFromPageValue(result.value)) self->saveCard(*letter);
    });
}

void Garden::saveCard(const Gift& gift)
{
    const SavePanelSpec panel{{kHtmlContentType}, kCardFileName, kSavePanelTitle};
    // Brought to the front first, as in showAlert, so the modal panel is seen.
    platform_.application().activateIgnoringOtherApps();
    const SavePanelResult choice = platform_.savePanels().runModal(panel);
    // Nothing is written and no alert is shown when the user cancels, no URL comes back, or the
    // page URL is missing.
    if (choice.response != kModalResponseOK || !choice.url || !page_) return;

    // The page is read afresh on each export, and its template tag is filled in memory.
    const FileResult page = platform_.files().readUTF8(*page_);
    if (!page.ok()) {
        showAlert(kExportFailedMessage, *page.error);
        return;
    }
    const auto code = gift.code();
    if (!code) {
        showAlert(kExportFailedMessage, kCodeFailedDescription);
        return;
    }
    const auto card = fillCardTemplate(page.text, *code);
    if (!card) {
        showAlert(kExportFailedMessage, kCorruptPageDescription);
        return;
    }
    const FileResult written = platform_.files().writeUTF8Atomically(*choice.url, *card);
    // Only a failed write is reported; success shows nothing.
    if (!written.ok()) showAlert(kExportFailedMessage, *written.error);
}
