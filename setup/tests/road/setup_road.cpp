/*
 * Builds setup programs like the shipped one with other versions inside, and drives a setup window
 * through WebDriver in a home of the test's own. The repacking half takes the shipped image apart,
 * changes the launcher's program if asked, and packs the pieces again under a freshly written
 * manifest. The fixture half first lays out folders and environment, then offers steps that each
 * wait for the state the next one needs. The steps report trouble as fatal gtest failures, which
 * end only the step itself, so a caller that must not go on wraps them in ASSERT_NO_FATAL_FAILURE.
 */
#include "setup/tests/road/setup_road.h"

#include "launcher-installer/bundle.h"
#include "setup-core/payloads.h"
#include "setup-core/tests/setup_home.h"
#include "setup/carried.h"

#include <archive.h>
#include <archive_entry.h>

#include <fstream>
#include <stdexcept>

namespace {

namespace fs = std::filesystem;

// Overwrites the text in place, so every other byte of the program keeps its offset; that is why
// both versions must have one length.
std::string with_program_version(std::string program, const std::string& from, const std::string& to)
{
    if (from.size() != to.size())
        throw std::invalid_argument("a program's version is replaced by one of the same length");
    std::size_t copies = 0;
    // The search resumes behind the text just written. Starting again at `at` would never end when
    // `from` and `to` are equal.
    for (auto at = program.find(from); at != std::string::npos; at = program.find(from, at + to.size())) {
        program.replace(at, from.size(), to);
        ++copies;
    }
    // Without this check the repacked program would silently go on reporting its old version.
    if (copies == 0)
        throw std::invalid_argument("the launcher's program does not carry its version " + from);
    return program;
}

// The regular files of a gzip-compressed tar archive, with their executable bits, in the archive's order.
std::vector<setup::testing::FileSpec> archive_files(std::string_view archive)
{
    // The word `struct` is needed: the parameter `archive` hides libarchive's type of the same
    // name. The reader works on the caller's bytes without copying them, so they must outlive it.
    struct archive* reader = archive_read_new();
    archive_read_support_filter_gzip(reader);
    archive_read_support_format_tar(reader);
    if (archive_read_open_memory(reader, archive.data(), archive.size()) != ARCHIVE_OK) {
        archive_read_free(reader);
        throw std::runtime_error("the launcher installer's archive does not open");
    }
    std::vector<setup::testing::FileSpec> files;
    archive_entry* entry = nullptr;
    while (archive_read_next_header(reader, &entry) == ARCHIVE_OK) {
        // Folders and links are passed over; asking for the next header also skips any data left
        // unread.
        if (archive_entry_filetype(entry) != AE_IFREG)
            continue;
        // Any one of the three execute bits is enough: 0755 & 0111 is nonzero, 0644 & 0111 is 0.
        setup::testing::FileSpec file{archive_entry_pathname(entry), {}, (archive_entry_perm(entry) & 0111) != 0};
        char buffer[1 << 16];
        // Content arrives in pieces of up to 65,536 bytes, and a read of 0 marks the end of the
        // entry. A file of 150,000 bytes takes pieces of 65,536, 65,536 and 18,928.
        for (la_ssize_t read; (read = archive_read_data(reader, buffer, sizeof buffer)) > 0;)
            file.content.append(buffer, static_cast<std::size_t>(read));
        files.push_back(std::move(file));
    }
    // The entry belongs to the reader and goes with it, so it is not freed separately.
    archive_read_free(reader);
    return files;
}

// The launcher installer's archive with its program file changed as `repack` says; every other file as it was.
std::string repacked_archive(std::string_view archive, const launcher_installer::BundleInfo& info,
                             const setup::testing::Repack& repack)
{
    // With no program version asked for, the archive stays byte for byte the same instead of being
    // unpacked and compressed anew.
    if (repack.program_version.empty())
        return std::string(archive);
    auto files = archive_files(archive);
    for (auto& file : files)
        if (file.name == info.main_binary)
            file.content = with_program_version(std::move(file.content), info.version, repack.program_version);
    return setup::testing::tar_gz(files);
}

// The text of the first element `css` finds, or nothing when the page has none: what a failure message quotes.
std::string page_text(desktop::testing::Session& session, std::string_view css)
{
    // The selector travels as a script argument, so quotes inside it need no escaping.
    auto value = session.execute("const el = document.querySelector(arguments[0]); return el ? el.textContent : '';",
                                 {base::json::Value(std::string(css))});
    const std::string* text = value.has_value() ? value->get_if<std::string>() : nullptr;
    return text != nullptr ? *text : "";
}

} // namespace

