#include "platform/shell/announcer.h"
#include "platform/shell/tests/gui/gui_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class AnnouncerTest : public platform::shell::testing::GuiTest {};

// The names of the window's notifications that are showing, as a screen reader meets them.
std::vector<std::string> showing_notifications(GtkWindow* window)
{
    std::vector<std::string> names;
    GtkWidget* overlay = gtk_bin_get_child(GTK_BIN(window));
    GList* children = gtk_container_get_children(GTK_CONTAINER(overlay));
    for (GList* at = children; at != nullptr; at = at->next) {
        AtkObject* accessible = gtk_widget_get_accessible(GTK_WIDGET(at->data));
        if (atk_object_get_role(accessible) == ATK_ROLE_NOTIFICATION && gtk_widget_get_visible(GTK_WIDGET(at->data)))
            names.emplace_back(atk_object_get_name(accessible));
    }
    g_list_free(children);
    return names;
}

// A page may hand any length; what is said is a sentence or two, cut where a character starts: a line of 3-byte
// characters past 4,096 bytes is said in its first 1,365 characters, as UTF-8 still.
TEST_F(AnnouncerTest, ALineIsSaidWholeUpToItsLimitAndCutWhereACharacterStarts)
{
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    {
        platform::shell::Announcer announcer(GTK_WINDOW(window), gtk_label_new(""));
        std::string euros;
        for (int i = 0; i < 2000; ++i)
            euros += "\xE2\x82\xAC";
        const std::string short_line = "The server is ready.";
        announcer.announce(short_line);
        announcer.announce(euros);
        const auto names = showing_notifications(GTK_WINDOW(window));
        ASSERT_EQ(names.size(), 2u);
        EXPECT_EQ(names[0], short_line);
        EXPECT_EQ(names[1].size(), 4095u);
        EXPECT_TRUE(g_utf8_validate(names[1].data(), static_cast<gssize>(names[1].size()), nullptr));
        EXPECT_EQ(euros.compare(0, names[1].size(), names[1]), 0);
    }
    gtk_widget_destroy(window);
}

} // namespace
