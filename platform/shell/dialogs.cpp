/*
 * Shows the desktop's file and folder choosers and passes the choice to a callback. Showing a
 * dialog returns at once; the response signal later runs a handler that reads the choice, answers
 * the request and gives up the dialog's reference. Until then the dialog keeps itself and its
 * request alive, so the caller holds nothing. A dismissed dialog also calls back, with an empty
 * result.
 */
#include "platform/shell/dialogs.h"

#include "platform/shell/file_url.h"
#include "platform/shell/gtk_internals.h"

#include <cctype>

namespace platform::shell {

namespace {

namespace fs = std::filesystem;

GtkWindow* parent_of(const std::shared_ptr<Window>& parent)
{
    // No parent and a parent without a toplevel both give null, so the dialog opens without an
    // owner and does not fail.
    if (!parent)
        return nullptr;
    auto toplevel = toplevel_of(*parent);
    return toplevel ? *toplevel : nullptr;
}

// Lives as long as the dialog's signal connection: freed with the dialog, answered or not.
template <typename T>
struct Request {
    std::function<void(T)> done;
    bool answered = false;

    void answer(T value)
    {
        // Set before the callback runs, the flag keeps a further response from calling done twice,
        // even one that arrives while done is running.
        if (answered)
            return;
        answered = true;
        done(std::move(value));
    }

    static void free(gpointer data, GClosure*) { delete static_cast<Request*>(data); }
};

// The request reaches the callback as an untyped pointer, so T must be the very type the callback
// casts to. The compiler cannot notice a mismatch.
template <typename T>
void connect_response(gpointer dialog, GCallback callback, std::function<void(T)> done)
{
    g_signal_connect_data(dialog, "response", callback, new Request<T>{std::move(done)}, &Request<T>::free,
                          GConnectFlags(0));
}

std::vector<fs::path> chosen_files(GtkFileChooser* chooser)
{
    std::vector<fs::path> paths;
    GSList* uris = gtk_file_chooser_get_uris(chooser);
    for (GSList* item = uris; item != nullptr; item = item->next) {
        // Choices that path_from_file_url cannot turn into a path are left out, so the result may
        // be shorter than the selection, or empty.
        if (auto path = path_from_file_url(static_cast<const char*>(item->data)))
            paths.push_back(std::move(*path));
    }
    // The caller owns both the list and its strings, so both are freed here.
    g_slist_free_full(uris, g_free);
    return paths;
}

void on_files_response(GtkNativeDialog* dialog, gint response, gpointer data)
{
    auto* request = static_cast<Request<std::vector<fs::path>>*>(data);
    std::vector<fs::path> paths;
    if (response == GTK_RESPONSE_ACCEPT)
        paths = chosen_files(GTK_FILE_CHOOSER(dialog));
    request->answer(std::move(paths));
    // The emission holds its own reference, so the dialog outlives this handler.
    g_object_unref(dialog);
}

void on_folder_response(GtkNativeDialog* dialog, gint response, gpointer data)
{
    auto* request = static_cast<Request<std::optional<fs::path>>*>(data);
    std::optional<fs::path> folder;
    if (response == GTK_RESPONSE_ACCEPT) {
        auto paths = chosen_files(GTK_FILE_CHOOSER(dialog));
        // An accepted choice that gave no path is reported like a dismissed dialog, as nothing.
        if (!paths.empty())
            folder = std::move(paths.front());
    }
    request->answer(std::move(folder));
    g_object_unref(dialog);
}

GtkFileChooserNative* new_chooser(const std::string& title, GtkFileChooserAction action,
                                  const std::shared_ptr<Window>& parent,
                                  const std::optional<fs::path>& start_folder)
{
    GtkWindow* owner = parent_of(parent);
    GtkFileChooserNative* native = gtk_file_chooser_native_new(title.c_str(), owner, action, nullptr, nullptr);
    // Modal only with an owner, since without one there is no window to block.
    gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(native), owner != nullptr);
    gtk_file_chooser_set_local_only(GTK_FILE_CHOOSER(native), TRUE);
    if (start_folder)
        gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(native), start_folder->c_str());
    return native;
}

} // namespace

// The patterns match by case, so each letter becomes a pair: "Pdf" gives "*.[pP][dD][fF]", which
// also finds "A.PDF". A wildcard is put in brackets to stand for itself, so "a*" gives
// "*.[aA][*]".
std::string extension_pattern(std::string_view extension)
{
    std::string pattern = "*.";
    for (char c : extension) {
        // The character functions are undefined for negative values, which a plain char can hold.
        unsigned char byte = static_cast<unsigned char>(c);
        if (std::isalpha(byte))
            pattern += std::string("[") + char(std::tolower(byte)) + char(std::toupper(byte)) + "]";
        else if (c == '*' || c == '?' || c == '[' || c == ']' || c == '\\')
            pattern += std::string("[") + c + "]";
        else
            pattern += c;
    }
    return pattern;
}

void Dialogs::pick_files(OpenFilesOptions options, std::function<void(std::vector<fs::path>)> done) const
{
    GtkFileChooserNative* native =
        new_chooser(options.title, GTK_FILE_CHOOSER_ACTION_OPEN, options.parent, options.start_folder);
    gtk_file_chooser_set_select_multiple(GTK_FILE_CHOOSER(native), options.multiple);
    for (const FileFilter& filter : options.filters) {
        GtkFileFilter* gtk_filter = gtk_file_filter_new();
        gtk_file_filter_set_name(gtk_filter, filter.name.c_str());
        for (const std::string& extension : filter.extensions)
            gtk_file_filter_add_pattern(gtk_filter, extension_pattern(extension).c_str());
        // The chooser takes over the new filter's floating reference, so it is not released here.
        gtk_file_chooser_add_filter(GTK_FILE_CHOOSER(native), gtk_filter);
    }
    // Connected before the dialog is shown, so that no response can come without a handler.
    connect_response<std::vector<fs::path>>(native, G_CALLBACK(on_files_response), std::move(done));
    gtk_native_dialog_show(GTK_NATIVE_DIALOG(native));
}

void Dialogs::pick_folder(FolderOptions options, std::function<void(std::optional<fs::path>)> done) const
{
    GtkFileChooserNative* native =
        new_chooser(options.title, GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER, options.parent, options.start_folder);
    // The type given here matches the cast in on_folder_response, which also releases the dialog.
    connect_response<std::optional<fs::path>>(native, G_CALLBACK(on_folder_response), std::move(done));
    gtk_native_dialog_show(GTK_NATIVE_DIALOG(native));
}

} // namespace platform::shell
