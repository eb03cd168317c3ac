#pragma once
// A desktop user's world for one test: HOME with its XDG folders and a desktop in a fresh temporary folder, the
// temporary folder beside it, and the environment pointed there for the test's own process and every program it
// starts. Also the payloads a setup carries, made at test time from the launcher's installer programs of this
// build, and a snapshot of a file tree to compare before and after.
#include "launcher-installer/bundle.h"
#include "platform/tests/scoped_env.h"
#include "platform/tests/temp_folder.h"
#include "setup-core/payloads.h"

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace setup::testing {

class SetupHome {
public:
    SetupHome();

    const std::filesystem::path& root() const { return temp_.path(); }
    std::filesystem::path home() const { return root() / "home"; }
    std::filesystem::path data() const { return home() / ".local" / "share"; }
    std::filesystem::path config() const { return home() / ".config"; }
    std::filesystem::path state() const { return home() / ".local" / "state"; }
    std::filesystem::path desktop() const { return home() / "Desktop"; }
    std::filesystem::path temp() const { return root() / "tmp"; }
    std::filesystem::path runtime() const { return root() / "run"; }
    // The setup's own folder in the runtime folder: its lock, its logs and its work folders.
    std::filesystem::path setup_folder() const { return runtime() / "tolvo-setup"; }
    std::filesystem::path default_folder() const { return data() / "Programs" / "tolvo"; }

private:
    platform::testing::TempFolder temp_;
    platform::testing::ScopedEnv env_;
};

// Every entry below `folder`: "d" for a folder, "l:<target>" for a link, "f:<size>:<bytes' digest>" for a file.
std::map<std::string, std::string> tree(const std::filesystem::path& folder);
// The entries that differ between two trees, one a line, for a failure message.
std::string tree_difference(const std::map<std::string, std::string>& before,
                            const std::map<std::string, std::string>& after);

struct FileSpec {
    std::string name;
    std::string content;
    bool executable = false;
};

// The bytes of a gzip-compressed tar archive of the files.
std::string tar_gz(const std::vector<FileSpec>& files);
std::string read_bytes(const std::filesystem::path& file);

// Ends a program a test started, whole: every process that runs `program` is killed, and those that still run it
// (one ending for a moment, a window it put up in a child of its own) until none does. False when one still runs
// after `limit`.
bool end_every_copy(const std::filesystem::path& program, std::chrono::milliseconds limit);

// The blobs and manifest a setup carries; `payloads()` borrows from them.
struct Carried {
    std::string manifest;
    std::string installer;
    std::string editor;
    Payloads payloads() const;
};

struct Build {
    std::string launcher_version = "0.2.0-staging.127";
    std::string editor_version = "0.1.0-nightly.127";
    // The launcher's program file in the payload; a copy of the system's sleep program unless given.
    std::string launcher_program = {};
    std::string launcher_name = "tolvo";
    bool earlier_brand = false;
    bool with_editor = true;
    // The launcher's notices file beside its program, which a later version may drop.
    bool with_notices = true;
};

// A setup's payloads: the brand's installer program with the launcher behind it, and the editor archive.
Carried carried(const Build& build);
// The same payloads with the launcher's installer started by a script that runs `after` once the installer has
// done its work (what befalls a run at that point); the installer program is written to `program` for it.
Carried with_installer_then(const Carried& carried, const std::filesystem::path& program, const std::string& after);
// The same payloads with another editor archive, whose digest the manifest then carries.
Carried with_editor(const Carried& carried, std::string editor);
// The same payloads with the launcher's installer replaced by `script`.
Carried with_installer(const Carried& carried, std::string script);
// The installer program alone with the launcher behind it.
std::string installer_bundle(const Build& build);

} // namespace setup::testing
