#include "launcher-installer/installer.h"

#include "launcher-installer/bundle.h"
#include "launcher-installer/link_handler.h"

#include "platform/app_identity.h"
#include "platform/desktop_entry.h"
#include "platform/known_folders.h"
#include "platform/process.h"
#include "platform/registry.h"

#include "base/archive_reader.h"
#include "base/file.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <optional>
#include <system_error>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr std::string_view uninstaller_name = "uninstall";
// The files this install placed, one relative path a line, so that the uninstaller removes exactly those.
constexpr std::string_view file_list_name = "uninstall.dat";
// The link schemes the menu entry handles.
constexpr std::array<std::string_view, 2> link_schemes = {"tolvo", "quarro"};
// The most read of the installer's own program, which carries the launcher: as large as the updater downloads.
constexpr std::uintmax_t own_program_limit = std::uintmax_t{1} << 30;

struct Options {
    bool silent = false;
    std::optional<fs::path> folder;
};

void say(const std::string& text)
{
    std::fprintf(stderr, "launcher installer: %s\n", text.c_str());
}

// "/D=" and "_?=" take the rest of the argument, spaces and all, as the installers of this kind do.
Options read_options(const std::vector<std::string>& args)
{
    Options options;
    for (const auto& arg : args) {
        if (arg == "/S")
            options.silent = true;
        else if (arg.rfind("/D=", 0) == 0 || arg.rfind("_?=", 0) == 0)
            options.folder = fs::path(arg.substr(3));
    }
    return options;
}

// The temporaries of a file this installer places: ".<name>.tmp-<id of the process writing it>".
std::string temp_prefix(const fs::path& path)
{
    return "." + path.filename().string() + ".tmp-";
}

// A killed run of this installer leaves its half-written temporary beside the file for good; the next run that
// places or removes that file takes it away. Only our own name with the id of a process that is gone qualifies.
void sweep_partial(const fs::path& path)
{
    std::string prefix = temp_prefix(path);
    std::error_code ec;
    for (fs::directory_iterator it(path.parent_path(), ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::error_code entry_error;
        if (!base::names_a_gone_process(it->path().filename().string(), prefix) ||
            !fs::is_regular_file(it->symlink_status(entry_error)))
            continue;
        fs::remove(it->path(), entry_error);
        if (entry_error)
            say("could not remove " + it->path().string() + ": " + entry_error.message());
    }
}

// What this run's writes made, and whether a failed one met a full disk, which the exit code tells apart from the
// other failures.
struct Writes {
    bool disk_full = false;
    // The files and folders that were not there before this run, in the order they were made.
    std::vector<fs::path> made;

    // Creates the folder with its missing parents, noting each one made.
    bool make_folders(const fs::path& path, std::error_code& ec)
    {
        std::vector<fs::path> missing;
        for (fs::path at = path; !at.empty() && !fs::exists(fs::symlink_status(at, ec)); at = at.parent_path()) {
            missing.push_back(at);
            if (at == at.parent_path())
                break;
        }
        ec.clear();
        fs::create_directories(path, ec);
        // Those made before a failure are the run's too.
        for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
            std::error_code state;
            if (fs::is_directory(fs::symlink_status(*it, state)))
                made.push_back(*it);
        }
        if (ec)
            note(ec);
        return !ec;
    }

    // A failed run takes back what it made, newest first, so that a fresh install leaves nothing behind and an
    // update leaves only the files that were there before it; a folder goes only when it is empty.
    void take_back() const
    {
        for (auto it = made.rbegin(); it != made.rend(); ++it) {
            std::error_code ec;
            if (fs::is_directory(fs::symlink_status(*it, ec)))
                (void)::rmdir(it->c_str());
            else
                fs::remove(*it, ec);
        }
    }

    void note(const std::error_code& code)
    {
        if (code == std::errc::no_space_on_device ||
            (code.value() == EDQUOT && (code.category() == std::system_category() ||
                                        code.category() == std::generic_category())))
            disk_full = true;
    }
    int failed() const { return disk_full ? launcher_installer::exit_disk_full : launcher_installer::exit_failed; }
};

