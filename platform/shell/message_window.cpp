#include "platform/shell/message_window.h"

#include <gtk/gtk.h>

bool platform::shell::show_error_window(const ErrorMessage& message)
{
    if (!gtk_init_check(nullptr, nullptr))
        return false;
    GtkWidget* dialog = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_ERROR, GTK_BUTTONS_CLOSE, "%s",
                                               message.headline.c_str());
    gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(dialog), "%s", message.detail.c_str());
    gtk_window_set_title(GTK_WINDOW(dialog), message.title.c_str());
    // The program has no window of its own the dialog could stay above: it is one in the task bar instead.
    gtk_window_set_skip_taskbar_hint(GTK_WINDOW(dialog), FALSE);
    gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER);
    gtk_dialog_run(GTK_DIALOG(dialog));
    gtk_widget_destroy(dialog);
    // The window leaves the screen only once GTK has handled its destruction.
    while (gtk_events_pending())
        gtk_main_iteration();
    return true;
}
