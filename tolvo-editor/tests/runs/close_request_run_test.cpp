// The real editor's window asked to close by the window system, as its close button asks (WM_DELETE_WINDOW): with
// changes the server doesn't hold it asks once, and a second request closes, also when both come in one wait of the
// event loop (a second click while a frame was slow).
#include "run_picture.h"
#include "run_text.h"
// After the others: the display's header defines names (Bool) that theirs use.
#include "editor_display.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>


namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The editor's virtual display, opened with the key the editor opened it with.
class EditorDisplay {
public:
    EditorDisplay(const std::string& name, const std::string& authority)
        : display_(editor::testing::open_editor_display(name, authority))
    {
    }
    ~EditorDisplay()
    {
        if (display_)
            XCloseDisplay(display_);
    }
    EditorDisplay(const EditorDisplay&) = delete;
    EditorDisplay& operator=(const EditorDisplay&) = delete;
    bool open() const { return display_ != nullptr; }

    // Sends the mapped window titled `title` `count` close requests at once, in one write to the display; false
    // when no such window is mapped.
    bool request_close(const std::string& title, int count)
    {
        Window window = mapped_window(title);
        if (window == 0)
            return false;
        for (int i = 0; i < count; ++i) {
            XEvent event{};
            event.xclient.type = ClientMessage;
            event.xclient.window = window;
            event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
            event.xclient.format = 32;
            event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
            event.xclient.data.l[1] = CurrentTime;
            if (XSendEvent(display_, window, False, NoEventMask, &event) == 0)
                return false;
        }
        XFlush(display_);
        return true;
    }

private:
    Window mapped_window(const std::string& title)
    {
        Window root = DefaultRootWindow(display_), parent = 0, *children = nullptr;
        unsigned count = 0;
        Window found = 0;
        if (!XQueryTree(display_, root, &root, &parent, &children, &count))
            return 0;
        for (unsigned i = 0; i < count && found == 0; ++i) {
            XWindowAttributes attributes{};
            if (!XGetWindowAttributes(display_, children[i], &attributes) || attributes.map_state != IsViewable)
                continue;
            char* name = nullptr;
            if (XFetchName(display_, children[i], &name) && name != nullptr && title == name)
                found = children[i];
            if (name != nullptr)
                XFree(name);
        }
        if (children != nullptr)
            XFree(children);
        return found;
    }

    ::Display* display_ = nullptr;
};

// Signed out, an arena of the player's file edited: closing asks first ("Quit with unsaved changes?"), since the
// server holds none of it. The requests come once the editor has kept its copy of the changes, which is when it
// knows them for unsaved.
TEST(CloseRequestRun, ASecondCloseRequestClosesAlsoWhenBothComeInOneWait)
{
    struct Case {
        std::string name;
        int first; // requests in the first write
        int second; // in a second, once the first has asked; 0: none
    };
    const fs::path test_folder = editor::testing::fresh_test_folder(EDITOR_ARTIFACTS);
    for (const Case& run : {Case{"one-at-a-time", 1, 1}, Case{"together", 2, 0}}) {
        SCOPED_TRACE(run.name);
        const fs::path folder = test_folder / run.name;
        fs::create_directories(folder / "home");
        editor::testing::use_launchers_cs2(folder);
        const fs::path arena = folder / "arena.json";
        std::ofstream(arena) << R"({"Format":2,"Id":"arena_close1","Name":"Close","Map":"de_dust2",
          "Player":{"Team":"CT","Spawns":[{"Id":"s1","Pos":{"X":0,"Y":-600,"Z":0},"Yaw":90}]},"Bots":[]})";
        const fs::path copy = folder / "home" / "roaming" / "TOLVOEditor" / "unsaved" / "arena-arena_close1.json";
        const fs::path asked = folder / "asked";
        // The edit comes some frames after the open (each at least 16 ms), once the editor has taken the arena as shown
        // (it looks every half second).
        const std::string script = "wait:2;arena:" + arena.string() + ";wait:90;name:Edited;waitfile:" +
                                   asked.string() + ";wait:2;shot:" + (folder / "asked.png").string();
        auto child = editor::testing::start_editor(HEADLESS_SCRIPT, EDITOR_PROGRAM, folder, {},
                                                   {{"TOLVO_EDITOR_SCRIPT", script}});
        ASSERT_TRUE(child.has_value()) << child.error().to_string();
        editor::testing::StopAtEnd stop{*child};
        const std::string err = (folder / "stderr.txt").string();
        ASSERT_TRUE(editor::testing::wait_for_file(copy, 120s)) << editor::testing::read_all(err);
        const auto shown_on = editor::testing::editor_display_name(child->pid());
        ASSERT_TRUE(shown_on.has_value()) << "no editor, or no display named in its environment";
        {
            EditorDisplay display(shown_on->name, shown_on->authority);
            ASSERT_TRUE(display.open()) << "the editor's display " << shown_on->name << " does not open";
            ASSERT_TRUE(display.request_close("Marrowfin: Arena Editor", run.first));
            if (run.second > 0) {
                // The question is on the window before the second request comes.
                std::ofstream(asked) << "asked\n";
                ASSERT_TRUE(editor::testing::wait_for_file(folder / "asked.png", 60s)) << editor::testing::read_all(err);
                ASSERT_TRUE(display.request_close("Marrowfin: Arena Editor", run.second));
            }
        }
        auto ended = child->wait_for(60s);
        ASSERT_TRUE(ended && *ended) << "the editor stayed open after the second close request\n"
                                     << editor::testing::read_all(err);
        EXPECT_EQ((*ended)->code().value_or(-1), 0) << editor::testing::read_all(err);
        // What the server doesn't hold stays on this computer, as the question said.
        EXPECT_TRUE(fs::exists(copy));
    }
}

