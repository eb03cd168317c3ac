#include "platform/shell/announcer.h"

#include <string>

namespace platform::shell {

namespace {

// How long a said line stays in the window's tree, where a reader reviewing the window would still meet it.
constexpr guint shown_ms = 8000;
// A line a reader speaks is a sentence or two; a page that hands more is cut at a letter's boundary.
constexpr std::size_t longest_said = 4096;

std::string_view within_longest(std::string_view text)
{
    if (text.size() <= longest_said)
        return text;
    std::size_t end = longest_said;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}

} // namespace

Announcer::Announcer(GtkWindow* window, GtkWidget* content)
{
    GtkWidget* overlay = gtk_overlay_new();
    gtk_container_add(GTK_CONTAINER(overlay), content);
    for (Line& line : lines_) {
        line.label = GTK_LABEL(gtk_label_new(""));
        GtkWidget* widget = GTK_WIDGET(line.label);
        // The page says the same for the eye in its own words and place: the notification is for the ear alone.
        gtk_widget_set_opacity(widget, 0.0);
        gtk_widget_set_can_focus(widget, FALSE);
        gtk_widget_set_halign(widget, GTK_ALIGN_START);
        gtk_widget_set_valign(widget, GTK_ALIGN_END);
        gtk_overlay_add_overlay(GTK_OVERLAY(overlay), widget);
        gtk_overlay_set_overlay_pass_through(GTK_OVERLAY(overlay), widget, TRUE);
        atk_object_set_role(gtk_widget_get_accessible(widget), ATK_ROLE_NOTIFICATION);
        g_object_ref(line.label);
    }
    gtk_container_add(GTK_CONTAINER(window), overlay);
    gtk_widget_show(overlay);
}

Announcer::~Announcer()
{
    for (Line& line : lines_) {
        if (line.hide_source != 0)
            g_source_remove(line.hide_source);
        g_object_unref(line.label);
    }
}

void Announcer::announce(std::string_view text)
{
    if (text.empty())
        return;
    const std::string said(within_longest(text));
    Line& line = lines_[next_];
    next_ = (next_ + 1) % lines_.size();
    GtkWidget* widget = GTK_WIDGET(line.label);
    // A reader hears the change of the showing state: the notification goes first, whatever it said before. The
    // words are its name alone: a text of its own would change too, which a reader may take for a second saying.
    gtk_widget_hide(widget);
    atk_object_set_name(gtk_widget_get_accessible(widget), said.c_str());
    gtk_widget_show(widget);
    if (line.hide_source != 0)
        g_source_remove(line.hide_source);
    line.hide_source = g_timeout_add(shown_ms, &Announcer::on_done, &line);
}

gboolean Announcer::on_done(gpointer data)
{
    auto* line = static_cast<Line*>(data);
    line->hide_source = 0;
    gtk_widget_hide(GTK_WIDGET(line->label));
    return G_SOURCE_REMOVE;
}

} // namespace platform::shell