bool write_file(const fs::path& path, std::string_view bytes, mode_t mode, Writes& writes)
{
    sweep_partial(path);
    auto temp = temp_prefix(path) + std::to_string(::getpid());
    std::error_code state;
    const bool there = fs::exists(fs::symlink_status(path, state));
    if (auto written = base::write_file_atomic(path, bytes, temp, {.mode = mode}); !written) {
        say(written.error().to_string());
        writes.note(written.error().code);
        return false;
    }
    if (!there)
        writes.made.push_back(path);
    // The umask may have taken bits the program needs to run.
    std::error_code ec;
    fs::permissions(path, static_cast<fs::perms>(mode), fs::perm_options::replace, ec);
    return true;
}

// Desktop entry values are written with the few escapes the format has.
std::string entry_value(std::string_view text)
{
    std::string out;
    for (char c : text) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out;
}

// An Exec line's program, written so that every reader of desktop entries runs it (xdg-open without a desktop
// session included: it takes the line's first word as the program).
std::string exec_program(const fs::path& program)
{
    return platform::exec_argument(program.string());
}

std::string desktop_entry(std::string_view name, const fs::path& program, bool with_schemes)
{
    std::string text = "[Desktop Entry]\nType=Application\nVersion=1.0\n";
    text += "Name=" + entry_value(name) + "\n";
    std::error_code ec;
    if (fs::path icon = program.parent_path() / launcher_installer::icon_name; fs::is_regular_file(icon, ec))
        text += "Icon=" + entry_value(icon.string()) + "\n";
    text += "Exec=" + exec_program(program) + (with_schemes ? " %u" : "") + "\n";
    text += "Path=" + entry_value(program.parent_path().string()) + "\n";
    text += "Terminal=false\nCategories=Game;\n";
    if (with_schemes)
        text += "MimeType=x-scheme-handler/tolvo;x-scheme-handler/quarro;\n";
    return text;
}

std::optional<fs::path> menu_entry_path(const launcher_installer::Brand& brand)
{
    auto data = platform::local_app_data();
    if (!data)
        return std::nullopt;
    return *data / "applications" / (std::string(brand.desktop_id) + ".desktop");
}

std::optional<fs::path> shortcut_path(const launcher_installer::Brand& brand)
{
    auto desktop = platform::desktop();
    if (!desktop)
        return std::nullopt;
    return *desktop / (std::string(brand.entry_name) + ".desktop");
}

std::string desktop_file(const launcher_installer::Brand& brand)
{
    return std::string(brand.desktop_id) + ".desktop";
}

// The menu entry becomes the desktop's handler of the link schemes at once, not only at the launcher's first start.
bool register_link_handler(const launcher_installer::Brand& brand, Writes& writes)
{
    auto list = launcher_installer::mimeapps_path();
    if (!list)
        return true;
    auto read = base::read_file(*list, launcher_installer::mimeapps_limit);
    if (!read && read.error().code != std::errc::no_such_file_or_directory) {
        // Written over, the player's other choices would be lost: the launcher names itself at its first start.
        say("the link handler is left for the launcher to set: " + read.error().to_string());
        return true;
    }
    std::string text = read.value_or("");
    std::error_code ec;
    (void)writes.make_folders(list->parent_path(), ec);
    return write_file(*list, launcher_installer::with_default_handlers(text, desktop_file(brand), link_schemes), 0644,
                      writes);
}

void unregister_link_handler(const launcher_installer::Brand& brand)
{
    auto list = launcher_installer::mimeapps_path();
    if (!list)
        return;
    auto text = base::read_file(*list, launcher_installer::mimeapps_limit);
    if (!text)
        return;
    std::string rest = launcher_installer::without_handlers(*text, desktop_file(brand), link_schemes);
    if (rest == *text)
        return;
    if (rest.empty()) {
        std::error_code ec;
        fs::remove(*list, ec);
        if (ec && ec != std::errc::no_such_file_or_directory)
            say("could not remove " + list->string() + ": " + ec.message());
        return;
    }
    Writes ignored;
    (void)write_file(*list, rest, 0644, ignored);
}

