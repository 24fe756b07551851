/*
 * Builds a modal message dialog from an AlertSpec and runs it in gtk_dialog_run's nested loop.
 * Each button gets a response number counted up from kAlertFirstButtonReturn, the optional entry
 * goes into the message area, and the response is mapped back to a button number or
 * kAlertDismissed. ModalDialog destroys the dialog when runModal returns, which happens only after
 * the entry's text has been copied out.
 */
#include "platform/gtk/dialog_alerts.h"

#include <cmath>

#include <gtk/gtk.h>

#include "platform/gtk/glib_handles.h"

namespace {

constexpr char kAlertTitle[] = "琥珀灯笺";

// Owns a dialog for the length of one modal run.
class ModalDialog {
public:
    explicit ModalDialog(GtkWidget* dialog) : dialog_(GObjectRef<GtkWidget>::retain(dialog)) {}
    ~ModalDialog() { gtk_widget_destroy(dialog_.get()); }
    ModalDialog(const ModalDialog&) = delete;
    ModalDialog& operator=(const ModalDialog&) = delete;
    GtkDialog* get() const { return GTK_DIALOG(dialog_.get()); }

private:
    GObjectRef<GtkWidget> dialog_;
};

GtkWidget* addField(GtkDialog* dialog, const AlertTextField& field)
{
    GtkWidget* entry = gtk_entry_new();
    gtk_widget_set_size_request(entry, int(std::lround(field.size.width)), int(std::lround(field.size.height)));
    gtk_entry_set_placeholder_text(GTK_ENTRY(entry), field.placeholder.c_str());
    // Return presses the default button, as in any dialog with one text field.
    gtk_entry_set_activates_default(GTK_ENTRY(entry), TRUE);
    gtk_widget_set_halign(entry, GTK_ALIGN_START);
    GtkWidget* area = gtk_message_dialog_get_message_area(GTK_MESSAGE_DIALOG(dialog));
    // Packed at the end of the message area, the entry comes under the primary and secondary
    // texts.
    gtk_box_pack_end(GTK_BOX(area), entry, FALSE, FALSE, 0);
    gtk_widget_show(entry);
    if (field.initialFirstResponder) gtk_window_set_focus(GTK_WINDOW(dialog), entry);
    return entry;
}

}  // namespace

AlertResponse DialogAlerts::runModal(const AlertSpec& alert)
{
    // The "%s" format keeps any percent sign in the message from being read as a printf directive.
    ModalDialog dialog(gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_INFO, GTK_BUTTONS_NONE, "%s",
                                              alert.messageText.c_str()));
    GtkWindow* window = GTK_WINDOW(dialog.get());
    gtk_window_set_title(window, kAlertTitle);
    gtk_window_set_position(window, GTK_WIN_POS_CENTER);
    // No window of the application may be on screen besides the pendant, which sits below all
    // others: the alert must not hide behind other applications' windows.
    gtk_window_set_keep_above(window, TRUE);
    if (!alert.informativeText.empty()) {
        gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(dialog.get()), "%s", alert.informativeText.c_str());
    }
    for (std::size_t index = 0; index < alert.buttons.size(); ++index) {
        // Button i answers kAlertFirstButtonReturn + i, so with two buttons the second answers
        // kAlertFirstButtonReturn + 1.
        gtk_dialog_add_button(dialog.get(), alert.buttons[index].c_str(), kAlertFirstButtonReturn + int(index));
    }
    if (!alert.buttons.empty()) gtk_dialog_set_default_response(dialog.get(), kAlertFirstButtonReturn);
    GtkWidget* entry = alert.field ? addField(dialog.get(), *alert.field) : nullptr;

    const int response = gtk_dialog_run(dialog.get());
    AlertResponse result;
    // Only the numbers given to buttons count as presses; any other response, such as GTK's
    // delete-event response for Escape or the close button, becomes kAlertDismissed.
    const bool pressed =
        response >= kAlertFirstButtonReturn && response < kAlertFirstButtonReturn + int(alert.buttons.size());
    result.button = pressed ? response : kAlertDismissed;
    if (entry) result.fieldText = gtk_entry_get_text(GTK_ENTRY(entry));
    return result;
}
