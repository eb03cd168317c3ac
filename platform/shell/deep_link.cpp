/*
 * Registers the program as the desktop's handler for its own link schemes and finds such links
 * among a start's arguments. In a registration, control passes from validation to building the
 * entry text, then to the choice between keeping and replacing an entry already there, and last to
 * the desktop's helper programs. The same Exec line is used for writing an entry and for
 * recognising one, so a change to its form affects both. A separate check replays xdg-open's
 * lookup from the environment, to explain why a link would not reach the entry. State lives in the
 * entry's folder and the environment, not in this code.
 */
#include "platform/shell/deep_link.h"

#include "platform/shell/program_search.h"

#include "platform/desktop_entry.h"
#include "platform/env.h"

#include "base/file.h"
#include "base/url.h"

#include <algorithm>
#include <optional>
#include <spdlog/spdlog.h>
#include <unistd.h>

namespace platform::shell {

namespace {

namespace fs = std::filesystem;

// An accepted name can hold no ";", "/" or line break, so it can be put into the MimeType list as
// it is. "Tolvo" is refused for its capital, and "2go" because a digit may not come first.
bool is_scheme_name(std::string_view scheme)
{
    if (scheme.empty() || !(scheme.front() >= 'a' && scheme.front() <= 'z'))
        return false;
    return std::all_of(scheme.begin(), scheme.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
    });
}

// The id becomes a file name, so "/" is refused to keep the entry inside its folder, and a leading
// "." to rule out hidden names and "..". The limit applies to the bare id: one of 200 characters
// gives an entry name of 208 with ".desktop", and the temporary's name is longer still.
bool is_desktop_id(std::string_view id)
{
    if (id.empty() || id.front() == '.' || id.size() > 200)
        return false;
    return std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
               c == '_';
    });
}

bool has_control_bytes(std::string_view text)
{
    // The bytes are taken as unsigned char: where char is signed, the bytes of a UTF-8 letter such
    // as "é" would be negative, and so below 0x20 and wrongly refused.
    return std::any_of(text.begin(), text.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; });
}

// The line that starts the program with the link: the one this file writes and the one an entry already there must
// hold to be kept.
std::string exec_line(const fs::path& executable)
{
    return "Exec=" + platform::exec_argument(executable.native()) + " %u";
}

// Stops at the first field that fails, so the caller learns one reason at a time. An entry is read
// line by line, which is why control characters in the name or path are refused here and not left
// to the escaping.
base::Result<void, SchemeRegistrationError> check(const UrlSchemeHandler& handler)
{
    if (!is_desktop_id(handler.desktop_id))
        return base::unexpected(InvalidHandler{"the desktop id \"" + handler.desktop_id + "\" is not a plain name"});
    if (handler.name.empty() || has_control_bytes(handler.name))
        return base::unexpected(InvalidHandler{"the name is empty or holds control characters"});
    if (!handler.executable.is_absolute() || has_control_bytes(handler.executable.native()))
        return base::unexpected(InvalidHandler{"the program path must be absolute and hold no control characters"});
    if (handler.schemes.empty())
        return base::unexpected(InvalidHandler{"no scheme to register"});
    for (const std::string& scheme : handler.schemes) {
        if (!is_scheme_name(scheme))
            return base::unexpected(InvalidHandler{"\"" + scheme + "\" is not a lower-case scheme name"});
    }
    return {};
}

// The line earlier launchers and installers wrote: the program always quoted. xdg-open without a desktop session
// takes the quoted word for the program's name and runs nothing.
std::string earlier_exec_line(const fs::path& executable)
{
    // Before entry_string adds the file format's own escaping, the path /opt/50%/a$b stands here
    // as "/opt/50%%/a\$b", quotes included.
    std::string quoted = "\"";
    for (char c : executable.native()) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += '\\';
        if (c == '%')
            quoted += '%';
        quoted += c;
    }
    return "Exec=" + platform::entry_string(quoted + "\"") + " %u";
}

