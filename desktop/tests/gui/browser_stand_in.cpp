/*
 * Writes a shell script that plays the browser, and on the desktop-entry road also the desktop
 * files that make it the default handler. The script runs in processes of its own, so the object
 * and the script share state only through files: the log, and beside it a ".umask" file the script
 * writes and a ".none" file that take_away() creates. The constructor must have run before an
 * opener is started, and the reading methods look at the files afresh on each call.
 */
#include "desktop/tests/gui/browser_stand_in.h"

#include "desktop/tests/gui/polling.h"

#include "platform/env.h"

#include "base/file.h"

#include <stdexcept>

namespace {

// Far above any file these tests read back.
constexpr std::uintmax_t test_file_limit = std::uintmax_t{64} << 20;

namespace fs = std::filesystem;

// A word the shell takes literally: in single quotes, each single quote written as '\''.
std::string shell_quoted(std::string_view text)
{
    // The shell knows no escape inside single quotes, so a quote in the text closes the word, adds
    // an escaped quote and opens it again: a'b becomes 'a'\''b'. Empty text becomes '', which is
    // still a word.
    std::string quoted = "'";
    for (char c : text) {
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    return quoted + "'";
}

// The page writes the link in an href attribute, so "&" stands there as "&amp;".
constexpr std::string_view script_body = R"sh(
say() { printf '%s\n' "$*" >> "$log"; }
# The umask it was started with: what the files a browser makes (its downloads) are given.
umask > "$log.umask"

if [ "$#" -eq 2 ] && [ "$1" = open ] && [ "$road" = gio ]; then
  address=$2
elif [ "$#" -eq 1 ] && [ "$road" = desktop_entries ]; then
  address=$1
else
  say "refused: $*"
  exit 2
fi
case $address in
  http://*|https://*)
    # Taken away: web addresses fail as `gio open` fails on a desktop with no browser.
    if [ -e "$log.none" ]; then
      say "no browser"
      printf 'gio: %s: Operation not supported\n' "$address" >&2
      exit 2
    fi ;;
  steam://connect/*)
    target=${address#steam://connect/}
    case $target in
      *[!0-9A-Za-z.:-]*|'') say "refused: $*"; exit 2 ;;
    esac
    if [ -z "$game" ]; then say "refused: $*"; exit 2; fi
    say "steam $address"
    "$game" +connect "$target" </dev/null >/dev/null 2>&1 &
    exit 0 ;;
  *) say "refused: $*"; exit 2 ;;
esac
say "open $address"
if ! page=$(curl --silent --show-error --fail --max-time 30 --noproxy '*' -- "$address" 2>>"$log"); then
  say "fetch failed $address"
  exit 1
fi
link=$(printf '%s\n' "$page" | grep -o 'tolvo://[^"<> ]*' | head -n 1 | sed 's/&amp;/\&/g')
if [ -z "$link" ]; then
  say "no launcher link in $address"
  exit 0
fi
say "link $link"
# Like a real browser, the page's link is followed after `gio open` has returned: the launcher that asked for
# the page is not held up while the link comes back to it.
(
  if [ -n "$hand_over" ]; then
    # The opener's complaints go to the log: they say why a link did not come back.
    eval "set -- $hand_over"
    "$@" "$link" </dev/null >/dev/null 2>>"$log"
  elif [ "$road" = gio ]; then
    "$launcher" "$link" </dev/null >/dev/null 2>&1
  else
    # What xdg-open says of a handler it could not run goes to the log.
    xdg-open "$link" </dev/null >/dev/null 2>>"$log"
  fi
  say "handed over status=$?"
) </dev/null >/dev/null 2>&1 &
)sh";

void write(const fs::path& file, const std::string& text, mode_t mode)
{
    fs::create_directories(file.parent_path());
    auto written = base::write_file_atomic(file, text, ".tmp", {.mode = mode});
    if (!written)
        throw std::runtime_error("the browser stand-in could not be written: " + written.error().to_string());
}

} // namespace

