/*
 * Sorts the uninstall arguments into a mode and carries out the hand-off each mode needs.
 * relaunch_from_temp names its folder so that accepted_folder will know it again when the started
 * copy passes the same path through read_mode. run_nsis_uninstaller instead starts the program
 * standing beside this one and waits for its exit code. The two removals share start_delayed and
 * only log a failed start, while the other hand-offs return their errors to the caller.
 */
#include "setup-shell/uninstall_copy.h"

#include "setup-core/names.h"

#include "platform/known_folders.h"
#include "platform/process.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Takes "/p" and "/update" in any letter case. The length test must come first: std::equal is
// given no end for the second range and would read past the seven characters of "/update" on a
// longer argument.
bool is_nsis_switch(std::string_view arg)
{
    if (arg == "/p" || arg == "/P")
        return true;
    if (arg.size() != 7)
        return false;
    return std::equal(arg.begin(), arg.end(), std::string_view("/update").begin(),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

// The delayed command: a shell that waits about two seconds, then runs `script` with the paths as its positional
// parameters. The paths travel as arguments, never inside the script's text, so no name can change what it does.
base::Result<void, base::IoError> start_delayed(std::string_view script, std::vector<std::string> paths)
{
    // The "sh" after the script becomes $0, so the first path is $1 and the second $2.
    std::vector<std::string> args = {"-c", "sleep 2; " + std::string(script), "sh"};
    args.insert(args.end(), paths.begin(), paths.end());
    // The shell stands in the temporary folder, not in the caller's, so a relative path would be
    // looked up there; pass absolute paths.
    return platform::start_detached("/bin/sh", {.args = std::move(args),
                                                .working_folder = setup::uninstall_copy::temp_folder(),
                                                .stdin_mode = platform::Stdio::null,
                                                .stdout_mode = platform::Stdio::null,
                                                .stderr_mode = platform::Stdio::null,
                                                .new_session = true});
}

// The kernel's link gives the program's real path whatever argv[0] says. Once the file has been
// unlinked Linux adds " (deleted)" to it, so ask before the program is removed.
base::Result<fs::path, base::IoError> own_program()
{
    std::error_code ec;
    auto self = fs::read_symlink("/proc/self/exe", ec);
    if (ec)
        return base::unexpected(base::IoError{"find", "/proc/self/exe", ec});
    return self;
}

} // namespace

std::filesystem::path setup::uninstall_copy::temp_folder()
{
    return platform::temp_dir().value_or(fs::path("/tmp"));
}

std::optional<setup::UninstallMode> setup::uninstall_copy::read_mode(const std::vector<std::string>& args)
{
    if (args.empty())
        return std::nullopt;
    if (args[0] == "--uninstall") {
        std::vector<std::string> rest(args.begin() + 1, args.end());
        if (!rest.empty()) {
            // Arguments from "_?=" on are passed without a check; those before it must all be
            // known switches. Without a folder `cut` is the end, so {"/update"} passes as a whole,
            // while {"/S", "_?=/x"} does not.
            auto cut = std::find_if(rest.begin(), rest.end(),
                                    [](const std::string& arg) { return arg.size() >= 3 && arg.starts_with("_?="); });
            if (cut == rest.begin() || std::all_of(rest.begin(), cut, is_nsis_switch))
                return PassToNsis{rest};
        }
        // Looked for only after the installer's own form has been ruled out, and anywhere in the
        // arguments. Nothing returned here means setup mode, even though "--uninstall" came first.
        if (std::find(args.begin(), args.end(), "--silent") != args.end())
            return std::nullopt;
        return CopyAndRelaunch{};
    }
    if (args[0] == "--uninstall-copy") {
        if (args.size() < 2)
            return TemporaryCopy{};
        fs::path candidate(args[1]);
        if (accepted_folder(candidate, temp_folder()))
            return TemporaryCopy{candidate, std::nullopt};
        return TemporaryCopy{std::nullopt, candidate};
    }
    return std::nullopt;
}

bool setup::uninstall_copy::accepted_folder(const std::filesystem::path& candidate, const std::filesystem::path& temp)
{
    std::string name = candidate.filename().string();
    // The name must be longer than the 16 characters of the prefix: "tolvo-uninstall-" is refused,
    // "tolvo-uninstall-4711" goes on to the next test.
    if (name.size() <= folder_prefix.size() || !name.starts_with(folder_prefix))
        return false;
    auto parent = candidate.parent_path();
    // Compares whole path components, both ends given, so a deeper parent such as "/tmp/other"
    // does not match "/tmp".
    if (!std::equal(parent.begin(), parent.end(), temp.begin(), temp.end()))
        return false;
    // A folder in a shared temporary folder that is a link or another user's is not ours to fill or remove.
    struct stat info {};
    // lstat describes a link itself and not its target, so a link to a real folder fails S_ISDIR
    // below.
    if (::lstat(candidate.c_str(), &info) != 0)
        return false;
    return S_ISDIR(info.st_mode) && info.st_uid == ::getuid();
}

base::Result<void, base::IoError> setup::uninstall_copy::relaunch_from_temp()
{
    auto program = TRY(own_program());
    // A fresh folder of our own, closed to others: a name in a shared temporary folder that someone else made
    // first must never receive the program that is about to run.
    std::string pattern = (temp_folder() / (std::string(folder_prefix) + std::to_string(::getpid()) + "-XXXXXX")).string();
    std::error_code ec;
    fs::create_directories(temp_folder(), ec);
    // mkdtemp writes the chosen name over the X's in `pattern`, so the folder is read from it only
    // afterwards. With process 4711 the name starts "tolvo-uninstall-4711-", which accepted_folder
    // takes.
    if (::mkdtemp(pattern.data()) == nullptr)
        return base::unexpected(base::IoError{"create", pattern, std::error_code(errno, std::generic_category())});
    fs::path folder(pattern);
    fs::path copy = folder / names::setup_uninstaller();
    fs::copy_file(program, copy, fs::copy_options::overwrite_existing, ec);
    if (ec)
        return base::unexpected(base::IoError{"copy", copy.string(), ec});
    fs::permissions(copy, fs::perms::owner_all, fs::perm_options::replace, ec);
    TRY(platform::start_detached(copy, {.args = {"--uninstall-copy", folder.string()},
                                        .working_folder = folder,
                                        .stdin_mode = platform::Stdio::null,
                                        .new_session = true}));
    return {};
}

base::Result<std::int32_t, base::IoError> setup::uninstall_copy::run_nsis_uninstaller(
    const std::vector<std::string>& arguments)
{
    auto program = TRY(own_program());
    if (!program.has_parent_path())
        return base::unexpected(base::IoError{"find the folder of", program,
                                              std::make_error_code(std::errc::no_such_file_or_directory)});
    auto uninstaller = program.parent_path() / names::nsis_uninstaller();
    auto process = TRY(platform::Process::start(uninstaller, {.args = arguments,
                                                             .stdin_mode = platform::Stdio::null,
                                                             .stdout_mode = platform::Stdio::null,
                                                             .stderr_mode = platform::Stdio::null}));
    auto status = TRY(process.wait());
    if (auto code = status.code())
        return static_cast<std::int32_t>(*code);
    // A process ended by signal 9 gives 137, the way shells report it.
    return static_cast<std::int32_t>(128 + status.signal().value_or(0));
}

void setup::uninstall_copy::schedule_folder_removal(const std::filesystem::path& folder)
{
    if (auto started = start_delayed("rm -rf -- \"$1\"", {folder.string()}); !started)
        spdlog::warn("setup.uninstall: could not schedule a removal error={} dir={}", started.error().to_string(),
                     folder.string());
}

void setup::uninstall_copy::schedule_removal(const std::filesystem::path& program)
{
    if (!program.has_parent_path())
        return;
    // The ";" lets rmdir run whatever rm answered. rmdir refuses a folder that still holds
    // something, which is what keeps other files in place, and its complaint is dropped.
    if (auto started = start_delayed("rm -f -- \"$1\"; rmdir -- \"$2\" 2>/dev/null", {program.string(),
                                                                                      program.parent_path().string()});
        !started)
        spdlog::warn("setup.uninstall: could not schedule the copy's removal error={} copy={}",
                     started.error().to_string(), program.string());
}