// The entry already there, when it is one the desktop shows that starts this program with the link and handles every
// scheme: the program's installed menu entry. Writing the hidden handler entry over it would take the program out
// of the menu, and it already does all the handler entry would. Its Exec line comes back in today's form when it
// was written the earlier way; every other line stays as it was.
std::optional<std::string> shown_entry_text(std::string_view text, const UrlSchemeHandler& handler)
{
    const std::string exec = exec_line(handler.executable);
    const std::string earlier_exec = earlier_exec_line(handler.executable);
    bool starts_this_program = false;
    std::string types;
    std::string kept;
    std::size_t start = 0;
    while (start < text.size()) {
        // A last line without a line break ends at the text's end. Its line_end is then empty, so
        // the copy gains no line break, and start moves past the size, which ends the loop.
        std::size_t end = std::min(text.find('\n', start), text.size());
        std::string_view line = text.substr(start, end - start);
        std::string_view line_end = end < text.size() ? "\n" : "";
        start = end + 1;
        // A carriage return is taken off for the comparisons and put back when the line is copied,
        // so an entry with such line ends is still recognised and keeps them.
        bool carriage_return = line.ends_with('\r');
        if (carriage_return)
            line.remove_suffix(1);
        // One such line settles it, wherever it stands. The entries written by desktop_entry hold
        // NoDisplay=true, so they are never kept: a new registration rewrites them and picks up a
        // changed name, path or scheme list.
        if (line == "NoDisplay=true" || line == "Hidden=true")
            return std::nullopt;
        if (line == exec || line == earlier_exec) {
            starts_this_program = true;
            line = exec;
        }
        // The ";" put in front lets the first type be found like the others, between two
        // separators. Searching for ";x-scheme-handler/tolvo;" then does not match a type such as
        // "x-scheme-handler/tolvo-beta".
        if (line.starts_with("MimeType="))
            types = ";" + std::string(line.substr(9));
        kept += std::string(line) + (carriage_return ? "\r" : "") + std::string(line_end);
    }
    if (!starts_this_program)
        return std::nullopt;
    bool handles_all = std::all_of(handler.schemes.begin(), handler.schemes.end(), [&](const std::string& scheme) {
        return types.find(";x-scheme-handler/" + scheme + ";") != std::string::npos;
    });
    if (!handles_all)
        return std::nullopt;
    return kept;
}

// Blocks the caller for up to 30 seconds, so a registration that runs both helpers can take about
// a minute. Not starting, a failed wait, running out of time and an unsuccessful exit all come
// back as HelperFailed, with the outcome telling them apart.
base::Result<void, SchemeRegistrationError> run_helper(const fs::path& program, std::vector<std::string> args)
{
    auto process = Process::start(program, {.args = std::move(args), .stdin_mode = Stdio::null,
                                            .stdout_mode = Stdio::null, .stderr_mode = Stdio::null});
    if (!process)
        return base::unexpected(HelperFailed{program, process.error().code.message()});
    auto status = process->wait_for(std::chrono::seconds(30));
    if (!status)
        return base::unexpected(HelperFailed{program, status.error().code.message()});
    if (!status->has_value())
        return base::unexpected(HelperFailed{program, "it did not end within 30 seconds"});
    if (!(*status)->success())
        return base::unexpected(HelperFailed{program, (*status)->to_string()});
    return {};
}

// The most read of a menu entry already there: ours is some lines, with translated names a few KB; a longer one is
// replaced unread, as one that does not read.
constexpr std::uintmax_t entry_file_limit = 64 * 1024;

// The desktops that xdg-open recognises and hands a link to their own opener for.
bool desktop_named()
{
    // For these the value does not matter, only that usable_env_var yields one.
    for (const char* marker : {"XDG_CURRENT_DESKTOP", "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID",
                               "MATE_DESKTOP_SESSION_ID"}) {
        if (usable_env_var(marker))
            return true;
    }
    const std::string session = usable_env_var("DESKTOP_SESSION").value_or("");
    // The comparison is exact and minds the case: "xfce" names a desktop here, "XFCE" does not.
    for (const char* known : {"gnome", "LXDE", "Lubuntu", "MATE", "xfce", "xfce4", "Xfce Session"}) {
        if (session == known)
            return true;
    }
    return false;
}

bool is_blank(char c)
{
    // These are the characters a shell splits unquoted words at by default.
    return c == ' ' || c == '\t' || c == '\n';
}

bool holds_blank(std::string_view text)
{
    return std::any_of(text.begin(), text.end(), is_blank);
}

// The data folders in xdg-open's order, as its shell code reads them: the ":"-separated list split at blanks too.
std::vector<std::string> data_folder_words(std::string& listed)
{
    const std::string home = usable_env_var("HOME").value_or("");
    listed = usable_env_var("XDG_DATA_HOME").value_or(home + "/.local/share") + ":" +
             usable_env_var("XDG_DATA_DIRS").value_or("/usr/local/share/:/usr/share/");
    // The last word is the one being filled, so the list starts with an empty one. A separator
    // opens a new word only after a non-empty one, so doubled separators add nothing. With HOME
    // "/home/a b" and the other variables unset, the words are "/home/a", "b/.local/share",
    // "/usr/local/share/" and "/usr/share/".
    std::vector<std::string> words(1);
    for (char c : listed) {
        if (c == ':' || is_blank(c)) {
            if (!words.back().empty())
                words.emplace_back();
        } else {
            words.back() += c;
        }
    }
    if (words.back().empty())
        words.pop_back();
    return words;
}

// Whether `inner` is `outer` or lies below it, by their names.
bool lies_within(const fs::path& inner, const fs::path& outer)
{
    // Brings both paths to one spelling, so that "/usr/share/" and "/usr/share" compare equal. It
    // works on the text alone; symbolic links are not followed.
    auto bare = [](const fs::path& path) {
        std::string text = path.lexically_normal().string();
        while (text.size() > 1 && text.back() == '/')
            text.pop_back();
        return text;
    };
    const std::string a = bare(inner);
    const std::string b = bare(outer);
    // The added "/" keeps a neighbour such as "/data/applications-old" from counting as below
    // "/data/applications".
    return a == b || a.starts_with(b + "/");
}

} // namespace