desktop::testing::BrowserStandIn::BrowserStandIn(const fs::path& folder, const fs::path& launcher,
                                                 const std::optional<fs::path>& game,
                                                 const std::vector<std::string>& hand_over, BrowserRoad road)
    : bin_(folder / "bin"), log_(folder / "browser.log")
{
    fs::create_directories(bin_);
    const bool gio = road == BrowserRoad::gio;
    // The hand-over command is quoted twice: each word here, then the joined line once more in the
    // script's assignment. The assignment takes off the outer quotes and the script's eval the
    // inner ones, so {"/usr/bin/gio", "open"} comes back as exactly two words, even if one held a
    // space. An empty list leaves an empty string, and the script then picks its way by the road.
    std::string hand_over_words;
    for (const std::string& word : hand_over)
        hand_over_words += (hand_over_words.empty() ? "" : " ") + shell_quoted(word);
    // The assignments must stand before the body, which reads them. Without a game the variable is
    // empty, and the script refuses Steam's connect links.
    std::string script = "#!/bin/sh\n# The system browser of the end-to-end tests (see browser_stand_in.h).\nlog=" +
                         shell_quoted(log_.string()) + "\nlauncher=" + shell_quoted(launcher.string()) +
                         "\ngame=" + shell_quoted(game ? game->string() : std::string()) +
                         "\nhand_over=" + shell_quoted(hand_over_words) +
                         "\nroad=" + (gio ? "gio" : "desktop_entries") + "\n" + std::string(script_body);
    // The openers look for `gio` by name, so the file must be called that on the gio road. On the
    // other road the name differs, so that the machine's own `gio` is not hidden by it.
    const fs::path program = bin_ / (gio ? "gio" : "stand-in-browser");
    write(program, script, 0755);
    if (gio)
        return;
    // The openers read an entry's Exec line word by word (xdg-open's generic road splits it at spaces), so the
    // program's path is written as it is: the tests' folders have no space in their names.
    if (program.string().find_first_of(" \t\"'\\") != std::string::npos)
        throw std::runtime_error("the browser stand-in's path has a character its desktop entry cannot hold");
    // Both entries start the same program, which tells web and Steam addresses apart itself. The
    // opener puts the address in place of %u, the one argument the script accepts on this road.
    const std::string entry = "[Desktop Entry]\nType=Application\nExec=" + program.string() + " %u\nNoDisplay=true\n";
    write(system_share() / "applications" / "stand-in-browser.desktop",
          entry + "Name=Browser stand-in\nMimeType=x-scheme-handler/http;x-scheme-handler/https;\n", 0644);
    write(system_share() / "applications" / "stand-in-steam.desktop",
          entry + "Name=Steam stand-in\nMimeType=x-scheme-handler/steam;\n", 0644);
    // The list refers to the entries by file name, so these names must stay the same as those of
    // the two files written above.
    write(system_config() / "mimeapps.list",
          "[Default Applications]\nx-scheme-handler/http=stand-in-browser.desktop\n"
          "x-scheme-handler/https=stand-in-browser.desktop\nx-scheme-handler/steam=stand-in-steam.desktop\n",
          0644);
}

// The folder comes first so that its `gio` is found before the system's. With PATH unset, the
// usual system folders stand in, as the script itself needs curl, grep and sed.
std::string desktop::testing::BrowserStandIn::search_path() const
{
    auto path = platform::env_var("PATH");
    return bin_.string() + ":" + path.value_or("/usr/local/bin:/usr/bin:/bin");
}

// The script only tests that this file exists, so it can be empty. The test is made at each web
// address, so a script already past it still finishes its work.
void desktop::testing::BrowserStandIn::take_away()
{
    auto written = base::write_file_atomic(fs::path(log_.string() + ".none"), "", ".tmp");
    if (!written)
        throw std::runtime_error("the browser stand-in could not be taken away: " + written.error().to_string());
}

// The script overwrites this file at each start, before it looks at its arguments, so a refused
// call counts too. The line's newline is cut off.
std::string desktop::testing::BrowserStandIn::started_umask() const
{
    std::string text = base::read_file(fs::path(log_.string() + ".umask"), test_file_limit).value_or("");
    return text.substr(0, text.find('\n'));
}

// Before the script's first entry there is no log file, which reads as empty.
std::string desktop::testing::BrowserStandIn::log() const
{
    return base::read_file(log_, test_file_limit).value_or("");
}

// The whole log is searched at each poll, so text left by an earlier opening matches at once. The
// hand-over is logged from the background after the opener has returned, so a test has to wait for
// it here rather than read log() once.
bool desktop::testing::BrowserStandIn::wait_for_log(std::string_view text, std::chrono::milliseconds timeout) const
{
    return poll_until([&] { return log().find(text) != std::string::npos; }, timeout);
}
