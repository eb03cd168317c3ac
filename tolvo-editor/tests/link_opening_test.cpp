// The links the editor hands to the desktop (a Workshop page in Steam, the browser sign-in) are opened off the GUI
// thread: while the desktop's opener waits for the link's handler, the window's frames go on; what came of it shows
// once it has ended.
#include "tolvo-editor/app/backend_shell.h"
#include "tolvo-editor/app/training_window.h"
#include "tolvo-editor/tests/headless_gui.h"

#include "platform/tests/scoped_env.h"
#include "platform/tests/temp_folder.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <thread>

namespace {

namespace fs = std::filesystem;
using editor::services::LinkOpening;
using platform::shell::LinkKind;

// An opener that holds every link until the test lets it go, then answers `answer`; it writes down what it was
// asked and whether it was asked on the GUI thread (where it answers at once, so that a frame that called it
// still ends).
struct HeldOpener {
    std::mutex mutex;
    std::condition_variable changed;
    bool released = false;
    bool on_gui_thread = false;
    std::vector<std::pair<std::string, LinkKind>> asked;
    base::Result<void, std::string> answer;
    const std::thread::id gui_thread = std::this_thread::get_id();

    LinkOpening::Open open()
    {
        return [this](const std::string& url, LinkKind kind) {
            std::unique_lock lock(mutex);
            asked.emplace_back(url, kind);
            if (std::this_thread::get_id() == gui_thread) {
                on_gui_thread = true;
                return answer;
            }
            changed.wait(lock, [this] { return released; });
            return answer;
        };
    }
    void release()
    {
        std::lock_guard lock(mutex);
        released = true;
        changed.notify_all();
    }
};

class LinkOpeningTest : public editor::testing::HeadlessGui {
protected:
    editor::app::App app = editor::testing::make_app();

    // Frames until every link started has ended and been taken.
    void frames_until_taken(editor::app::App& of)
    {
        while (of.links->pending() > 0) {
            frame(of);
            std::this_thread::yield();
        }
        frame(of);
    }
};

TEST_F(LinkOpeningTest, FramesGoOnWhileTheOpenerWaitsAndTheOutcomeShowsOnceItEnds)
{
    struct Case {
        const char* name;
        std::function<void(editor::app::App&)> start;
        LinkKind kind;
        base::Result<void, std::string> answer;
        std::string toast;   // none: no toast
        bool address_shown;  // the sign-in's address to copy
    };
    const auto workshop = [](editor::app::App& app) { editor::app::open_workshop_page(app, "3141592653"); };
    const auto sign_in = [](editor::app::App& app) { editor::app::start_sign_in(app); };
    const Case cases[] = {
        {"Workshop page opened", workshop, LinkKind::steam, {}, "", false},
        {"Workshop page not opened", workshop, LinkKind::steam, base::unexpected(std::string("no handler")),
         "Couldn't open Steam: no handler.", false},
        {"sign-in opened", sign_in, LinkKind::web, {}, "Finish signing in in your browser.", false},
        {"sign-in not opened", sign_in, LinkKind::web, base::unexpected(std::string("no handler")), "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An editor of its own: a sign-in once started stays under way.
        editor::app::App app = editor::testing::make_app();
        HeldOpener held;
        held.answer = c.answer;
        app.links = std::make_unique<LinkOpening>(held.open());
        frame(app);
        c.start(app);
        // The opener holds the link: these frames end all the same, and show nothing of it yet.
        for (int i = 0; i < 5; ++i)
            frame(app);
        EXPECT_FALSE(app.modal);
        EXPECT_FALSE(app.toast);
        held.release();
        frames_until_taken(app);
        EXPECT_FALSE(held.on_gui_thread);
        ASSERT_EQ(held.asked.size(), 1u);
        EXPECT_EQ(held.asked[0].second, c.kind);
        if (c.kind == LinkKind::steam) {
            EXPECT_EQ(held.asked[0].first, "steam://url/CommunityFilePage/3141592653");
        }
        EXPECT_EQ(app.toast ? app.toast->text : "", c.toast);
        const auto* shown = app.modal ? std::get_if<editor::app::MessageModal>(&*app.modal) : nullptr;
        EXPECT_EQ(shown != nullptr, c.address_shown);
        if (shown) {
            EXPECT_EQ(shown->address, held.asked[0].first);
        }
    }
}

// Without a stand-in, the desktop's own opener is asked: here a "gio" first in PATH that writes down what it was
// asked; with no opener at all the toast says why.
TEST_F(LinkOpeningTest, TheDesktopsOpenerIsHandedTheWorkshopPage)
{
    platform::testing::TempFolder bin;
    const fs::path asked = bin.path() / "asked.txt";
    {
        std::ofstream script(bin.path() / "gio");
        script << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << asked.string() << "'\n";
    }
    fs::permissions(bin.path() / "gio", fs::perms::owner_all);
    platform::testing::ScopedEnv env;
    env.set("PATH", bin.path().string());
    editor::app::open_workshop_page(app, "3141592653");
    frames_until_taken(app);
    EXPECT_FALSE(app.toast) << app.toast->text;
    std::ifstream in(asked);
    std::string open, url;
    std::getline(in, open);
    std::getline(in, url);
    EXPECT_EQ(open, "open");
    EXPECT_EQ(url, "steam://url/CommunityFilePage/3141592653");

    platform::testing::TempFolder empty;
    env.set("PATH", empty.path().string());
    editor::app::open_workshop_page(app, "3141592653");
    frames_until_taken(app);
    ASSERT_TRUE(app.toast);
    EXPECT_EQ(app.toast->text, "Couldn't open Steam: no program opens links on this desktop (neither gio nor xdg-open).");
}

} // namespace