std::optional<std::string> why_links_miss_the_entry(const fs::path& entry, const fs::path& executable)
{
    if (desktop_named())
        return std::nullopt;
    // This comes before the folder search because a split program path loses the link even when
    // the entry is found.
    if (holds_blank(executable.string()))
        return "xdg-open splits the program's path \"" + executable.string() + "\" at its blanks";
    std::string listed;
    for (const std::string& word : data_folder_words(listed)) {
        if (lies_within(entry.parent_path(), fs::path(word) / "applications"))
            return std::nullopt;
    }
    // The list is named whole, as it was before splitting, so that the reader can see the blank in
    // it.
    if (holds_blank(listed))
        return "xdg-open splits the data folders \"" + listed + "\" at their blanks and does not find " +
               entry.string();
    return "xdg-open does not look for " + entry.string() + " in the data folders \"" + listed + "\"";
}

std::vector<std::string> pick_deep_links(std::span<const std::string> args, std::span<const std::string> schemes)
{
    std::vector<std::string> links;
    for (const std::string& arg : args) {
        auto url = base::Url::parse(arg);
        if (url && std::find(schemes.begin(), schemes.end(), url->scheme()) != schemes.end())
            links.push_back(arg);
    }
    return links;
}

std::string to_string(const SchemeRegistrationError& error)
{
    // Each kind in the variant must have its own to_string(); a new kind without one does not
    // compile.
    return std::visit([](const auto& kind) { return kind.to_string(); }, error);
}

base::Result<std::string, SchemeRegistrationError> desktop_entry(const UrlSchemeHandler& handler)
{
    TRY(check(handler));
    std::string mime_types;
    for (const std::string& scheme : handler.schemes)
        mime_types += "x-scheme-handler/" + scheme + ";";
    // Each type in the list ends with ";", the last one too: the schemes tolvo and quarro give
    // "x-scheme-handler/tolvo;x-scheme-handler/quarro;".
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=" + platform::entry_string(handler.name) + "\n" +
           exec_line(handler.executable) + "\n"
           "Terminal=false\n"
           "NoDisplay=true\n"
           "MimeType=" + mime_types + "\n";
}

base::Result<fs::path, FolderError> applications_folder()
{
    if (auto data_home = folder_env_var("XDG_DATA_HOME"))
        return *data_home / "applications";
    if (auto home = folder_env_var("HOME"))
        return *home / ".local" / "share" / "applications";
    return base::unexpected(FolderError(FolderNotSet{"applications folder", {"XDG_DATA_HOME", "HOME"}}));
}

base::Result<SchemeRegistration, SchemeRegistrationError> register_url_schemes(const UrlSchemeHandler& handler,
                                                                              const fs::path& folder)
{
    std::string entry_text = TRY(desktop_entry(handler));
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec)
        return base::unexpected(base::IoError{"create", folder, ec});
    std::string file_name = handler.desktop_id + ".desktop";
    SchemeRegistration registration{folder / file_name, false};
    base::remove_gone_temporaries(folder, "." + file_name + ".", ".tmp");
    // Uses the same prefix and suffix as the cleanup above; if they differed, temporaries left by
    // an earlier process would no longer be matched.
    const std::string temporary = base::process_temporary_name("." + file_name + ".", ".tmp");
    auto there = base::read_file(registration.entry, entry_file_limit);
    auto shown = there ? shown_entry_text(*there, handler) : std::nullopt;
    registration.kept = shown.has_value();
    // Three outcomes: no entry worth keeping gets the hidden handler entry, a kept one with the
    // earlier Exec line is written back with only that line changed, and a kept one already in
    // today's form is not written at all.
    if (!shown)
        TRY(base::write_file_atomic(registration.entry, entry_text, temporary));
    else if (*shown != *there)
        TRY(base::write_file_atomic(registration.entry, *shown, temporary));

    // Runs only once the entry is in place, since it names the entry by its file name. A missing
    // xdg-mime is no error and leaves made_default false; a failing one ends the call with the
    // entry already written.
    if (auto xdg_mime = find_program("xdg-mime")) {
        std::vector<std::string> args = {"default", file_name};
        for (const std::string& scheme : handler.schemes)
            args.push_back("x-scheme-handler/" + scheme);
        TRY(run_helper(*xdg_mime, std::move(args)));
        registration.made_default = true;
    }
    if (auto update = find_program("update-desktop-database")) {
        if (auto refreshed = run_helper(*update, {"-q", folder.string()}); !refreshed)
            spdlog::warn("shell.links: the desktop entry cache was not refreshed error={}", to_string(refreshed.error()));
    }
    return registration;
}

} // namespace platform::shell
