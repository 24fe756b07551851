/*
 * Runs a save dialog for a SavePanelSpec and answers with the chosen file as a URI. Only
 * identifiers found in contentType's table give filters and extensions; others are dropped. When a
 * name lacks every allowed extension, the first extension of the first type is added, and if that
 * completed file already exists the name goes back into the dialog and it runs again, so its
 * overwrite confirmation can ask. Cancelling, closing or a failed conversion answers an empty
 * result.
 */
#include "platform/gtk/file_chooser_save_panels.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtk/gtk.h>

#include "platform/gtk/glib_handles.h"

namespace {

struct ContentType {
    const char* identifier;
    const char* label;
    const char* mimeType;
    std::vector<const char*> extensions;
};

const ContentType* contentType(const std::string& identifier)
{
    static const ContentType kHtml{"html", "HTML 网页", "text/html", {".html", ".htm"}};
    return identifier == kHtml.identifier ? &kHtml : nullptr;
}

std::vector<const ContentType*> allowedTypes(const SavePanelSpec& panel)
{
    std::vector<const ContentType*> types;
    for (const std::string& identifier : panel.allowedContentTypes) {
        if (const ContentType* type = contentType(identifier)) types.push_back(type);
    }
    return types;
}

void addFilters(GtkFileChooser* chooser, const std::vector<const ContentType*>& types)
{
    for (const ContentType* type : types) {
        GtkFileFilter* filter = gtk_file_filter_new();
        gtk_file_filter_set_name(filter, type->label);
        gtk_file_filter_add_mime_type(filter, type->mimeType);
        for (const char* extension : type->extensions) {
            // Each extension becomes a glob such as "*.html".
            gtk_file_filter_add_pattern(filter, (std::string("*") + extension).c_str());
        }
        gtk_file_chooser_add_filter(chooser, filter);
    }
}

bool hasAllowedExtension(const std::filesystem::path& path, const std::vector<const ContentType*>& types)
{
    std::string extension = path.extension().string();
    // Lowercased because the table holds lowercase extensions: "Page.HTM" gives ".htm" and
    // matches.
    for (char& c : extension) c = char(g_ascii_tolower(c));
    for (const ContentType* type : types) {
        for (const char* allowed : type->extensions) {
            if (extension == allowed) return true;
        }
    }
    return false;
}

// Owns the dialog for the length of the run.
class ChooserDialog {
public:
    explicit ChooserDialog(const SavePanelSpec& panel)
        : dialog_(GObjectRef<GtkWidget>::retain(gtk_file_chooser_dialog_new(panel.title.c_str(), nullptr,
                                                                             GTK_FILE_CHOOSER_ACTION_SAVE, "取消",
                                                                             GTK_RESPONSE_CANCEL, "保存",
                                                                             GTK_RESPONSE_ACCEPT, nullptr)))
    {
        gtk_dialog_set_default_response(GTK_DIALOG(dialog_.get()), GTK_RESPONSE_ACCEPT);
        // The confirmation covers only names confirmed in the dialog itself, which is why a
        // completed name is sent back through it.
        gtk_file_chooser_set_do_overwrite_confirmation(chooser(), TRUE);
        gtk_window_set_keep_above(GTK_WINDOW(dialog_.get()), TRUE);
        gtk_window_set_position(GTK_WINDOW(dialog_.get()), GTK_WIN_POS_CENTER);
        gtk_window_set_default_size(GTK_WINDOW(dialog_.get()), 760, 520);
        const char* documents = g_get_user_special_dir(G_USER_DIRECTORY_DOCUMENTS);
        // The home folder stands when no documents folder is configured.
        gtk_file_chooser_set_current_folder(chooser(), documents ? documents : g_get_home_dir());
    }
    ~ChooserDialog() { gtk_widget_destroy(dialog_.get()); }
    ChooserDialog(const ChooserDialog&) = delete;
    ChooserDialog& operator=(const ChooserDialog&) = delete;

    GtkFileChooser* chooser() const { return GTK_FILE_CHOOSER(dialog_.get()); }
    int run() const { return gtk_dialog_run(GTK_DIALOG(dialog_.get())); }

private:
    GObjectRef<GtkWidget> dialog_;
};

}  // namespace

SavePanelResult FileChooserSavePanels::runModal(const SavePanelSpec& panel)
{
    const auto types = allowedTypes(panel);
    // The dialog lives until this function returns, so every return below destroys it.
    ChooserDialog dialog(panel);
    addFilters(dialog.chooser(), types);
    gtk_file_chooser_set_current_name(dialog.chooser(), panel.nameFieldStringValue.c_str());

    for (;;) {
        if (dialog.run() != GTK_RESPONSE_ACCEPT) return {};
        GCharPtr filename(gtk_file_chooser_get_filename(dialog.chooser()));
        if (!filename) return {};
        std::filesystem::path path(filename.get());
        if (!types.empty() && !hasAllowedExtension(path, types)) {
            // With only HTML allowed, "notes" becomes "notes.html" and "page.txt" becomes
            // "page.txt.html".
            path += types.front()->extensions.front();
            // The completed name was never confirmed: offer it, so the panel can ask about it.
            if (std::filesystem::exists(path)) {
                gtk_file_chooser_set_current_name(dialog.chooser(), path.filename().c_str());
                continue;
            }
        }
        // A null answer means the path could not be made into a file URI.
        GCharPtr uri(g_filename_to_uri(path.c_str(), nullptr, nullptr));
        if (!uri) return {};
        return {kModalResponseOK, std::string(uri.get())};
    }
}
