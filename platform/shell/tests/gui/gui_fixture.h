#pragma once
// A fixture for tests that open windows: a private home folder (so nothing reaches the real one), one
// Application, and a way to run the event loop until something has happened.
#include "platform/shell/application.h"
#include "platform/shell/gtk_internals.h"

#include "platform/tests/scoped_env.h"
#include "platform/tests/temp_folder.h"

#include <chrono>
#include <functional>
#include <glib.h>
#include <gtest/gtest.h>
#include <optional>

namespace platform::shell::testing {

// What GTK and the webview behind a window say of it: whether it is still open, the size of its inner area and the
// address of the page it shows or loads (empty before the first load).
inline bool is_open(const Window& window)
{
    return WindowFactory::impl(window).window != nullptr;
}

inline LogicalSize inner_size(const Window& window)
{
    gint width = 0;
    gint height = 0;
    gtk_window_get_size(WindowFactory::impl(window).window, &width, &height);
    return LogicalSize{double(width), double(height)};
}

inline std::string shown_url(const Window& window)
{
    const char* uri = webkit_web_view_get_uri(WindowFactory::impl(window).webview);
    return uri != nullptr ? uri : "";
}

class GuiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME"}) {
            std::string folder = home_.path() / (std::string(name) == "HOME" ? "" : name);
            env_.set(name, folder);
        }
        env_.set("LOCALAPPDATA", home_.path() / "local").set("APPDATA", home_.path() / "roaming");
        auto created = Application::create({.name = "marrowfin-shell-test"});
        ASSERT_TRUE(created.has_value()) << created.error().message;
        app_.emplace(std::move(created).value());
    }

    void TearDown() override { app_.reset(); }

    // Runs the event loop until `done` answers true or `timeout` has passed; returns `done`'s last answer.
    bool pump_until(const std::function<bool()>& done, std::chrono::milliseconds timeout = std::chrono::seconds(20))
    {
        auto deadline = std::chrono::steady_clock::now() + timeout;
        // Wakes the loop now and then, so the deadline is checked even when nothing else happens.
        guint ticker = g_timeout_add(10, [](gpointer) -> gboolean { return G_SOURCE_CONTINUE; }, nullptr);
        bool result = done();
        while (!result && std::chrono::steady_clock::now() < deadline) {
            g_main_context_iteration(nullptr, TRUE);
            result = done();
        }
        g_source_remove(ticker);
        return result;
    }

    // Runs the event loop for a while, for checks that something does NOT happen.
    void pump_for(std::chrono::milliseconds duration)
    {
        pump_until([] { return false; }, duration);
    }

    Application& app() { return *app_; }
    const std::filesystem::path& home() const { return home_.path(); }

private:
    platform::testing::TempFolder home_;
    platform::testing::ScopedEnv env_;
    std::optional<Application> app_;
};

} // namespace platform::shell::testing