// No CS2 known, the window closed while the CS2 folder prompt stands in for it: the editor ends as at any close, its
// settings written whole with no folder in them and nothing half written beside them, so that the next start asks
// for the folder again; that start, closed the same way, ends alike.
TEST(CloseRequestRun, AWindowClosedAtTheCs2FolderPromptEndsCleanlyAndTheNextStartAsksAgain)
{
    const fs::path folder = editor::testing::fresh_test_folder(EDITOR_ARTIFACTS) / "cs2-prompt";
    fs::create_directories(folder / "home");
    const fs::path config = folder / "home" / "roaming" / "TOLVOEditor";
    for (const char* start : {"first", "next"}) {
        SCOPED_TRACE(start);
        const fs::path shot = folder / (std::string(start) + "-prompt.png");
        // The prompt drawn, then the run waits for a file that never comes: only the close request ends it.
        const std::string script = "wait:3;shot:" + shot.string() + ";waitfile:" + (folder / "never").string();
        auto child = editor::testing::start_editor(HEADLESS_SCRIPT, EDITOR_PROGRAM, folder, {},
                                                   {{"TOLVO_EDITOR_SCRIPT", script}});
        ASSERT_TRUE(child.has_value()) << child.error().to_string();
        editor::testing::StopAtEnd stop{*child};
        const std::string err = (folder / "stderr.txt").string();
        ASSERT_TRUE(editor::testing::wait_for_file(shot, 120s)) << editor::testing::read_all(err);
        const auto shown_on = editor::testing::editor_display_name(child->pid());
        ASSERT_TRUE(shown_on.has_value()) << "no editor, or no display named in its environment";
        {
            EditorDisplay display(shown_on->name, shown_on->authority);
            ASSERT_TRUE(display.open()) << "the editor's display " << shown_on->name << " does not open";
            ASSERT_TRUE(display.request_close("Marrowfin: Arena Editor", 1));
        }
        auto ended = child->wait_for(60s);
        ASSERT_TRUE(ended && *ended) << "the editor stayed open after the close request\n"
                                     << editor::testing::read_all(err);
        EXPECT_EQ((*ended)->code().value_or(-1), 0) << editor::testing::read_all(err);
        // What the window showed when it was closed: the prompt, at the next start too.
        const auto picture = editor::testing::read_png(shot);
        ASSERT_TRUE(picture.has_value());
        EXPECT_GT(editor::testing::accent_pixels(*picture), 200u) << "the prompt is not in the picture";

        const std::string settings = editor::testing::read_all(config / "settings.json");
        EXPECT_TRUE(settings.starts_with("{\n") && settings.ends_with("}")) << settings;
        EXPECT_NE(settings.find("\"cs2_root\": null"), std::string::npos) << settings;
        for (const auto& entry : fs::recursive_directory_iterator(config))
            EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
    }
}

} // namespace