bool unpack(const std::string& archive, const fs::path& folder, std::vector<std::string>& placed, Writes& writes)
{
    auto reader = base::archive::Reader::open_memory(base::ByteView(archive.data(), archive.size()),
                                                     base::archive::Format::tar_gz);
    if (!reader) {
        say("the launcher files cannot be read: " + reader.error().to_string());
        return false;
    }
    std::array<char, 65536> buffer{};
    while (true) {
        auto member = reader->next();
        if (!member) {
            say("the launcher files cannot be read: " + member.error().to_string());
            return false;
        }
        if (!*member)
            return true;
        bool is_folder = (*member)->kind == base::archive::MemberKind::folder;
        const auto& name = (*member)->name;
        if (!name || !base::archive::portable_member_name(*name, is_folder) ||
            (!is_folder && (*member)->kind != base::archive::MemberKind::file)) {
            say("the launcher files hold an entry that cannot be placed");
            return false;
        }
        std::string relative = *name;
        while (!relative.empty() && relative.back() == '/')
            relative.pop_back();
        fs::path target = folder / relative;
        std::error_code ec;
        if (is_folder) {
            if (!writes.make_folders(target, ec)) {
                say("could not create " + target.string() + ": " + ec.message());
                return false;
            }
            placed.push_back(relative + "/");
            continue;
        }
        (void)writes.make_folders(target.parent_path(), ec);
        std::string content;
        while (true) {
            auto read = reader->read(buffer);
            if (!read) {
                say("the launcher files cannot be read: " + read.error().to_string());
                return false;
            }
            if (*read == 0)
                break;
            content.append(buffer.data(), *read);
        }
        if (!write_file(target, content, (*member)->executable ? 0755 : 0644, writes))
            return false;
        // Folders the archive names only through its files are this install's too.
        for (auto slash = relative.find('/'); slash != std::string::npos; slash = relative.find('/', slash + 1)) {
            std::string folder_entry = relative.substr(0, slash + 1);
            if (std::find(placed.begin(), placed.end(), folder_entry) == placed.end())
                placed.push_back(folder_entry);
        }
        placed.push_back(relative);
    }
}

// The install's list of the files it placed, a relative path a line.
base::Result<std::vector<std::string>, base::IoError> read_file_list(const fs::path& folder)
{
    auto list = TRY(base::read_file(folder / file_list_name, launcher_installer::file_list_limit));
    std::vector<std::string> listed;
    std::string_view rest(list);
    while (!rest.empty()) {
        std::string_view line = rest.substr(0, std::min(rest.find('\n'), rest.size()));
        rest.remove_prefix(std::min(line.size() + 1, rest.size()));
        if (!line.empty())
            listed.emplace_back(line);
    }
    return listed;
}

// Whether a line of the list names a place inside `folder` that is reached without following a link. A damaged or
// hostile list may name "../x" or an absolute path, and a folder on the way may since have become a link out of the
// install folder: whatever is removed or listed again through such a line would be outside it.
bool reached_inside(const fs::path& folder, const std::string& path)
{
    if (!base::archive::portable_member_name(path, path.ends_with('/')))
        return false;
    fs::path at = folder;
    std::string_view rest(path);
    for (auto slash = rest.find('/'); slash != std::string_view::npos && slash + 1 < rest.size();
         slash = rest.find('/')) {
        at /= std::string(rest.substr(0, slash));
        rest.remove_prefix(slash + 1);
        std::error_code ec;
        if (fs::symlink_status(at, ec).type() != fs::file_type::directory)
            return false;
    }
    return true;
}

