// A program for the drop tests: `drag_source <x> <y> <file url>...` shows a 200x200 window at (x, y) from which
// a drag carries the given URLs as text/uri-list, as a file manager's drag would. It prints "ready" once the window
// is on screen and ends after 30 s or when the drag has finished.
#include <cstdlib>
#include <gtk/gtk.h>
#include <iostream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> uris;

void on_drag_data_get(GtkWidget*, GdkDragContext*, GtkSelectionData* selection, guint, guint, gpointer)
{
    std::vector<gchar*> list;
    for (std::string& uri : uris)
        list.push_back(uri.data());
    list.push_back(nullptr);
    gtk_selection_data_set_uris(selection, list.data());
}

gboolean on_mapped(GtkWidget*, GdkEvent*, gpointer)
{
    std::cout << "ready" << std::endl;
    return FALSE;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4 || !gtk_init_check(nullptr, nullptr)) {
        std::cerr << "usage: drag_source <x> <y> <file url>... (with a display)\n";
        return 2;
    }
    uris.assign(argv + 3, argv + argc);
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_default_size(GTK_WINDOW(window), 200, 200);
    gtk_window_move(GTK_WINDOW(window), std::atoi(argv[1]), std::atoi(argv[2]));
    GtkWidget* area = gtk_event_box_new();
    gtk_container_add(GTK_CONTAINER(window), area);
    GtkTargetEntry target{const_cast<gchar*>("text/uri-list"), 0, 0};
    gtk_drag_source_set(area, GDK_BUTTON1_MASK, &target, 1, GDK_ACTION_COPY);
    g_signal_connect(area, "drag-data-get", G_CALLBACK(on_drag_data_get), nullptr);
    g_signal_connect(area, "drag-end", G_CALLBACK(+[](GtkWidget*, GdkDragContext*, gpointer) { gtk_main_quit(); }),
                     nullptr);
    g_signal_connect(window, "map-event", G_CALLBACK(on_mapped), nullptr);
    g_timeout_add_seconds(30, [](gpointer) -> gboolean {
        gtk_main_quit();
        return G_SOURCE_REMOVE;
    }, nullptr);
    gtk_widget_show_all(window);
    gtk_main();
    return 0;
}