// A file that cannot be opened reads as an empty string, so a failure message can quote a log that
// does not exist yet.
std::string setup::testing::read_text(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string setup::testing::repacked_setup(const Repack& repack)
{
    auto image = read_bytes(SHIPPED_SETUP);
    auto blobs = setup::carried::read(image).value();
    auto bundle = launcher_installer::read_bundle(blobs.installer).value();
    // `launcher_version` goes into the bundle's own info, while the version inside the program
    // file changes only through `program_version`. The installer must be finished before the
    // manifest, which carries its hash.
    auto installer = launcher_installer::make_bundle(bundle.program, repacked_archive(bundle.archive, bundle.info, repack),
                                                     {repack.launcher_version, bundle.info.main_binary});
    auto shipped = setup::payloads::read_payloads(blobs.manifest, blobs.installer, blobs.editor).value();
    // The hash is taken over the blob as it will be packed, while the installed size is carried
    // over from the shipped manifest. Versions are inserted without JSON escaping, so they must
    // hold no quotes or backslashes.
    auto entry = [](std::string_view product, const std::string& version, std::string_view blob, std::uint64_t bytes) {
        return "{\"product\":\"" + std::string(product) + "\",\"version\":\"" + version + "\",\"sha256\":\"" +
               setup::payloads::sha256_hex(blob) + "\",\"installed_bytes\":" + std::to_string(bytes) + "}";
    };
    std::string manifest = "{\"products\":[" +
                           entry("launcher", repack.launcher_version, installer, shipped.launcher.installed_bytes);
    std::string editor;
    // Without an editor version the manifest lists the launcher alone and the editor blob stays
    // empty. With one, the shipped setup must itself carry an editor, whose size is read here.
    if (repack.editor_version) {
        manifest += "," + entry("editor", *repack.editor_version, blobs.editor, shipped.editor->installed_bytes);
        editor = std::string(blobs.editor);
    }
    manifest += "]}";
    return setup::carried::pack(read_bytes(SHIPPED_PROGRAM), {manifest, installer, editor});
}

// Raises the last run of digits and keeps what surrounds it: "1.09-beta" has the run "09", which
// becomes 10 and gives "1.10-beta".
std::string setup::testing::raised_version(const std::string& version)
{
    auto end = version.find_last_of("0123456789");
    if (end == std::string::npos)
        throw std::invalid_argument("no number in the version " + version);
    auto start = version.find_last_not_of("0123456789", end);
    // No non-digit before the run means that the text starts with it, as in "41".
    start = start == std::string::npos ? 0 : start + 1;
    auto digits = version.substr(start, end + 1 - start);
    auto raised = std::to_string(std::stoull(digits) + 1);
    // "0.1.9" would become "0.1.10", one character longer, and `with_program_version` accepts only
    // equal lengths.
    if (raised.size() > digits.size())
        throw std::invalid_argument("the version " + version + " has no newer one of its length");
    // Restores leading zeros lost in the conversion: "007" becomes 8, then "008".
    raised.insert(0, digits.size() - raised.size(), '0');
    return version.substr(0, start) + raised + version.substr(end + 1);
}

// The folders and `extra_env_` are prepared before the base class's SetUp, and `devapi_` is used
// only after it.
void setup::testing::SetupRoad::SetUp()
{
    fs::create_directories(temp());
    // A desktop user's home has a desktop and a folder of menu entries.
    fs::create_directories(home_.root() / "home" / "Desktop");
    fs::create_directories(home_.root() / "local" / "applications");
    // A Linux desktop's world: the per-user data folder is XDG_DATA_HOME, where the launcher's fixture keeps its
    // per-application folders, and no Windows folder variable is set.
    extra_env_.insert(extra_env_.end(), {{"TMPDIR", temp().string()},
                                         {"XDG_DATA_HOME", (home_.root() / "local").string()},
                                         {"LOCALAPPDATA", std::nullopt},
                                         {"APPDATA", std::nullopt}});
    RoadLauncher::SetUp();
    // This process reads the same registry store, folders and link handlers as the programs it starts.
    auto env = home_.env(devapi_->origin());
    // Appended last, so that where both lists name a variable the fixture's own value is applied
    // later and wins.
    env.insert(env.end(), extra_env_.begin(), extra_env_.end());
    for (const auto& change : env) {
        if (change.value)
            env_.set(change.name, *change.value);
        else
            env_.unset(change.name);
    }
}

std::map<std::string, std::string> setup::testing::SetupRoad::world() const
{
    // Keys begin with the top folder, so equal relative paths under "home" and "local" stay apart.
    // The "tmp" and "run" folders are not walked, so scratch files and the setup's log do not
    // count as changes.
    std::map<std::string, std::string> all;
    for (const char* folder : {"home", "local", "roaming", "data", "config", "state"})
        for (auto& [path, what] : tree(home_.root() / folder))
            all[std::string(folder) + "/" + path] = what;
    return all;
}

desktop::testing::WebDriverResult<desktop::testing::Session>
setup::testing::SetupRoad::open_setup(const fs::path& program)
{
    return driver_->new_session(program, {"--automation"});
}

void setup::testing::SetupRoad::wait_for_screen(desktop::testing::Session& session, std::string_view name,
                                                std::chrono::milliseconds timeout)
{
    // The failure screen ends the wait at once: the run it reports reaches no other screen.
    auto screen = [](std::string_view shown) { return ".screen[data-screen='" + std::string(shown) + "']:not(.leaving)"; };
    // One selector matches either the wanted screen or the failure screen; the attribute read
    // below tells which one came. Waiting for "failed" itself therefore succeeds.
    auto found = session.wait_for_element(screen(name) + ", " + screen("failed"), timeout);
    ASSERT_TRUE(found.has_value()) << "screen " << name << ": " << found.error().message << "\n" << setup_log();
    auto shown = session.attribute(*found, "data-screen");
    ASSERT_TRUE(shown.has_value()) << shown.error().message;
    if (shown->value_or("") != name)
        FAIL() << "waiting for screen " << name << ", the setup failed: " << page_text(session, "[data-v='error-body']")
               << "\n" << setup_log();
}

void setup::testing::SetupRoad::setup_click(desktop::testing::Session& session, std::string_view css)
{
    using namespace std::chrono_literals;
    auto element = session.wait_for_element(css, 30s);
    ASSERT_TRUE(element.has_value()) << css << ": " << element.error().message;
    // Waits until no element of class `screen` has a running animation, since a click aimed at a
    // sliding screen could miss its target. An answer that is not a boolean counts as standing
    // still.
    ASSERT_TRUE(desktop::testing::wait_until("a click on " + std::string(css), 30s,
                                             [&]() -> desktop::testing::WebDriverResult<bool> {
                                                 auto moving = session.execute(
                                                     "return document.getAnimations().some(a => a.playState === "
                                                     "'running' && a.effect && a.effect.target && "
                                                     "a.effect.target.classList && "
                                                     "a.effect.target.classList.contains('screen'));");
                                                 if (!moving)
                                                     return base::unexpected(moving.error());
                                                 return !(moving->get_if<bool>() && *moving->get_if<bool>());
                                             })
                    .has_value());
    auto clicked = session.click(*element);
    ASSERT_TRUE(clicked.has_value()) << css << ": " << clicked.error().message;
    // A refused button (the folder cannot take the install) only shakes: the road would wait out the next screen.
    auto refused = session.attribute(*element, "aria-disabled");
    ASSERT_TRUE(refused.has_value()) << css << ": " << refused.error().message;
    // A button without the attribute reads as "" and counts as having taken the click.
    if (refused->value_or("") == "true")
        FAIL() << css << " refused the click: " << page_text(session, "[data-f='folder-problem']") << "\n" << setup_log();
}

void setup::testing::SetupRoad::close(desktop::testing::Session& session)
{
    using namespace std::chrono_literals;
    (void)session.end();
    // The result of ending the session is dropped because the program's exit is what decides here.
    ASSERT_TRUE(wait_for_launcher_exit(60s)) << "the program ends with its session";
}

void setup::testing::SetupRoad::sign_in(desktop::testing::Session& session)
{
    // Each form exists on its own page, so the path is awaited before each click: /login, then
    // /setup/cs2, then /dashboard.
    ASSERT_TRUE(wait_for_path(session, "/login").has_value()) << diagnostics();
    click(session, "form[action$='/login/steam'] button");
    ASSERT_TRUE(wait_for_path(session, "/setup/cs2").has_value()) << diagnostics();
    click(session, "form[action$='/setup/later'] button");
    ASSERT_TRUE(wait_for_path(session, "/dashboard").has_value()) << diagnostics();
}
