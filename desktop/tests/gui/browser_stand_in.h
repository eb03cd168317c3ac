#pragma once
// The system browser of the end-to-end tests. The launcher opens web addresses with the first of `gio open` and
// `xdg-open` it finds on PATH; this puts a `gio` of its own in a folder for the front of PATH. For
// `gio open <http(s) address>` it fetches the page with curl, takes the first link of the launcher's scheme in it
// ("tolvo://auth?code=..." on the web API's sign-in page) and starts the launcher program with that link,
// as a browser hands a link of a registered scheme to its program; or, when given a hand-over command, runs that
// command with the link (the desktop's own opener, which finds the launcher through its registered handler entry). Each step goes to a log the test reads:
//   open <address>
//   link <link>               (or: no launcher link in <address>, fetch failed <address>)
//   handed over status=<exit status of the launcher start>  (written later: the hand-over runs after `gio open`
//                                                          has returned, as a real browser follows a link)
// With a game program, `gio open steam://connect/<host>:<port>` starts that program as the game client joining the
// server ("<game> +connect <host>:<port>"), as Steam starts CS2 for such a link, and logs "steam <link>".
// Anything else it is asked (other commands, other schemes) is logged as "refused: <arguments>" and fails. Once taken
// away, web addresses fail as on a desktop with no browser ("no browser" in the log); Steam's links still work.
//
// On the desktop-entry road there is no `gio` of its own: the stand-in is the desktop's default web browser and
// Steam's link handler, each a desktop entry in a system data folder (system_share(), for XDG_DATA_DIRS) made the
// default by a mimeapps.list in a system configuration folder (system_config(), for XDG_CONFIG_DIRS), as a machine
// with a browser and Steam installed has them. The machine's own opener starts it with the address as its one
// argument, and it hands the launcher's link to `xdg-open`, as a browser hands on a scheme it does not know, so the
// link reaches the handler that the launcher registered.
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace desktop::testing {

enum class BrowserRoad {
    gio,             // a `gio` first on PATH, which starts the launcher with the link itself
    desktop_entries, // the default browser and Steam handler of the desktop's entries, which hand links to xdg-open
};

class BrowserStandIn {
public:
    // Writes the stand-in below `folder` (which must exist); links go to `launcher`, Steam's connect links to `game`
    // when given. A non-empty `hand_over` (a program and its first arguments) is started with the link instead of
    // `launcher`.
    BrowserStandIn(const std::filesystem::path& folder, const std::filesystem::path& launcher,
                   const std::optional<std::filesystem::path>& game = std::nullopt,
                   const std::vector<std::string>& hand_over = {}, BrowserRoad road = BrowserRoad::gio);

    // The folder holding `gio` (the gio road) or the browser program (the desktop-entry road).
    const std::filesystem::path& bin() const { return bin_; }
    // The desktop-entry road's system data and configuration folders.
    std::filesystem::path system_share() const { return bin_.parent_path() / "share"; }
    std::filesystem::path system_config() const { return bin_.parent_path() / "xdg"; }
    // `bin()` in front of the current PATH.
    std::string search_path() const;

    // From now on no web address opens.
    void take_away();

    std::string log() const;
    // The umask it was last started with, in octal ("0022"); empty when it never was.
    std::string started_umask() const;
    // Waits until the log holds `text`; false when it did not within `timeout`.
    bool wait_for_log(std::string_view text, std::chrono::milliseconds timeout = std::chrono::seconds(60)) const;

private:
    std::filesystem::path bin_;
    std::filesystem::path log_;
};

} // namespace desktop::testing
