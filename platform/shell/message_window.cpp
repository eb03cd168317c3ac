#include "platform/shell/message_window.h"

#include <gtk/gtk.h>
#include <pthread.h>
#include <sys/prctl.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace {

// What GTK takes on its way to a dialog beyond what the program holds: its threads' stacks (GLib makes each with
// the system's default size, 8 MiB here), the theme, the fonts' caches and the dialog's surfaces.
constexpr std::size_t dialog_room = std::size_t{96} << 20;

void* nothing(void*)
{
    return nullptr;
}

// Whether GTK can come up here. GLib ends the process (SIGTRAP, no word) when it cannot make a thread, as under a
// limit on the address space that the program itself has nearly used: the dialog is not tried then, and the
// caller's other way of saying it is the only one.
bool room_for_a_dialog()
{
    pthread_t thread;
    if (pthread_create(&thread, nullptr, nothing, nullptr) != 0)
        return false;
    pthread_join(thread, nullptr);
    void* room = mmap(nullptr, dialog_room, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (room == MAP_FAILED)
        return false;
    munmap(room, dialog_room);
    return true;
}

} // namespace

namespace {

bool show_here(const platform::shell::ErrorMessage& message)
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

} // namespace

bool platform::shell::show_error_window(const ErrorMessage& message)
{
    if (!room_for_a_dialog())
        return false;
    // The dialog comes up in a child of its own: with little memory left, GTK and the GL it loads may still fail
    // to make a thread or a mapping, and GLib then ends the process that tried (SIGTRAP). Only the child goes then,
    // and the program ends as it meant to, its words on its standard error and in its log.
    const pid_t program = ::getpid();
    pid_t child = ::fork();
    if (child < 0)
        return show_here(message);
    if (child == 0) {
        // The window is the program's word and goes with it: a program ended while it waits here (a kill, a
        // logout) leaves no window of its own behind, which would still run as the program and hold its file.
        if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != program)
            ::_exit(1);
        ::_exit(show_here(message) ? 0 : 1);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0)
        if (errno != EINTR)
            return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
