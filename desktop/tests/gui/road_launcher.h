#pragma once
// The steps the end-to-end roads share on top of DrivenLauncher: clicking an element once it is there, filling an
// input, a screenshot once the fonts and two frames are in, and loading the dashboard until its server pill shows
// a state.
#include "desktop/tests/gui/driven_launcher.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace desktop::testing {

class RoadLauncher : public DrivenLauncher {
protected:
    // Screenshots are named "<shot_prefix_><name>.png".
    explicit RoadLauncher(std::string shot_prefix) : shot_prefix_(std::move(shot_prefix)) {}

    void shot(Session& session, std::string_view name);
    void click(Session& session, std::string_view css);
    // Clicks the element from the page's own script: for a control at the bottom edge of the test's virtual screen,
    // where the driver's pointer events do not arrive.
    void press(Session& session, std::string_view css);
    // Clicks a form's submit control and waits until the launcher was asked to POST `path`. A click that the window
    // let fall (now and then so on a loaded machine, though the driver reports it done) is given once more.
    void submit(Session& session, std::string_view css, std::string_view path);
    // Sets the value of the input that `css` finds, as typing would.
    void fill(Session& session, std::string_view css, std::string_view value);
    // Loads the dashboard until its server pill shows `pill`; the pages read the status at each load. The window
    // may still stand on the address of a form it posted, so the dashboard is named, not reloaded.
    bool wait_for_pill(Session& session, const std::string& pill,
                       std::chrono::seconds limit = std::chrono::seconds(120));
    // Opens a local page by its path.
    void open(Session& session, std::string_view path);
    // Signs in and takes the fake install in the set-up's first step, leaving the server for later; the window is
    // then on the dashboard.
    void sign_in_with_the_install(Session& session);
    // Signs in, takes the fake install and chooses the local server; the window is then on the dashboard, with the
    // server on its way (its pill is the caller's to wait for).
    void sign_in_choosing_the_local_server(Session& session);
    // Signs in, takes the set-up's `first_steps` (none: not one) and leaves the rest for later; the window is then
    // on the dashboard.
    void sign_in_leaving_the_setup(Session& session, const std::function<void()>& first_steps = {});
    // The web processes below the launcher: its window's and the overlay's.
    std::vector<pid_t> web_processes() const;
    // How long the process has run; none when it is gone.
    static std::optional<std::chrono::milliseconds> age(pid_t pid);
    // The engine aborts the whole program when a child it has just started (for a reload or a move) dies before it
    // has sent back its process id ("readPIDFromPeer: Unexpected short read from PID socket"), out of our code's
    // reach: a test kills a child only past this age.
    static constexpr std::chrono::milliseconds least_child_age{500};
    // Waits until each of `pids` that runs is past its first moments; false after `limit`.
    static bool wait_past_first_moments(const std::vector<pid_t>& pids,
                                        std::chrono::milliseconds limit = std::chrono::seconds(20));
    // What `script` returns in the page, as text: empty when it is no text, "error: ..." when it fails.
    std::string script_text(Session& session, const std::string& script);
    // Waits until `script` returns the text `wanted`, without loading anything; false after `limit`.
    bool wait_for_text(Session& session, const std::string& script, const std::string& wanted,
                       std::chrono::milliseconds limit = std::chrono::seconds(30));

private:
    std::string shot_prefix_;
};

} // namespace desktop::testing