int place(const launcher_installer::Brand& brand, const fs::path& self, const Options& options, Writes& writes)
{
    auto bytes = base::read_file(self, own_program_limit);
    if (!bytes) {
        say(bytes.error().to_string());
        return launcher_installer::exit_failed;
    }
    auto bundle = launcher_installer::read_bundle(*bytes);
    if (!bundle) {
        say(bundle.error());
        return launcher_installer::exit_failed;
    }
    fs::path folder;
    if (options.folder) {
        folder = *options.folder;
    } else {
        auto data = platform::local_app_data();
        if (!data) {
            say(platform::to_string(data.error()));
            return launcher_installer::exit_failed;
        }
        folder = *data / fs::path(std::string(brand.default_folder));
    }
    if (!folder.is_absolute()) {
        say("the install folder must be an absolute path");
        return launcher_installer::exit_usage;
    }
    std::error_code ec;
    if (!writes.make_folders(folder, ec)) {
        say("could not create " + folder.string() + ": " + ec.message());
        return writes.failed();
    }
    std::vector<std::string> placed;
    if (!unpack(bundle->archive, folder, placed, writes))
        return writes.failed();
    // What an earlier version placed and this one no longer carries stays listed while it is there, so that the
    // uninstall still takes it away instead of leaving it in the folder for good.
    if (auto earlier = read_file_list(folder)) {
        for (auto& path : *earlier) {
            std::error_code state;
            if (std::find(placed.begin(), placed.end(), path) == placed.end() &&
                reached_inside(folder, path) && fs::exists(fs::symlink_status(folder / path, state)))
                placed.push_back(std::move(path));
        }
    }
    std::string list;
    for (const auto& path : placed)
        list += path + "\n";
    // The uninstaller reads the list back under its limit: a list it would refuse is not written.
    if (list.size() > launcher_installer::file_list_limit) {
        say("the launcher's files are too many to list for the uninstaller");
        return launcher_installer::exit_failed;
    }
    if (!write_file(folder / file_list_name, list, 0644, writes) ||
        !write_file(folder / uninstaller_name, bundle->program, 0755, writes))
        return writes.failed();

    fs::path program = folder / bundle->info.main_binary;
    if (auto menu = menu_entry_path(brand)) {
        (void)writes.make_folders(menu->parent_path(), ec);
        if (!write_file(*menu, desktop_entry(brand.entry_name, program, true), 0644, writes) ||
            !register_link_handler(brand, writes))
            return writes.failed();
    }
    // Only a desktop that exists gets the shortcut: whoever runs this installer and wants one makes the folder.
    if (auto shortcut = shortcut_path(brand); !shortcut) {
        say("the desktop shortcut is not made: " + platform::to_string(platform::desktop().error()));
    } else if (!fs::is_directory(shortcut->parent_path(), ec)) {
        say("the desktop shortcut is not made: there is no folder " + shortcut->parent_path().string());
    } else if (!write_file(*shortcut, desktop_entry(brand.entry_name, program, false), 0755, writes)) {
        return writes.failed();
    }

    auto registry = platform::Registry::user();
    if (!registry) {
        say(platform::to_string(registry.error()));
        return launcher_installer::exit_failed;
    }
    std::string key = launcher_installer::uninstall_key(brand.entry_name);
    std::string uninstaller = "\"" + (folder / uninstaller_name).string() + "\"";
    const std::array<std::pair<std::string_view, std::string>, 5> values = {{
        {"DisplayVersion", bundle->info.version},
        {"InstallLocation", folder.string()},
        {"MainBinaryName", bundle->info.main_binary},
        {"UninstallString", uninstaller},
        {"QuietUninstallString", uninstaller + " /S"},
    }};
    for (const auto& [name, text] : values) {
        if (auto set = registry->set_value(key, name, text, true); !set) {
            say(set.error().to_string());
            writes.note(set.error().code);
            return writes.failed();
        }
    }
    if (auto set = registry->set_value(brand.registry_key, "InstallDir", folder.string(), true); !set) {
        say(set.error().to_string());
        writes.note(set.error().code);
        return writes.failed();
    }
    return launcher_installer::exit_ok;
}

int install(const launcher_installer::Brand& brand, const fs::path& self, const Options& options)
{
    Writes writes;
    int code = place(brand, self, options, writes);
    if (code != launcher_installer::exit_ok)
        writes.take_back();
    return code;
}

void remove_quietly(const fs::path& path)
{
    std::error_code ec;
    fs::remove(path, ec);
    if (ec && ec != std::errc::no_such_file_or_directory)
        say("could not remove " + path.string() + ": " + ec.message());
}

// What the setup adds to the folder around this installer's run: its own uninstaller (either brand's, with the copy
// of it being written), the editor it unpacks (with the work folders of an unpack cut off), and the mark that the
// editor was chosen.
constexpr std::array<std::string_view, 5> setups_files = {"tolvo-uninstall", ".tolvo-uninstall.new", "quarro-uninstall",
                                                           ".quarro-uninstall.new", "editor-chosen"};
constexpr std::array<std::string_view, 2> setups_work_folders = {"editor.part", "editor.old"};

void remove_tree_quietly(const fs::path& path)
{
    std::error_code ec;
    fs::remove_all(path, ec);
    if (ec && ec != std::errc::no_such_file_or_directory)
        say("could not remove " + path.string() + ": " + ec.message());
}

