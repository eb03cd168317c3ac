/*
 * Gives the setup tests a temporary desktop home and the payloads to install into it. SetupHome
 * points the environment at its own folders, and tree and tree_difference show what a run changed
 * there. carried() packs a launcher into an installer bundle, adds an editor archive if asked, and
 * writes a manifest with the digest of each; payloads() then reads the three back in the form the
 * engine takes. The with_ functions swap one blob in a copy and update its digest, so manifest and
 * blob keep matching.
 */
#include "setup-core/tests/setup_home.h"

#include "setup-core/linux_system.h"
#include "test-support/signed_archives.h"

#include "base/hex.h"
#include "base/sha256.h"

#include <csignal>
#include <fstream>
#include <thread>

namespace {

namespace fs = std::filesystem;

} // namespace

setup::testing::SetupHome::SetupHome()
{
    // Made before the variables are set, so whatever follows them finds existing folders.
    for (const auto& folder : {data() / "applications", config(), state(), desktop(), temp(), home() / ".cache",
                               runtime()})
        fs::create_directories(folder);
    // The XDG rules want the runtime folder open to its owner only, and create_directories leaves
    // the mode to the umask, so it is set outright.
    fs::permissions(runtime(), fs::perms::owner_all, fs::perm_options::replace);
    // The variables removed at the end matter as much as those set: a folder or session bus
    // inherited from the real desktop would lead a test out of its temporary home.
    env_.set("HOME", home().string())
        .set("XDG_DATA_HOME", data().string())
        .set("XDG_CONFIG_HOME", config().string())
        .set("XDG_STATE_HOME", state().string())
        .set("XDG_CACHE_HOME", (home() / ".cache").string())
        .set("XDG_RUNTIME_DIR", runtime().string())
        .set("XDG_DESKTOP_DIR", desktop().string())
        .set("TMPDIR", temp().string())
        .unset("LOCALAPPDATA")
        .unset("APPDATA")
        .unset("USERPROFILE")
        .unset("DBUS_SESSION_BUS_ADDRESS");
}

// Takes a snapshot to compare with a later one. A folder is recorded as "d", a link as "l:" and
// its target, and a file of three bytes as "f:3:" and its digest. Times and permissions are left
// out, so rewriting a file with the same bytes is no change.
std::map<std::string, std::string> setup::testing::tree(const std::filesystem::path& folder)
{
    std::map<std::string, std::string> entries;
    // A folder that does not exist gives an empty map, so a snapshot can be taken before an
    // install creates it.
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        auto relative = fs::relative(it->path(), folder).string();
        // Looks at the link itself and not at what it points to, so a link to a folder is not
        // taken for a folder and a dangling link is still recorded.
        auto status = it->symlink_status();
        if (fs::is_symlink(status))
            entries[relative] = "l:" + fs::read_symlink(it->path()).string();
        else if (fs::is_directory(status))
            entries[relative] = "d";
        else {
            auto bytes = read_bytes(it->path());
            entries[relative] = "f:" + std::to_string(bytes.size()) + ":" + base::hex_encode(base::sha256(bytes));
        }
    }
    return entries;
}

// Empty when both snapshots are equal. With a and b before, and a different b and a new c after,
// the text is "gone: a", "changed: b", "added: c", one to a line. A file that became a folder
// counts as changed.
std::string setup::testing::tree_difference(const std::map<std::string, std::string>& before,
                                            const std::map<std::string, std::string>& after)
{
    std::string text;
    for (const auto& [path, what] : before) {
        auto found = after.find(path);
        if (found == after.end())
            text += "gone: " + path + "\n";
        else if (found->second != what)
            text += "changed: " + path + "\n";
    }
    for (const auto& [path, what] : after) {
        if (!before.contains(path))
            text += "added: " + path + "\n";
    }
    return text;
}

std::string setup::testing::read_bytes(const std::filesystem::path& file)
{
    return test_support::read_whole(file);
}

std::string setup::testing::tar_gz(const std::vector<FileSpec>& files)
{
    // Written in memory at the fastest compression: one payload holds the whole launcher of a sanitizer build.
    std::string out;
    archive* writer = archive_write_new();
    archive_write_add_filter_gzip(writer);
    archive_write_set_filter_option(writer, "gzip", "compression-level", "1");
    archive_write_set_format_pax_restricted(writer);
    // A value of 1 turns off the padding of the last output block, so the result ends where the
    // gzip data ends.
    archive_write_set_bytes_in_last_block(writer, 1);
    // It captures nothing, so it converts to the plain function pointer libarchive wants, and the
    // string arrives through the data pointer instead. Returning the full length reports that all
    // bytes were taken.
    auto append = [](archive*, void* data, const void* buffer, std::size_t length) -> la_ssize_t {
        static_cast<std::string*>(data)->append(static_cast<const char*>(buffer), length);
        return static_cast<la_ssize_t>(length);
    };
    if (archive_write_open(writer, &out, nullptr, append, nullptr) != ARCHIVE_OK)
        throw std::runtime_error("the test archive could not be opened");
    for (const auto& file : files) {
        archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname(entry, file.name.c_str());
        archive_entry_set_filetype(entry, AE_IFREG);
        archive_entry_set_perm(entry, file.executable ? 0755 : 0644);
        // Tar stores the size in the header ahead of the data, so it must be set before the header
        // is written.
        archive_entry_set_size(entry, static_cast<la_int64_t>(file.content.size()));
        // A short write counts as a failure too, since the member would not match the size in its
        // header. An empty file passes, with 0 bytes expected and 0 written.
        if (archive_write_header(writer, entry) != ARCHIVE_OK ||
            archive_write_data(writer, file.content.data(), file.content.size()) !=
                static_cast<la_ssize_t>(file.content.size())) {
            // Both handles are plain C pointers that no destructor frees, so they are released
            // before the throw.
            archive_entry_free(entry);
            archive_write_free(writer);
            throw std::runtime_error("a test archive member could not be written");
        }
        archive_entry_free(entry);
    }
    // Closing writes the archive's end marker and the rest of the gzip stream through append, so
    // out is complete only after this call.
    archive_write_close(writer);
    archive_write_free(writer);
    return out;
}

