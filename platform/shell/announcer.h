#pragma once
// Private to this library: what a window's page asks to be spoken, handed to screen readers as a notification of
// the window itself.
//
// A page's live region is the web's way, but the web engine's screen reader support on this desktop presents none
// of its changes: the reader hears a notification object that becomes showing, which a toolkit widget is and a
// page's element, whatever its role, never becomes. Every reader of the accessibility bus presents such a
// notification, so the text is said once by each, and a page that hands its text here keeps it out of its own live
// region, where a reader that does present live regions would say it a second time.
#include <gtk/gtk.h>

#include <array>
#include <string_view>

namespace platform::shell {

class Announcer {
public:
    // Puts `content` (the window's view or views) under the announcer in one overlay, which becomes `window`'s child.
    Announcer(GtkWindow* window, GtkWidget* content);
    Announcer(const Announcer&) = delete;
    Announcer& operator=(const Announcer&) = delete;
    ~Announcer();

    // Speaks `text`: a notification takes it and becomes showing, so that a line said twice is heard twice. An empty
    // text is no announcement.
    void announce(std::string_view text);

private:
    // A reader reads a notification's words when it comes to the event, which may be after the page has said more:
    // each line takes the next notification in turn, so that the words of the lines said just before stay as they
    // were said.
    struct Line {
        GtkLabel* label = nullptr;
        guint hide_source = 0;
    };
    static gboolean on_done(gpointer data);

    std::array<Line, 8> lines_{};
    std::size_t next_ = 0;
};

} // namespace platform::shell
