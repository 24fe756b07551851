/*
 * Defers a script call's completion to a GLib idle callback on the default main context.
 */
#include "platform/gtk/script_call.h"

#include <glib.h>

void finishLater(std::shared_ptr<ScriptCall> call, ScriptResult result)
{
    struct Later {
        std::shared_ptr<ScriptCall> call;
        ScriptResult result;
    };
    g_idle_add_full(
        G_PRIORITY_DEFAULT,
        [](gpointer data) -> gboolean {
            auto* later = static_cast<Later*>(data);
            later->call->finish(later->result);
            // The callback runs once, and the destroy notify then deletes the box holding the call
            // and its result.
            return G_SOURCE_REMOVE;
        },
        new Later{std::move(call), std::move(result)}, [](gpointer data) { delete static_cast<Later*>(data); });
}
