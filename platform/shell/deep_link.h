#pragma once
// The program's own URL schemes ("tolvo://...", "quarro://..."): registering the program as their handler with the
// desktop, and picking the links out of the arguments a start was given. The desktop starts the program with the
// link as an argument; a start while the program runs hands its arguments over (SingleInstance), so both roads end
// in pick_deep_links.
#include "platform/known_folders.h"

#include "platform/process.h"

#include "base/io_error.h"
#include "base/result.h"

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace platform::shell {

// The arguments that are links of one of `schemes` (lower-case scheme names), in argument order, each exactly as
// given. An argument counts when it parses as an absolute URL whose scheme (compared in lower case) is listed;
// program paths, options and web addresses do not.
std::vector<std::string> pick_deep_links(std::span<const std::string> args, std::span<const std::string> schemes);

struct UrlSchemeHandler {
    // The desktop entry's file name without ".desktop": letters, digits, ".", "-", "_".
    std::string desktop_id = {};
    // The program's name as the desktop shows it.
    std::string name = {};
    // The program to start, absolute; it receives the link as its one argument.
    std::filesystem::path executable = {};
    // Lower-case scheme names: a letter, then letters, digits, "+", "-" or ".".
    std::vector<std::string> schemes = {};
};

// A field that would make a broken or misleading desktop entry.
struct InvalidHandler {
    std::string reason;
    std::string to_string() const { return "cannot register the link handler: " + reason; }
};

// A desktop helper program (xdg-mime) ran and failed.
struct HelperFailed {
    std::filesystem::path program;
    std::string outcome; // "exit code 1", or the reason it did not start
    std::string to_string() const { return program.string() + " failed: " + outcome; }
};

using SchemeRegistrationError = std::variant<InvalidHandler, base::IoError, HelperFailed>;

std::string to_string(const SchemeRegistrationError& error);

struct SchemeRegistration {
    std::filesystem::path entry;
    // xdg-mime was found and made the entry the default handler of every scheme.
    bool made_default = false;
    // The entry there was a shown one (an installed menu entry) that already starts this program with the link for
    // every scheme, and was kept: only an Exec line in the earlier always-quoted form was rewritten.
    bool kept = false;
};

// The text of the desktop entry: an application that is not shown in menus, started with the link as "%u", and
// the handler of "x-scheme-handler/<scheme>" for each scheme. The program path is written bare when it holds no
// character the format reserves (xdg-open without a desktop session runs nothing else), else quoted and escaped,
// and "%" is doubled, so that no character of it is read as a field code or splits it.
base::Result<std::string, SchemeRegistrationError> desktop_entry(const UrlSchemeHandler& handler);

// Where per-user desktop entries go: XDG_DATA_HOME/applications, else HOME/.local/share/applications.
base::Result<std::filesystem::path, FolderError> applications_folder();

// Writes "<folder>/<desktop id>.desktop" (replacing an older one whole, unless it is a shown entry that already
// starts this program with the link for every scheme, such as the installer's menu entry), then, when xdg-mime is
// in PATH, runs "xdg-mime default <desktop id>.desktop x-scheme-handler/<scheme>..." and, when
// update-desktop-database is in PATH, refreshes the folder's cache with it (its failure is only logged). Fails with InvalidHandler before
// writing anything, with the IoError of creating the folder or writing the entry, or with HelperFailed when
// xdg-mime fails.
base::Result<SchemeRegistration, SchemeRegistrationError> register_url_schemes(const UrlSchemeHandler& handler,
                                                                              const std::filesystem::path& folder);

// Why a link that a browser hands to xdg-open would not start the program through its entry at `entry` (the file
// register_url_schemes wrote), as a sentence; nothing when it would, or when a desktop is named in the environment:
// xdg-open then hands the link to the desktop's own opener, which reads the data folders and the entry whole. Without
// one, xdg-open looks for the entry in the data folders (XDG_DATA_HOME, else HOME/.local/share, then XDG_DATA_DIRS)
// after splitting their list at blanks as well as at ":", and takes the first word of the entry's Exec line, so a
// blank in the entry's folder or in the program's path loses every link. Reads the environment only.
std::optional<std::string> why_links_miss_the_entry(const std::filesystem::path& entry,
                                                    const std::filesystem::path& executable);

} // namespace platform::shell
