/*
 * Opens real GTK file dialogs, finds them among the program's windows and answers them from code,
 * then checks what the callbacks receive. Each step pumps the main loop until something happens,
 * because the dialog, its folder listing and its answer all arrive through that loop. The last
 * test checks by itself how an extension becomes a glob.
 */
#include "platform/shell/dialogs.h"

#include "platform/shell/gtk_internals.h"
#include "platform/shell/tests/gui/gui_fixture.h"

#include <fstream>
#include <gtest/gtest.h>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using platform::shell::Dialogs;

class DialogTest : public platform::shell::testing::GuiTest {
protected:
    // The open dialog of GTK type `type`, or null.
    static GtkWidget* find_dialog(GType type)
    {
        // The list is ours to free, but the windows in it are not, so only the list is released.
        // If several match, the last visible one is returned.
        GList* windows = gtk_window_list_toplevels();
        GtkWidget* found = nullptr;
        for (GList* item = windows; item != nullptr; item = item->next) {
            if (G_TYPE_CHECK_INSTANCE_TYPE(item->data, type) && gtk_widget_get_visible(GTK_WIDGET(item->data)))
                found = GTK_WIDGET(item->data);
        }
        g_list_free(windows);
        return found;
    }

    GtkWidget* wait_for_dialog(GType type)
    {
        GtkWidget* dialog = nullptr;
        // The predicate stores what it finds, so `dialog` holds the window on success and stays
        // null after ten seconds without one.
        pump_until([&] { return (dialog = find_dialog(type)) != nullptr; }, 10s);
        return dialog;
    }
};

TEST_F(DialogTest, FileDialogOffersTheFiltersAndReturnsTheChosenFiles)
{
    // Two files the filter should show, one of them in capitals and with a double extension, and
    // one it should hide.
    for (const char* name : {"match one.dem", "match two.DEM.ZST", "notes.txt"})
        std::ofstream(home() / name) << "x";
    Dialogs dialogs(app());
    std::optional<std::vector<fs::path>> chosen;
    dialogs.pick_files({.title = "Open demos",
                        .filters = {{"CS2 demos", {"dem", "dem.zst", "dem.gz", "dem.bz2"}}},
                        .multiple = true,
                        .start_folder = home()},
                       [&](std::vector<fs::path> files) { chosen = std::move(files); });
    GtkWidget* dialog = wait_for_dialog(GTK_TYPE_FILE_CHOOSER_DIALOG);
    ASSERT_NE(dialog, nullptr);
    EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(dialog)), "Open demos");
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
    EXPECT_TRUE(gtk_file_chooser_get_select_multiple(chooser));
    GSList* filters = gtk_file_chooser_list_filters(chooser);
    ASSERT_EQ(g_slist_length(filters), 1u);
    EXPECT_STREQ(gtk_file_filter_get_name(GTK_FILE_FILTER(filters->data)), "CS2 demos");
    GtkFileFilterInfo info{};
    // Tells GTK which field of `info` is filled in; the filter is tested on the display name
    // alone.
    info.contains = GTK_FILE_FILTER_DISPLAY_NAME;
    for (auto [name, shown] : {std::pair{"match two.DEM.ZST", true}, {"a.dem.bz2", true}, {"notes.txt", false},
                               {"a.dem.zip", false}}) {
        SCOPED_TRACE(name);
        info.display_name = name;
        EXPECT_EQ(bool(gtk_file_filter_filter(GTK_FILE_FILTER(filters->data), &info)), shown);
    }
    // Frees the list only; the filters belong to the chooser.
    g_slist_free(filters);

    // The chooser loads the folder in the background; "select all" then takes every file the filter shows.
    ASSERT_TRUE(pump_until([&] {
        // Repeated on each round, since a selection made before the folder has loaded takes in
        // nothing. The count settles at 2 because notes.txt is filtered out.
        gtk_file_chooser_select_all(chooser);
        GSList* selected = gtk_file_chooser_get_filenames(chooser);
        guint count = g_slist_length(selected);
        g_slist_free_full(selected, g_free);
        return count == 2;
    }, 10s));
    gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
    ASSERT_TRUE(pump_until([&] { return chosen.has_value(); }));
    // Sorted first, so the test doesn't depend on the order in which the chooser returns the
    // files.
    std::vector<fs::path> sorted = *chosen;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<fs::path>{home() / "match one.dem", home() / "match two.DEM.ZST"}));
}

TEST_F(DialogTest, CancellingGivesNothing)
{
    Dialogs dialogs(app());
    // The outer optional tells whether the callback ran, the inner one whether a folder was
    // chosen. A cancel sets the outer and leaves the inner empty.
    std::optional<std::optional<fs::path>> folder;
    dialogs.pick_folder({.title = "CS2 folder", .start_folder = home()},
                        [&](std::optional<fs::path> chosen) { folder = std::move(chosen); });
    GtkWidget* dialog = wait_for_dialog(GTK_TYPE_FILE_CHOOSER_DIALOG);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(gtk_file_chooser_get_action(GTK_FILE_CHOOSER(dialog)), GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER);
    gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_CANCEL);
    ASSERT_TRUE(pump_until([&] { return folder.has_value(); }));
    EXPECT_EQ(*folder, std::nullopt);
}

TEST(ExtensionPattern, MatchesAnyLetterCase)
{
    EXPECT_EQ(platform::shell::extension_pattern("dem"), "*.[dD][eE][mM]");
    EXPECT_EQ(platform::shell::extension_pattern("dem.bz2"), "*.[dD][eE][mM].[bB][zZ]2");
    // Characters special to a glob are put in brackets so that they match only themselves: *
    // becomes [*]. A digit, as in bz2 above, stays as it is.
    EXPECT_EQ(platform::shell::extension_pattern("a*[b]"), "*.[aA][*][[][bB][]]");
}

} // namespace
