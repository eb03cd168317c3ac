/*
 * Turns a gzip-compressed tar held in memory into an installed editor folder, in two halves that
 * share no state except the sibling folder names places_of() derives. stage_editor() fills the
 * `.part` folder through unpack_checked(), and swap_in_editor() then works by renames alone, so it
 * needs a stage_editor() that succeeded before it. Details of a failure go to the log, while
 * callers get a SetupError. Because the work folder names depend only on the editor folder's path,
 * a later run can find and remove what an interrupted one left.
 */
#include "setup-core/archive.h"

#include "base/archive_reader.h"
#include "base/file.h"
#include "base/log_entry.h"
#include "base/json/parse.h"
#include "base/json/writer.h"
#include "base/saturating.h"
#include "base/utf8.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <thread>

namespace {

namespace fs = std::filesystem;
using setup::SetupError;

constexpr std::size_t copy_chunk = 65'536;
constexpr int rename_attempts = 5;
// The most read of the editor's "version.json": a version and some build facts, a few hundred bytes.
constexpr std::uintmax_t version_file_limit = 64 * 1024;

// The relative path of an entry, or the reason it is refused.
struct Refused {
    std::string_view what;
};

// Rebuilds the path from its parts instead of handing the stored text to fs::path. Empty and "."
// parts drop out, so "./bin//app" becomes "bin/app", and "./" becomes an empty path that the
// caller has to handle. A ".." is refused even where it would stay inside, as in "a/../b".
std::variant<fs::path, Refused> relative_path(std::string_view stored)
{
    fs::path relative;
    if (!stored.empty() && stored.front() == '/')
        return Refused{"a path outside the folder"};
    std::size_t start = 0;
    // `<=` lets the last part end the loop: for "bin/app" the second part ends at 7, `start`
    // becomes 8 and passes the size of 7.
    while (start <= stored.size()) {
        auto end = stored.find('/', start);
        if (end == std::string_view::npos)
            end = stored.size();
        auto part = stored.substr(start, end - start);
        start = end + 1;
        if (part.empty() || part == ".")
            continue;
        // On Windows a backslash separates folders and a colon can name a drive, so either could
        // lead out of the target within what looks like one part. They are refused on each
        // platform alike.
        if (part == ".." || part.find(':') != std::string_view::npos || part.find('\\') != std::string_view::npos)
            return Refused{"a path outside the folder"};
        relative /= std::string(part);
    }
    return relative;
}

// The entry's path comes from the archive, so it is quoted for the log. The caller learns only
// CorruptPayload, the same as from unreadable().
base::Result<void, SetupError> refuse(std::string_view path, std::string_view what)
{
    spdlog::warn("setup.archive: the editor archive holds what it must not path={} what={}", base::log_quoted(path),
                 what);
    return base::unexpected(SetupError(setup::CorruptPayload{}));
}

base::Result<void, SetupError> unreadable(const std::string& error)
{
    spdlog::warn("setup.archive: the editor archive cannot be read error={}", base::log_quoted(error));
    return base::unexpected(SetupError(setup::CorruptPayload{}));
}

base::Result<void, SetupError> write_failed(const std::error_code& error)
{
    spdlog::warn("setup.archive: could not write the editor error={}", error.message());
    return base::unexpected(setup::run::error_from_io(error));
}

// `dir` is the editor folder, even when the step that failed was on a work folder beside it.
base::Result<void, SetupError> not_in_place(const std::error_code& error, const fs::path& dir)
{
    spdlog::warn("setup.archive: could not put the editor in place error={} dir={}", error.message(), dir.string());
    return base::unexpected(setup::run::error_from_io(error));
}

// For clean-up on a path that already fails: the result is dropped so that the first error remains
// the one reported.
void remove_quietly(const fs::path& folder)
{
    (void)setup::archive::remove_if_present(folder);
}

} // namespace

base::Result<void, std::error_code> setup::archive::remove_if_present(const std::filesystem::path& folder)
{
    std::error_code ec;
    fs::remove_all(folder, ec);
    if (ec && ec != std::errc::no_such_file_or_directory)
        return base::unexpected(ec);
    return {};
}

