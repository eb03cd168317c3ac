/*
 * Hands unshare a small shell script that takes the folders and the command as positional
 * parameters, split by "--", mounts the folders and then becomes the command. A probe tells
 * beforehand whether unshare works here. The same argument list, quoted word by word, also goes
 * into an executable script for callers that can start just one program.
 */
#include "desktop/tests/gui/read_only_mounts.h"

#include "platform/process.h"

#include <fstream>

namespace {

// Binds and remounts each argument up to "--", then becomes the command after it.
constexpr const char* mount_script = "set -e\n"
                                     "while [ \"$1\" != -- ]; do\n"
                                     "  mount --bind \"$1\" \"$1\"\n"
                                     "  mount -o remount,bind,ro \"$1\"\n"
                                     "  shift\n"
                                     "done\n"
                                     "shift\n"
                                     "exec \"$@\"\n";

// A single quote cannot stand inside single quotes, so each one closes the string, adds an escaped
// quote and opens it again: it's becomes 'it'\''s'.
std::string quoted(const std::string& text)
{
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

} // namespace

bool desktop::testing::mount_namespaces_work()
{
    auto probe = platform::Process::start("/usr/bin/unshare", {.args = {"--mount", "true"},
                                                               .stdout_mode = platform::Stdio::null,
                                                               .stderr_mode = platform::Stdio::null});
    if (!probe)
        return false;
    auto status = probe->wait();
    return status && status->success();
}

std::vector<std::string> desktop::testing::with_read_only_folders(const std::vector<std::filesystem::path>& folders,
                                                                  std::vector<std::string> command)
{
    // The last "sh" becomes the script's $0, so the first folder is $1; private propagation keeps
    // the mounts from reaching the parent namespace.
    std::vector<std::string> args = {"--mount", "--propagation", "private", "/bin/sh", "-c", mount_script, "sh"};
    for (const auto& folder : folders)
        args.push_back(folder.string());
    args.push_back("--");
    args.insert(args.end(), command.begin(), command.end());
    return args;
}

void desktop::testing::write_read_only_launcher(const std::filesystem::path& script,
                                               const std::vector<std::filesystem::path>& folders)
{
    std::string line = "exec /usr/bin/unshare";
    for (const std::string& arg : with_read_only_folders(folders, {LAUNCHER_PROGRAM}))
        line += " " + quoted(arg);
    // "$@" stays outside quoted() so that it expands when the script runs, passing its arguments
    // on after the launcher's path.
    std::ofstream(script) << "#!/bin/sh\n" << line << " \"$@\"\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace);
}