// The setup's files in `folder`, for an uninstall that is the install's last: the system's entry still names this
// uninstaller when the setup was cut off before it named its own, and nothing else will come for them then. An
// editor folder goes only while it holds the editor: one without it is not known to be ours.
void remove_the_setups_files(const fs::path& folder)
{
    for (std::string_view name : setups_files)
        remove_quietly(folder / name);
    for (std::string_view name : setups_work_folders)
        remove_tree_quietly(folder / name);
    std::error_code ec;
    if (fs::is_regular_file(folder / "editor" / platform::identity::editor_program, ec))
        remove_tree_quietly(folder / "editor");
}

// Removes the install folder when nothing is left in it, else says what stays and why.
void remove_the_folder(const fs::path& folder, const launcher_installer::Brand& brand)
{
    std::error_code ec;
    fs::remove(folder, ec);
    if (!ec) {
        // The default folder's parent exists only for installs like this one; an empty one goes with the last.
        auto data = platform::local_app_data();
        if (data && folder == *data / fs::path(std::string(brand.default_folder)))
            (void)::rmdir(folder.parent_path().c_str());
        return;
    }
    std::string left;
    for (fs::directory_iterator it(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
        left += (left.empty() ? "" : ", ") + it->path().filename().string();
    say("the install folder " + folder.string() + " is left in place: it holds files the install did not place: " +
        left);
}

int uninstall(const launcher_installer::Brand& brand, const fs::path& self, const Options& options)
{
    fs::path folder = options.folder ? *options.folder : self.parent_path();
    if (!folder.is_absolute()) {
        say("the install folder must be an absolute path");
        return launcher_installer::exit_usage;
    }
    std::vector<std::string> listed;
    if (auto list = read_file_list(folder)) {
        listed = std::move(*list);
    } else if (list.error().code != std::errc::no_such_file_or_directory) {
        // A pipe, a device or a list longer than any install writes names no file of ours: only the installer's
        // own files go.
        say("the list of installed files is not read, so only the installer's own files are removed: "
            + list.error().to_string());
    }
    std::erase_if(listed, [&](const std::string& path) {
        if (reached_inside(folder, path))
            return false;
        say("the list of installed files names a place outside the install folder, which is left alone: " + path);
        return true;
    });
    // Files first, then folders deepest first, each only when empty: whatever the player added stays.
    std::sort(listed.begin(), listed.end(), [](const std::string& a, const std::string& b) { return a > b; });
    for (const auto& path : listed) {
        if (path.back() != '/') {
            remove_quietly(folder / path);
            sweep_partial(folder / path);
        }
    }
    for (const auto& own : {file_list_name, uninstaller_name})
        sweep_partial(folder / own);
    for (const auto& path : listed) {
        std::error_code ec;
        if (path.back() == '/')
            fs::remove(folder / path.substr(0, path.size() - 1), ec);
    }
    remove_quietly(folder / file_list_name);
    if (auto menu = menu_entry_path(brand))
        remove_quietly(*menu);
    unregister_link_handler(brand);
    if (auto shortcut = shortcut_path(brand))
        remove_quietly(*shortcut);

    auto registry = platform::Registry::user();
    if (!registry) {
        say(platform::to_string(registry.error()));
        return launcher_installer::exit_failed;
    }
    for (auto key : {launcher_installer::uninstall_key(brand.entry_name), std::string(brand.registry_key)}) {
        if (auto deleted = registry->delete_tree(key); !deleted) {
            say(deleted.error().to_string());
            return launcher_installer::exit_failed;
        }
    }
    // Started with "_?=", by a setup that removes this program and its own files after it; started in place, by the
    // system's entry, the uninstall is the install's last, and nothing of the install may stay.
    if (!options.folder) {
        remove_the_setups_files(folder);
        remove_quietly(self);
        remove_the_folder(folder, brand);
    }
    return launcher_installer::exit_ok;
}

} // namespace

std::string launcher_installer::uninstall_key(std::string_view entry_name)
{
    return "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + std::string(entry_name);
}

int launcher_installer::run(const Brand& brand, const std::filesystem::path& self, const std::vector<std::string>& args)
{
    Options options = read_options(args);
    if (self.filename() == uninstaller_name)
        return uninstall(brand, self, options);
    return install(brand, self, options);
}
