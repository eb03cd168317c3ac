#pragma once
// Folders made read-only for one launcher alone: a private mount namespace in which each is bound over itself and
// remounted read-only. The tests run as root, for whom a folder's mode closes nothing; a read-only mount closes it
// for root too, and the test itself, outside the namespace, still writes there.
#include <filesystem>
#include <string>
#include <vector>

namespace desktop::testing {

// Whether this system lets a test mount in a namespace of its own.
bool mount_namespaces_work();

// The arguments of /usr/bin/unshare that run `command` with every one of `folders` read-only.
std::vector<std::string> with_read_only_folders(const std::vector<std::filesystem::path>& folders,
                                                std::vector<std::string> command);

// Writes at `script` a program that starts the launcher with its arguments and every one of `folders` read-only,
// for a WebDriver service, which starts one program with the arguments it chooses.
void write_read_only_launcher(const std::filesystem::path& script, const std::vector<std::filesystem::path>& folders);

} // namespace desktop::testing
