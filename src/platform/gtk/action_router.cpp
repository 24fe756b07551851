/*
 * Menu actions take one of two routes: sendToDelegate asks the application delegate, while
 * sendToFocus finds the focused widget of the given or active window and hands the action to it. A
 * focused web view gets the matching WebKit editing command from kEditingCommands. A focused
 * GtkEditable goes through editText, which knows cut, copy, paste and select all. Any other focus,
 * or an action neither path knows, is dropped without a word.
 */
#include "platform/gtk/action_router.h"

#include <webkit2/webkit2.h>

#include "platform/gtk/glib_handles.h"

namespace {

struct EditingCommand {
    std::string_view action;
    const char* webKitCommand;
};

// An action missing from this table does nothing on a focused web view; the names keep their
// trailing colon.
constexpr EditingCommand kEditingCommands[] = {
    {"undo:", WEBKIT_EDITING_COMMAND_UNDO},       {"cut:", WEBKIT_EDITING_COMMAND_CUT},
    {"copy:", WEBKIT_EDITING_COMMAND_COPY},       {"paste:", WEBKIT_EDITING_COMMAND_PASTE},
    {"selectAll:", WEBKIT_EDITING_COMMAND_SELECT_ALL},
};

GtkWindow* activeWindow()
{
    // The loop stops at the first active window; the list is freed, but the windows in it are not.
    GList* toplevels = gtk_window_list_toplevels();
    GtkWindow* active = nullptr;
    for (GList* item = toplevels; item && !active; item = item->next) {
        if (gtk_window_is_active(GTK_WINDOW(item->data))) active = GTK_WINDOW(item->data);
    }
    g_list_free(toplevels);
    return active;
}

void editText(std::string_view action, GtkEditable* editable)
{
    if (action == "cut:") gtk_editable_cut_clipboard(editable);
    if (action == "copy:") gtk_editable_copy_clipboard(editable);
    if (action == "paste:") gtk_editable_paste_clipboard(editable);
    // An end of -1 stretches the selection to the end of the text.
    if (action == "selectAll:") gtk_editable_select_region(editable, 0, -1);
}

}  // namespace

bool ActionRouter::sendToDelegate(std::string_view action) const
{
    // False also when no delegate is set, so the caller learns the action went unhandled.
    return delegate_ && delegate_->perform(action);
}

void ActionRouter::sendToFocus(std::string_view action, GtkWindow* window) const
{
    // With no window to fall back on, or no focused widget in it, the action is lost.
    if (!window) window = activeWindow();
    GtkWidget* focus = window ? gtk_window_get_focus(window) : nullptr;
    if (!focus) return;
    if (WEBKIT_IS_WEB_VIEW(focus)) {
        for (const EditingCommand& command : kEditingCommands) {
            if (command.action == action) {
                webkit_web_view_execute_editing_command(WEBKIT_WEB_VIEW(focus), command.webKitCommand);
            }
        }
    } else if (GTK_IS_EDITABLE(focus)) {
        editText(action, GTK_EDITABLE(focus));
    }
}
