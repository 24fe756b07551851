/*
 * Asks for a collection code in a modal dialog. A code that reads back to a letter is kept;
 * otherwise the user is told the code could not be read.
 */
#include "app/garden.h"
#include "exchange/exchange_texts.h"

void Garden::importCode()
{
    Application& application = platform_.application();
    // Brought to the front before the modal dialog, as in showAlert.
    application.activateIgnoringOtherApps();
    const AlertSpec dialog{kImportMessage,
                           kImportInformative,
                           {kImportKeepButton, kImportCancelButton},
                           AlertTextField{{kImportFieldWidth, kImportFieldHeight}, kImportPlaceholder, true}};
    const AlertResponse answer = platform_.alerts().runModal(dialog);
    // Any button but the first ends without a message.
    if (answer.button != kAlertFirstButtonReturn) return;

    // The field text goes to Gift::fromCode as typed.
    if (const auto letter = Gift::fromCode(answer.fieldText)) {
        keep(*letter);
    } else {
        showAlert(kUnreadableCodeMessage, kUnreadableCodeInformative);
    }
}