std::string setup::testing::installer_bundle(const Build& build)
{
    // Without a launcher program /bin/sleep is packed under the launcher's name, a real program
    // that a test can keep running.
    std::string launcher = build.launcher_program.empty() ? read_bytes("/bin/sleep") : build.launcher_program;
    auto archive = build.with_notices ? tar_gz({{build.launcher_name, launcher, true},
                                                {"resources/notice.txt", "the launcher's notices\n"}})
                                      : tar_gz({{build.launcher_name, launcher, true}});
    // The brand changes only the installer program; the archive, version and launcher name come
    // from the build either way.
    auto program = read_bytes(build.earlier_brand ? EARLIER_INSTALLER : PRESENT_INSTALLER);
    return launcher_installer::make_bundle(program, archive, {build.launcher_version, build.launcher_name});
}

setup::testing::Carried setup::testing::carried(const Build& build)
{
    Carried carried;
    // Built before the manifest, which needs the finished bundle's digest and size.
    carried.installer = installer_bundle(build);
    // Without an editor the blob stays empty and the manifest has no editor entry; the two
    // conditions on with_editor must agree.
    if (build.with_editor)
        carried.editor = tar_gz({{"tolvo-editor", "#!/bin/sh\necho editor " + build.editor_version + "\n"}});
    auto digest = [](const std::string& bytes) { return base::hex_encode(base::sha256(bytes)); };
    // The JSON is joined from plain strings with no escaping, so a version must not contain quotes
    // or backslashes.
    carried.manifest = "{\n  \"products\": [\n    {\"product\": \"launcher\", \"version\": \"" + build.launcher_version +
                       "\", \"sha256\": \"" + digest(carried.installer) + "\", \"installed_bytes\": " +
                       std::to_string(carried.installer.size()) + "}";
    // The comma belongs to the editor's entry, so the list is valid JSON with one product or with
    // two.
    if (build.with_editor)
        carried.manifest += ",\n    {\"product\": \"editor\", \"version\": \"" + build.editor_version +
                            "\", \"sha256\": \"" + digest(carried.editor) + "\", \"installed_bytes\": 64}";
    carried.manifest += "\n  ]\n}\n";
    return carried;
}

namespace {

// The payloads with one blob replaced, and its digest in the manifest with it.
setup::testing::Carried replaced(setup::testing::Carried carried, std::string setup::testing::Carried::*blob,
                                 std::string bytes)
{
    auto digest = [](const std::string& of) { return base::hex_encode(base::sha256(of)); };
    // Taken from the old blob before it is replaced, because this digest is the key that finds the
    // right place in the manifest.
    std::string old = digest(carried.*blob);
    auto at = carried.manifest.find(old);
    // Reached, for example, when the editor is replaced in payloads built without one.
    if (at == std::string::npos)
        throw std::runtime_error("the manifest does not carry that blob");
    // Only the digest changes; the version and installed_bytes stay those of the first blob. The
    // digest of the new bytes is taken here, before they are moved away below.
    carried.manifest.replace(at, old.size(), digest(bytes));
    carried.*blob = std::move(bytes);
    return carried;
}

} // namespace

// The real installer is saved at program, and a shell script takes its place, running it with the
// same arguments and then the commands in after. If the installer fails, the script ends with its
// exit code and after does not run. The path stands in single quotes, so it must not contain one.
setup::testing::Carried setup::testing::with_installer_then(const Carried& carried,
                                                            const std::filesystem::path& program,
                                                            const std::string& after)
{
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before it is made executable and run.
    std::ofstream(program, std::ios::binary) << carried.installer;
    fs::permissions(program, fs::perms::owner_all, fs::perm_options::replace);
    return replaced(carried, &Carried::installer,
                    "#!/bin/sh\n'" + program.string() + "' \"$@\" || exit $?\n" + after + "\n");
}

setup::testing::Carried setup::testing::with_editor(const Carried& carried, std::string editor)
{
    return replaced(carried, &Carried::editor, std::move(editor));
}

// Turns a manifest that does not parse or match into an exception, so a mistake in the test's own
// data is not mistaken for a result of the engine.
setup::Payloads setup::testing::Carried::payloads() const
{
    auto read = payloads::read_payloads(manifest, installer, editor);
    if (!read)
        throw std::runtime_error("the test's payloads do not read");
    return *read;
}

// The script replaces the whole bundle, so nothing is installed unless the script does it.
setup::testing::Carried setup::testing::with_installer(const Carried& carried, std::string script)
{
    return replaced(carried, &Carried::installer, std::move(script));
}

// Returns true only once a fresh listing finds no copy. Listing again in each round also catches a
// copy that started after the previous one.
bool setup::testing::end_every_copy(const std::filesystem::path& program, std::chrono::milliseconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (true) {
        const std::vector<int> running = setup::processes_running(program);
        if (running.empty())
            return true;
        // Checked after the listing, so copies that are gone by the deadline still count as
        // success.
        if (std::chrono::steady_clock::now() > end)
            return false;
        // A process may end between the listing and the signal; the result of kill is ignored
        // because the next listing decides.
        for (int pid : running)
            ::kill(pid, SIGKILL);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}