// Only errors that another process holding the folder can cause are tried again; any other returns
// at once. With five attempts there are at most four waits, so the calling thread may block for
// about 800 ms.
base::Result<void, std::error_code> setup::archive::rename_when_free(const std::filesystem::path& from,
                                                                      const std::filesystem::path& to)
{
    for (int attempt = 1;; ++attempt) {
        std::error_code ec;
        fs::rename(from, to, ec);
        if (!ec)
            return {};
        bool busy = ec == std::errc::permission_denied || ec == std::errc::device_or_resource_busy;
        if (!busy || attempt >= rename_attempts)
            return base::unexpected(ec);
        spdlog::debug("setup.archive: the folder is busy error={} attempt={}", ec.message(), attempt);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
}

// Reads the archive twice: once to measure it, once to write it. On failure the files already
// written stay in `target`, and removing them is left to the caller, as stage_editor() does.
base::Result<void, setup::SetupError> setup::archive::unpack_checked(std::string_view archive,
                                                                     const std::filesystem::path& target,
                                                                     std::uint64_t cap, const UnpackProgress& progress)
{
    // Measured before a byte is written: a payload of some MB may unpack to GiBs of zeros, which would fill the disk
    // before the running total below refused them.
    auto measured = platform::editor_archive::measure(base::ByteView(archive.data(), archive.size()), cap);
    if (!measured)
        return unreadable(measured.error().to_string());
    if (measured->past_limit)
        return refuse(*measured->past_limit, "more than the cap");
    // A disk whose free space cannot be told is written all the same; a full one then fails the write.
    if (auto free = platform::editor_archive::free_bytes(target); free && measured->file_bytes > *free) {
        spdlog::warn("setup.archive: the disk has no room for the editor: {}",
                     platform::editor_archive::no_room_text(measured->file_bytes, *free));
        // Carries the shortfall, not the size needed: 300 bytes to write with 200 free gives 100.
        // The condition above keeps the subtraction from wrapping.
        return base::unexpected(SetupError(NoSpace{measured->file_bytes - *free}));
    }
    auto reader = base::archive::Reader::open_memory(base::ByteView(archive.data(), archive.size()),
                                                     base::archive::Format::tar_gz);
    if (!reader)
        return unreadable(reader.error().to_string());
    std::array<char, copy_chunk> buffer{};
    std::uint64_t total = 0;
    while (true) {
        auto next = reader->next();
        if (!next)
            return unreadable(next.error().to_string());
        // No further entry: this is the only successful way out of the loop.
        if (!*next)
            return {};
        const auto& member = **next;
        if (!member.name)
            return unreadable("an entry's path is not UTF-8");
        const std::string& stored = *member.name;
        auto path = relative_path(stored);
        if (auto* refused = std::get_if<Refused>(&path))
            return refuse(stored, refused->what);
        const fs::path& relative = std::get<fs::path>(path);
        bool folder = member.kind == base::archive::MemberKind::folder;
        // An archive may hold an entry for its own root, such as "./". As a folder it needs no
        // work because `target` exists; a file there would have no name to be written under.
        if (relative.empty()) {
            if (folder)
                continue;
            return refuse(stored, "a file without a name");
        }
        fs::path destination = target / relative;
        std::error_code ec;
        if (folder) {
            fs::create_directories(destination, ec);
            if (ec)
                return write_failed(ec);
            continue;
        }
        // Refusing links also means that an earlier entry cannot plant one for a later entry to be
        // written through.
        if (member.kind != base::archive::MemberKind::file)
            return refuse(stored, "a link or a special file");
        // An archive need not list a folder before the files in it, so the parents are made here
        // as well.
        fs::create_directories(destination.parent_path(), ec);
        if (ec)
            return write_failed(ec);
        // A path that occurs twice is truncated and written again; both copies count towards
        // `total`.
        std::ofstream out(destination, std::ios::binary | std::ios::trunc);
        // Streams carry no error code of their own, so errno is used. EIO stands in when it is 0,
        // since a zero code would read as success.
        if (!out)
            return write_failed(std::error_code(errno ? errno : EIO, std::generic_category()));
        while (true) {
            auto read = reader->read(buffer);
            if (!read)
                return unreadable(read.error().to_string());
            if (*read == 0)
                break;
            // Counted over the whole archive and checked before the write, so no more than `cap`
            // bytes reach the disk; exactly `cap` is accepted. Saturating keeps an overflow from
            // wrapping to a small total.
            total = base::saturating_add(total, *read);
            if (total > cap)
                return refuse(stored, "more than the cap");
            if (!out.write(buffer.data(), static_cast<std::streamsize>(*read)))
                return write_failed(std::error_code(errno ? errno : EIO, std::generic_category()));
        }
        // Closing flushes what the stream still buffers, so a full disk may show only here.
        // Checked before progress is reported for the file.
        out.close();
        if (!out)
            return write_failed(std::error_code(errno ? errno : EIO, std::generic_category()));
        if (progress)
            progress(total);
    }
}

namespace {

// `staging` holds the new editor until it is renamed into place, `old` the previous one during the
// swap.
struct Places {
    fs::path staging;
    fs::path old;
};

// Both folders share the editor folder's parent, so that the swap is a rename between siblings and
// not a copy: "apps/editor" gives "apps/editor.part" and "apps/editor.old". A path ending in a
// slash, such as "apps/editor/", has an empty filename and gives nothing, as does a name that is
// not UTF-8.
std::optional<Places> places_of(const fs::path& editor_folder)
{
    std::string name = editor_folder.filename().string();
    if (name.empty() || !base::is_valid_utf8(name))
        return std::nullopt;
    return Places{editor_folder.parent_path() / (name + ".part"), editor_folder.parent_path() / (name + ".old")};
}

} // namespace

base::Result<void, setup::SetupError> setup::archive::stage_editor(std::string_view archive, std::string_view version,
                                                                   const std::filesystem::path& editor_folder,
                                                                   std::string_view program,
                                                                   const UnpackProgress& progress)
{
    auto places = places_of(editor_folder);
    if (!places)
        return base::unexpected(SetupError(Io{}));
    const fs::path& staging = places->staging;

    // Files left in the staging folder would mix with the new editor, and a filled `old` folder
    // would block the rename in swap_in_editor().
    for (const auto& leftover : {staging, places->old}) {
        if (auto removed = remove_if_present(leftover); !removed)
            return not_in_place(removed.error(), editor_folder);
    }
    std::error_code ec;
    fs::create_directories(staging, ec);
    if (ec)
        return not_in_place(ec, editor_folder);
    if (auto unpacked = unpack_checked(archive, staging, unpack_cap, progress); !unpacked) {
        remove_quietly(staging);
        return unpacked;
    }
    fs::path staged_program = staging / std::string(program);
    // symlink_status() does not follow links, so only a regular file under this very name passes.
    // A missing program or a folder of that name counts as a corrupt archive.
    if (!fs::is_regular_file(fs::symlink_status(staged_program, ec))) {
        spdlog::warn("setup.archive: the editor archive holds no program program={}", program);
        remove_quietly(staging);
        return base::unexpected(SetupError(CorruptPayload{}));
    }
    // Archive modes are never applied, but the program must be able to run.
    fs::permissions(staged_program, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                        fs::perms::others_read | fs::perms::others_exec,
                    fs::perm_options::replace, ec);
    if (ec) {
        remove_quietly(staging);
        return not_in_place(ec, editor_folder);
    }
    // The caller's version is recorded after the unpacking, so it is what read_installed_version()
    // finds even if the archive brought a version.json of its own.
    base::json::Writer writer;
    writer.begin_object().key("version").string(version).end_object();
    auto text = std::move(writer).finish();
    if (!text) {
        remove_quietly(staging);
        return not_in_place(std::make_error_code(std::errc::illegal_byte_sequence), editor_folder);
    }
    if (auto written = base::write_file_atomic(staging / "version.json", *text, ".version.json.tmp"); !written) {
        remove_quietly(staging);
        return not_in_place(written.error().code, editor_folder);
    }
    return {};
}

// Each rename depends on the one before: the editor goes to `old`, then staging takes its name. If
// the first fails, the editor has not moved; if the second fails, `old` is renamed back. In both
// cases the staged editor is then removed, so another try has to start with stage_editor().
base::Result<void, setup::SetupError> setup::archive::swap_in_editor(const std::filesystem::path& editor_folder)
{
    auto places = places_of(editor_folder);
    if (!places)
        return base::unexpected(SetupError(Io{}));
    const auto& [staging, old] = *places;
    std::error_code ec;
    base::Result<void, std::error_code> swapped{};
    (void)fs::symlink_status(editor_folder, ec);
    // A first install has no editor folder, which the lookup reports as an error; there is nothing
    // to keep aside and one rename is enough.
    if (ec) {
        swapped = rename_when_free(staging, editor_folder);
    } else {
        swapped = rename_when_free(editor_folder, old);
        if (swapped) {
            swapped = rename_when_free(staging, editor_folder);
            if (!swapped) {
                // The result of putting the editor back goes only to the log; `swapped` keeps the
                // error that made it necessary.
                if (auto back = rename_when_free(old, editor_folder); !back)
                    spdlog::warn("setup.archive: could not put the old editor back back={} old={}",
                                 back.error().message(), old.string());
            }
        }
    }
    if (!swapped) {
        remove_quietly(staging);
        return not_in_place(swapped.error(), editor_folder);
    }
    // The new editor already stands, so a failure here is only a warning.
    // remove_editor_work_folders() or the next stage_editor() can remove the folder later.
    if (auto removed = remove_if_present(old); !removed)
        spdlog::warn("setup.archive: the old editor folder is left beside the new one error={}",
                     removed.error().message());
    return {};
}

void setup::archive::discard_staged_editor(const std::filesystem::path& editor_folder)
{
    if (auto places = places_of(editor_folder))
        remove_quietly(places->staging);
}

// Takes staging first and stops at the first failed removal, so `old` may then remain. A folder
// path that places_of() rejects counts as having no leftovers.
base::Result<bool, std::error_code> setup::archive::remove_editor_work_folders(const std::filesystem::path& editor_folder)
{
    auto places = places_of(editor_folder);
    if (!places)
        return false;
    bool found = false;
    for (const fs::path& left : {places->staging, places->old}) {
        std::error_code ec;
        if (!fs::exists(fs::symlink_status(left, ec)))
            continue;
        found = true;
        TRY(remove_if_present(left));
    }
    return found;
}

// The read-only counterpart of remove_editor_work_folders(), with the same lookup: a link under
// one of the names counts, even if its destination is gone.
bool setup::archive::editor_work_folders_left(const std::filesystem::path& editor_folder)
{
    auto places = places_of(editor_folder);
    if (!places)
        return false;
    return std::ranges::any_of(std::array{places->staging, places->old}, [](const fs::path& left) {
        std::error_code ec;
        return fs::exists(fs::symlink_status(left, ec));
    });
}

base::Result<void, setup::SetupError> setup::archive::install_editor(std::string_view archive, std::string_view version,
                                                                     const std::filesystem::path& editor_folder,
                                                                     std::string_view program,
                                                                     const UnpackProgress& progress)
{
    // TRY returns the error of a failed staging, so the swap runs only on a complete staged
    // editor.
    TRY(stage_editor(archive, version, editor_folder, program, progress));
    return swap_in_editor(editor_folder);
}

// An unreadable file, broken JSON, a root that is no object and a version that is no string all
// give nothing, so callers cannot tell them from a missing editor.
std::optional<std::string> setup::archive::read_installed_version(const std::filesystem::path& editor_folder)
{
    auto text = base::read_file(editor_folder / "version.json", version_file_limit);
    if (!text)
        return std::nullopt;
    auto document = base::json::parse(*text, {.max_depth = 64, .duplicates = base::json::DuplicateNames::allow});
    if (!document || !document->root().is_object())
        return std::nullopt;
    const auto* version = document->root().find("version");
    if (!version || !version->is_string())
        return std::nullopt;
    return std::string(version->string());
}
