/*
 * Brings an addons root up to the release the feed offers, under the downloads lock that
 * prepare_addons holds for the whole run. Control passes from prepare_locked, which reads the feed
 * and compares versions, to install_release, which downloads, verifies and unpacks into a staging
 * tree, and then to activate_release, which renames that tree into place. The plugin archive has
 * to come first, because its manifest picks the loader build and takes part in the gamedata
 * choice. The steps share one Context, whose unpack budget shrinks across both archives. A failure
 * travels up as a Refusal and becomes feed::Failed only in prepare_locked.
 */
#include "cs2-local-server/feed/install.h"

#include "cs2-local-server/lock.h"
#include "cs2-local-server/play/game_layer.h"

#include "cs2-server-link/fs.h"

#include "platform/unique_fd.h"

#include "base/archive_reader.h"
#include "base/ascii.h"
#include "base/file.h"
#include "base/hex.h"
#include "base/input_file.h"
#include "base/overloaded.h"
#include "base/json/parse.h"
#include "base/json/readers.h"
#include "base/random.h"
#include "base/sha256.h"
#include "base/utf8.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <memory>

namespace fs = std::filesystem;
namespace feed = local_server::feed;
using feed::AddonsError;

namespace {

// Byte limits of 1 MiB for the feed, 128 MiB for an archive and 4 MiB for gamedata. They bound
// what is downloaded; what an archive unpacks to is bounded apart from this, by Context::limits
// and Context::budget.
constexpr std::uint64_t feed_limit = 1048576;
constexpr std::uint64_t archive_limit = 134217728;
constexpr std::uint64_t gamedata_limit = 4194304;
// Buffer size of the read and copy loops, so a large file is never held in memory whole while it
// is hashed or unpacked.
constexpr std::size_t chunk = 65536;

using feed::BadRelease;

// A run's failure, with the check that refused a bad release.
struct Refusal {
    AddonsError error;
    // Set only by refuse(), so it is present exactly when error is AddonsError::signature.
    std::optional<BadRelease> bad;
    feed::Failed failed() const { return feed::Failed{error, bad}; }
};
using Run = base::Result<void, Refusal>;
// Step carries a value and Run carries none. Both fail with the same Refusal, which lets TRY hand
// a failure up through functions of either kind.
template <typename T> using Step = base::Result<T, Refusal>;

// For failures of the connection, the disk or the feed's offer, which are not held against the
// content of a release; those go through refuse().
base::Unexpected<Refusal> fail(AddonsError error)
{
    return base::unexpected(Refusal{error, std::nullopt});
}

// A bad release: the player is told it failed verification, the log says which check refused it.
base::Unexpected<Refusal> refuse(BadRelease bad)
{
    return base::unexpected(Refusal{AddonsError::signature, bad});
}

// Every I/O error other than a full disk counts as write_denied, so the player sees one of two
// messages.
AddonsError kind_of(const base::IoError& error)
{
    return server_link::fs::is_storage_full(error) ? AddonsError::disk_full : AddonsError::write_denied;
}

// The errno counterpart of kind_of. A used-up quota (EDQUOT) counts as a full disk, since freeing
// space cures both.
AddonsError kind_of_errno(int code)
{
    return code == ENOSPC || code == EDQUOT ? AddonsError::disk_full : AddonsError::write_denied;
}

// The kind of the path itself: a symbolic link is reported as a link and not as what it points to.
// If the status cannot be read for a reason other than absence, the result is not not_found, so
// callers treat the name as taken.
fs::file_type own_kind(const fs::path& path)
{
    std::error_code error;
    return fs::symlink_status(path, error).type();
}

// Keeps empty parts: "a//b" gives "a", "" and "b", and an empty text gives one empty part, so the
// result always has a back(). The parts are views into the given text and must not outlive it.
std::vector<std::string_view> split(std::string_view text, char mark)
{
    std::vector<std::string_view> parts;
    while (true) {
        auto at = text.find(mark);
        parts.push_back(text.substr(0, at));
        if (at == std::string_view::npos)
            return parts;
        text.remove_prefix(at + 1);
    }
}

// Cuts the value's source text out of the document by its offsets, so json must be the very text
// that value was parsed from.
base::Result<std::string, feed::RecordError> raw_text(std::string_view json, const base::json::RawValue& value)
{
    return std::string(json.substr(value.offset(), value.end_offset() - value.offset()));
}

// An absent member gives an empty map, while a member of another type is an error. The values stay
// unparsed JSON text, which the caller parses once it knows which key it needs.
base::Result<std::map<std::string, std::string>, feed::RecordError> read_map(std::string_view json,
    const base::json::RawValue& root, std::string_view name)
{
    std::map<std::string, std::string> map;
    const auto* value = root.find(name);
    if (!value)
        return map;
    if (!value->is_object())
        return base::unexpected(feed::RecordError{std::string(name) + " is not an object"});
    // emplace keeps the value already stored if a name comes a second time.
    for (const auto& member : value->members())
        map.emplace(std::string(member.name()), TRY(raw_text(json, member.value)));
    return map;
}

// Callers look up members in the root straight away, so a valid document whose root is an array, a
// text or a number is refused here. The what argument only names the document in the error
// message.
base::Result<base::json::RawDocument, feed::RecordError> parse_object(std::string_view json, std::string_view what)
{
    auto document = base::json::parse(json);
    if (!document)
        return base::unexpected(feed::RecordError{std::string(what) + " is not JSON: " + document.error().to_string()});
    if (!document->root().is_object())
        return base::unexpected(feed::RecordError{std::string(what) + " is not an object"});
    return document.release_value();
}

// Checks presence and type only. An empty text passes and is left for the later checks to judge.
base::Result<std::string, feed::RecordError> text_member(const base::json::RawValue& object, std::string_view name)
{
    const auto* value = object.find(name);
    if (!value || !value->is_string())
        return base::unexpected(feed::RecordError{"missing text member " + std::string(name)});
    return std::string(value->string());
}

// Reads the three texts without judging them: the path is checked in fetch_verified, the digest
// and the signature in fetch_verified_file.
base::Result<feed::Entry, feed::RecordError> entry_of(const base::json::RawValue& object)
{
    feed::Entry entry;
    entry.path = TRY(text_member(object, "path"));
    entry.sha256 = TRY(text_member(object, "sha256"));
    entry.signature = TRY(text_member(object, "signature"));
    return entry;
}

// The run's shared state.
struct Context {
    // The fetcher, the key and the progress callback are held by reference, so they must live as
    // long as the run does.
    feed::AddonsFetcher& fetcher;
    const base::minisign::PublicKey& key;
    local_server::Layer layer;
    std::string channel;
    fs::path root;
    const feed::AddonsProgress& progress;
    feed::UnpackLimits limits;
    // Set once stage 0 has been reported. A run may download three files, but reports stage 0 only
    // before the first.
    bool stage0 = false;
    // Initialised from limits, so it must stay declared after it. copy_to_new_file lowers it by
    // each file's size, for the plugin archive and the loader archive alike.
    std::uint64_t budget = limits.total; // what all files still unpacked may take

    // Lies under the same root as the addons folder, which is what lets activate_release move the
    // finished tree with a rename instead of a copy.
    fs::path scratch() const { return root / "downloads"; }
    void report(std::uint8_t stage) const
    {
        // An empty std::function throws when called, so a caller that wants no progress may pass
        // an empty one.
        if (progress)
            progress(stage);
    }
};

// Gives 16 digits from 8 random bytes, used to keep the names of downloads and staging trees
// apart.
std::string random_hex()
{
    auto bytes = base::random_bytes(8);
    if (!bytes)
        return "0000000000000000";
    return base::hex_encode(*bytes);
}

// Allows only plain ASCII names made of non-empty parts. "a/b.zip" passes; "/a", "a//b" and "a/"
// fail on an empty part, and "a/../b" fails on "..". The last part goes into a local file name, so
// this must run before that name is built.
bool valid_entry_path(std::string_view path)
{
    if (path.empty()
        || path.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+-./_")
            != std::string_view::npos)
        return false;
    for (auto part : split(path, '/')) {
        if (part.empty() || part == "." || part == "..")
            return false;
    }
    return true;
}

// A download that passed its checks. Later steps read it through the open descriptor and do not
// open the path again. The name is the last part of the feed path, without the random prefix of
// the temporary file.
struct Verified {
    platform::UniqueFd file;
    std::uint64_t size = 0;
    std::string name;
};

// Downloads to temp, then computes the digest and feeds the signature verifier in one pass over
// the file. On success the descriptor stands at offset 0 again, ready for the next reader. A
// failure leaves the file in place, and fetch_verified removes it.
Step<Verified> fetch_verified_file(Context& run, const feed::Entry& entry, std::uint64_t limit, const fs::path& temp,
    const std::string& name, std::string_view version)
{
    auto fetched = run.fetcher.download(entry.path, temp, limit);
    // Lost connections, slowness and local I/O errors are reported as such. A file the feed names
    // but does not deliver counts against the release and becomes a refusal.
    if (!fetched)
        return std::visit(base::Overloaded{
                              [](const feed::TransportFailure&) { return fail(AddonsError::offline); },
                              [](const feed::TooSlow&) { return fail(AddonsError::too_slow); },
                              [](const feed::FetchIo& io) { return fail(kind_of(io.error)); },
                              [](const feed::NotFound&) { return refuse(BadRelease::download); },
                              [](const feed::FetchMessage& m) {
                                  // The over-limit case is told apart by its message text alone,
                                  // so a fetcher has to use exactly over_limit_message for it.
                                  return refuse(m.message == feed::over_limit_message ? BadRelease::too_large
                                                                                      : BadRelease::download);
                              },
                          },
            fetched.error());
    run.report(1);
    // The download's own file: a pipe or a device put at its name is refused without waiting on it, and a link
    // there (to any file) is refused as the file it replaced.
    auto opened = base::open_input_file(temp);
    // The download has just succeeded, so a file that is gone by now was removed locally and is
    // reported as file_missing, not as a bad release.
    if (!opened)
        return opened.error().code == std::errc::no_such_file_or_directory ? fail(AddonsError::file_missing)
                                                                            : refuse(BadRelease::download);
    struct stat info {};
    // lstat looks at the name without following a link. Matching device and inode numbers show
    // that the name still belongs to the regular file that was opened.
    if (::lstat(temp.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_dev != opened->stamp().device
        || info.st_ino != opened->stamp().inode)
        return refuse(BadRelease::download);
    platform::UniqueFd file(opened->release());
    // Parsed before the file is read, so a malformed signature is refused without hashing the
    // whole download.
    auto signature = base::minisign::parse_signature(entry.signature);
    if (!signature)
        return refuse(BadRelease::signature);
    base::minisign::Verifier verifier(run.key, *signature);
    base::Sha256 digest;
    std::vector<unsigned char> buffer(chunk);
    std::uint64_t total = 0;
    while (true) {
        auto got = ::read(file.get(), buffer.data(), buffer.size());
        if (got < 0) {
            // A read interrupted by a signal has failed without losing data, so it is simply
            // repeated.
            if (errno == EINTR)
                continue;
            return refuse(BadRelease::download);
        }
        if (got == 0)
            break;
        total += static_cast<std::uint64_t>(got);
        // Counts the bytes really read, so the limit holds whatever the fetcher did with the one
        // it was given.
        if (total > limit)
            return refuse(BadRelease::too_large);
        base::ByteView piece(buffer.data(), static_cast<std::size_t>(got));
        digest.update(piece);
        verifier.update(piece);
    }
    // The size must equal the number of bytes hashed, so a file that grew or shrank during the
    // pass is refused. The seek rewinds the descriptor for whoever reads it next.
    if (::fstat(file.get(), &info) != 0 || static_cast<std::uint64_t>(info.st_size) != total
        || ::lseek(file.get(), 0, SEEK_SET) != 0)
        return refuse(BadRelease::download);
    auto sum = base::hex_encode(digest.finish());
    bool verified = verifier.finish();
    // The exact comment the signature must carry, such as "file:a.zip version:V channel:C". It
    // ties the file to its name, version and channel, so a correctly signed file of another
    // version or channel is still refused. Spaces and order matter.
    auto expected_comment = "file:" + name + " version:" + std::string(version) + " channel:" + run.channel;
    // The feed may write the digest in either case, so it is lowered before the comparison. The
    // digest, the signature and the comment must all agree.
    if (sum != base::ascii_lower(entry.sha256) || !verified || signature->trusted_comment != expected_comment)
        return refuse(BadRelease::signature);
    return Verified{std::move(file), total, name};
}

// The version argument is the text the trusted comment has to name: the release version for the
// plugin and the gamedata, the loader's build id for the loader archive.
Step<Verified> fetch_verified(Context& run, const feed::Entry& entry, std::uint64_t limit, std::string_view version)
{
    if (!valid_entry_path(entry.path))
        return refuse(BadRelease::unsafe_path);
    auto name = std::string(split(entry.path, '/').back());
    if (!run.stage0) {
        run.report(0);
        run.stage0 = true;
    }
    auto temp = run.scratch() / (random_hex() + "-" + name);
    // A refused file is deleted at once. An accepted one stays in the scratch folder until
    // prepare_locked empties it at the end of the run.
    auto verified = fetch_verified_file(run, entry, limit, temp, name, version);
    if (!verified)
        server_link::fs::remove_quietly(temp);
    return verified;
}

// Leaves a real directory at path. Anything else found there, including a link to a directory, is
// removed first, since own_kind does not follow links.
Run ensure_directory(const fs::path& path)
{
    auto kind = own_kind(path);
    if (kind == fs::file_type::directory)
        return {};
    if (kind != fs::file_type::not_found) {
        if (auto removed = local_server::play::remove_tree(path); !removed)
            return fail(kind_of(removed.error()));
    }
    std::error_code error;
    fs::create_directories(path, error);
    if (error)
        return fail(kind_of_errno(error.value()));
    return {};
}

// Removes the children and keeps the directory itself. This is best effort: a failed removal is
// ignored, and a path that cannot be listed is left as it is.
void empty_directory(const fs::path& path)
{
    std::error_code error;
    for (auto it = fs::directory_iterator(path, error); !error && it != fs::directory_iterator(); it.increment(error))
        (void)local_server::play::remove_tree(it->path());
}

// An archive need not list its folders before the files in them, so a file's parents are made on
// demand.
Run make_parents(const fs::path& target)
{
    std::error_code error;
    fs::create_directories(target.parent_path(), error);
    if (error)
        return fail(kind_of_errno(error.value()));
    return {};
}

// O_EXCL makes the open fail with EEXIST if anything, even a dangling link, has the name, so no
// existing file is overwritten. On failure the descriptor is negative and errno holds the cause,
// which the caller must read before any other call.
platform::UniqueFd create_new(const fs::path& target)
{
    return platform::UniqueFd(::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
}

// write may take fewer bytes than offered: if 40000 of 65536 are written, the loop goes on with
// the remaining 25536.
Run write_all(int fd, const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        auto put = ::write(fd, bytes, size);
        if (put < 0) {
            if (errno == EINTR)
                continue;
            return fail(kind_of_errno(errno));
        }
        bytes += put;
        size -= static_cast<std::size_t>(put);
    }
    return {};
}

// Copies the archive's current member into a new file, within the per-file limit and the run's budget; a member
// past either is written no further.
Run copy_to_new_file(base::archive::Reader& reader, const fs::path& target, std::uint64_t file_limit, std::uint64_t& budget)
{
    TRY(make_parents(target));
    auto file = create_new(target);
    // An existing name means the archive gave a member twice or over another file, which is the
    // release's fault. Any other cause is a local write failure.
    if (file.get() < 0)
        return errno == EEXIST ? refuse(BadRelease::unexpected_member) : fail(kind_of_errno(errno));
    std::vector<char> buffer(chunk);
    std::uint64_t copied = 0;
    // The smaller bound wins: with 100 bytes allowed per file and 30 left in the budget, the
    // member may take 30.
    auto allowed = std::min(file_limit, budget);
    while (true) {
        auto read = reader.read(buffer);
        if (!read)
            return refuse(BadRelease::not_an_archive);
        auto got = *read;
        if (got == 0)
            break;
        copied += static_cast<std::uint64_t>(got);
        // Tested before the piece is written, so no byte past the limit reaches the disk.
        if (copied > allowed)
            return refuse(BadRelease::too_large);
        TRY(write_all(file.get(), buffer.data(), static_cast<std::size_t>(got)));
    }
    // Flushes the file before the tree can become the current release, so a write error that shows
    // up late still fails the run here.
    if (::fsync(file.get()) != 0)
        return fail(kind_of_errno(errno));
    // Charged only when the member is complete. A failed copy ends the run, so its partial size
    // need not be counted.
    budget -= copied;
    return {};
}

// Unlike copy_to_new_file, this makes no parent folders and applies no limit: the folder must
// exist and the target must not.
Run write_new_file(const fs::path& target, std::string_view bytes)
{
    auto file = create_new(target);
    if (file.get() < 0)
        return fail(kind_of_errno(errno));
    TRY(write_all(file.get(), bytes.data(), bytes.size()));
    if (::fsync(file.get()) != 0)
        return fail(kind_of_errno(errno));
    return {};
}

// Compares component by component, so "a//b" equals "a/b". Letter case matters, and paths of
// different length are unequal.
bool same_path(const fs::path& a, const fs::path& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

// Writes one loader member below the tree. The name is joined to the tree without further checks,
// so the caller must have passed it through archive_member_path first.
Run write_archive_entry(Context& run, base::archive::Reader& reader, const fs::path& tree, const std::string& name, bool folder,
    const std::vector<fs::path>& protected_paths)
{
    std::string_view relative = name;
    // With its trailing slash the path would end in an empty component, and same_path would not
    // match it against a guarded path.
    if (folder && relative.ends_with('/'))
        relative.remove_suffix(1);
    fs::path path(relative);
    // The plugin's files are already in the tree, and a loader member may not take one of their
    // paths, as a file or as a folder.
    for (const auto& guarded : protected_paths) {
        if (same_path(path, guarded))
            return refuse(BadRelease::unexpected_member);
    }
    auto target = tree / path;
    auto kind = own_kind(target);
    if (kind != fs::file_type::not_found) {
        // A folder may be listed after a file inside it has already created it, or be listed
        // twice, so an existing directory is accepted. Every other clash is refused.
        if (folder && kind == fs::file_type::directory)
            return {};
        return refuse(BadRelease::unexpected_member);
    }
    if (folder) {
        std::error_code error;
        fs::create_directories(target, error);
        if (error)
            return fail(kind_of_errno(error.value()));
        return {};
    }
    return copy_to_new_file(reader, target, run.limits.file, run.budget);
}

// Opens the verified file as an archive of the given kind, from its start.
Step<base::archive::Reader> open_archive(const Verified& file, bool tar_gz)
{
    // The descriptor keeps its position between uses, so it is rewound here whatever was read from
    // it before.
    if (::lseek(file.file.get(), 0, SEEK_SET) != 0)
        return refuse(BadRelease::download);
    auto reader = base::archive::Reader::open_fd(
        file.file.get(), tar_gz ? base::archive::Format::tar_gz : base::archive::Format::zip);
    if (!reader)
        return refuse(BadRelease::not_an_archive);
    return std::move(*reader);
}

// Walks the members of a loader archive into the tree.
Run unpack(Context& run, const Verified& file, bool tar_gz, const fs::path& tree,
    const std::vector<fs::path>& protected_paths)
{
    auto reader = TRY(open_archive(file, tar_gz));
    while (true) {
        // next() has three outcomes: an error for a damaged archive, an empty value at the end, or
        // a member.
        auto member = reader.next();
        if (!member)
            return refuse(BadRelease::not_an_archive);
        if (!*member)
            return {};
        auto kind = (*member)->kind;
        // Tested before the name, so that a link is logged as a link even if its name would be
        // refused too.
        if (kind == base::archive::MemberKind::link)
            return refuse(BadRelease::link);
        if (kind != base::archive::MemberKind::file && kind != base::archive::MemberKind::folder)
            return refuse(BadRelease::unexpected_member);
        if (!(*member)->name)
            return refuse(BadRelease::unsafe_path);
        const std::string& name = *(*member)->name;
        // A ZIP marks a folder by the trailing separator of its name as well.
        bool folder = kind == base::archive::MemberKind::folder
            || (!tar_gz && (name.ends_with('/') || name.ends_with('\\')));
        // Must come before write_archive_entry, which relies on the name staying below "addons/"
        // and out of the plugin's own folder.
        if (!feed::archive_member_path(name, folder))
            return refuse(BadRelease::unsafe_path);
        TRY(write_archive_entry(run, reader, tree, name, folder, protected_paths));
    }
}

// The plugin archive: exactly the platform's four plugin files, once each.
Run unpack_plugin(Context& run, const Verified& file, const fs::path& tree, const std::vector<fs::path>& plugin_files)
{
    // The plugin archive is always read as a ZIP; only the loader archive may also be a tar.gz.
    auto reader = TRY(open_archive(file, false));
    std::vector<std::string> seen;
    while (true) {
        auto member = reader.next();
        if (!member)
            return refuse(BadRelease::not_an_archive);
        if (!*member)
            break;
        if ((*member)->kind == base::archive::MemberKind::link)
            return refuse(BadRelease::link);
        // Once all the expected files have been seen, any further member is refused without
        // looking at its name.
        if (seen.size() == plugin_files.size() || !(*member)->name)
            return refuse(BadRelease::unexpected_member);
        const std::string& name = *(*member)->name;
        // Only an exact, case-sensitive match with an expected path passes, so the general name
        // rules of archive_member_path are not needed here. Folder entries are refused as well.
        bool known = std::any_of(plugin_files.begin(), plugin_files.end(),
            [&](const fs::path& file) { return file.generic_string() == name; });
        if (!known || std::find(seen.begin(), seen.end(), name) != seen.end() || name.ends_with('/')
            || name.ends_with('\\') || (*member)->kind != base::archive::MemberKind::file)
            return refuse(BadRelease::unexpected_member);
        seen.push_back(name);
        TRY(copy_to_new_file(reader, tree / name, run.limits.file, run.budget));
    }
    // Each accepted name is expected and unique, so an equal count proves that none is missing.
    if (seen.size() != plugin_files.size())
        return refuse(BadRelease::unexpected_member);
    return {};
}

// Reads from the descriptor's current position, which fetch_verified_file has set back to the
// start. The cap is tested after each piece, so the text can pass it by at most one chunk before
// the refusal.
Step<std::string> read_capped(const Verified& file, std::uint64_t cap)
{
    std::string bytes;
    std::vector<char> buffer(chunk);
    while (true) {
        auto got = ::read(file.file.get(), buffer.data(), buffer.size());
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return refuse(BadRelease::download);
        }
        if (got == 0)
            return bytes;
        bytes.append(buffer.data(), static_cast<std::size_t>(got));
        if (bytes.size() > cap)
            return refuse(BadRelease::too_large);
    }
}

// Puts the finished tree in place. The order matters: the folder is renamed first, then the
// release files name it, and only then are other releases removed, so a failure on the way does
// not take away the folders of earlier releases.
Step<feed::AddonsOutcome> activate_release(Context& run, const fs::path& tree, const feed::AddonsRelease& target)
{
    auto addons = run.root / "addons";
    TRY(ensure_directory(addons));
    auto folder = addons / target.to_string();
    // rename cannot replace a directory that has content, so a leftover folder of the same release
    // has to go first. If the removal fails, the rename below reports it.
    if (own_kind(folder) != fs::file_type::not_found)
        (void)local_server::play::remove_tree(folder);
    std::error_code error;
    fs::rename(tree, folder, error);
    if (error)
        return fail(kind_of_errno(error.value()));
    if (auto written = feed::write_release_file(addons / "installed", target); !written)
        return fail(kind_of(written.error()));
    // Written after "installed" and after the rename, so "current" does not name the new release
    // before its folder exists.
    if (auto written = feed::write_release_file(addons / "current", target); !written)
        return fail(kind_of(written.error()));
    // Collected first and removed afterwards, so that the folder does not change while it is being
    // listed.
    std::vector<fs::path> others;
    for (auto it = fs::directory_iterator(addons, error); !error && it != fs::directory_iterator(); it.increment(error)) {
        auto kind = own_kind(it->path());
        // Only directories and links are taken, which spares plain files such as "installed" and
        // "current".
        if (it->path().filename() != folder.filename()
            && (kind == fs::file_type::directory || kind == fs::file_type::symlink))
            others.push_back(it->path());
    }
    // A listing that broke off removes nothing. Old folders that remain do not fail the run,
    // because the new release is already in place.
    if (!error) {
        for (const auto& other : others)
            (void)local_server::play::remove_tree(other);
    }
    // Reads the result back from disk with the check prepare_locked uses to recognise a whole
    // release, so Installed is reported only for a release that check accepts.
    auto whole = feed::whole_current_release(run.layer, run.root);
    if (!whole || *whole != target)
        return fail(AddonsError::file_missing);
    return feed::AddonsOutcome(feed::Installed{target});
}

// Builds the release in a staging tree and activates it. It may also end as UpToDate, because the
// gamedata revision bundled with the plugin is known only once its manifest has been read.
Step<feed::AddonsOutcome> install_release(Context& run, const feed::Feed& published, const feed::Version& version,
    const feed::Entry& plugin, const std::optional<feed::GamedataEntry>& gamedata,
    const std::optional<feed::AddonsRelease>& in_place, const std::optional<feed::AddonsRelease>& recorded)
{
    auto archive = TRY(fetch_verified(run, plugin, archive_limit, published.version));
    auto tree = run.scratch() / ("tree-" + random_hex());
    {
        std::error_code error;
        fs::create_directories(tree, error);
        if (error)
            return fail(kind_of_errno(error.value()));
    }
    auto files = feed::addon_files(run.layer);
    // Relies on addon_files listing the four plugin files first; the rest of the list is checked
    // after the loader is unpacked.
    std::vector<fs::path> plugin_files(files.begin(), files.begin() + 4);
    TRY(unpack_plugin(run, archive, tree, plugin_files));
    auto manifest_text = base::read_file(tree / "addons/tolvo/manifest.json", feed::manifest_limit);
    if (!manifest_text)
        return refuse(BadRelease::manifest);
    auto manifest = feed::parse_manifest(*manifest_text);
    // The manifest must agree with the feed's version, this platform and this channel, so an
    // archive offered under the wrong key is refused.
    if (!manifest || manifest->version != published.version || manifest->platform != feed::platform_name(run.layer)
        || manifest->channel != run.channel)
        return refuse(BadRelease::manifest);
    // The build id is the text before the first space: "12 abc" gives "12". Without a space, find
    // returns npos and the whole text is taken.
    auto build_id = manifest->metamod.substr(0, manifest->metamod.find(' '));
    if (build_id.empty())
        return refuse(BadRelease::manifest);
    // Published gamedata is used only if strictly newer. With revision 5 in the manifest, a
    // published 5 keeps the bundled file and a published 6 replaces it.
    bool use_gamedata = gamedata && gamedata->revision > manifest->gamedata_revision;
    feed::AddonsRelease target{version, use_gamedata ? gamedata->revision : manifest->gamedata_revision};
    // prepare_locked could compare only the version. With the gamedata revision known, the full
    // release is compared, so a run does not step back behind what was recorded.
    if (recorded && target < *recorded) {
        if (in_place)
            return feed::AddonsOutcome(feed::UpToDate{*in_place});
        return fail(AddonsError::no_release);
    }
    // The release in place is already this one. The downloaded archive and the tree are dropped
    // when the caller empties the scratch folder.
    if (in_place && *in_place == target)
        return feed::AddonsOutcome(feed::UpToDate{target});
    if (use_gamedata) {
        auto file = TRY(fetch_verified(run, gamedata->file, gamedata_limit, published.version));
        auto bytes = TRY(read_capped(file, gamedata_limit + 1));
        auto document = base::json::parse(bytes);
        if (!document || !document->root().is_object())
            return refuse(BadRelease::gamedata);
        const auto* revision = document->root().find("revision");
        // A missing member is turned into an error of the same result type, so one test below
        // covers both a missing and an unreadable revision.
        auto number = revision ? base::json::read_int<std::uint32_t>(*revision)
                               : base::Result<std::uint32_t, base::json::RawError>(
                                   base::unexpected(base::json::RawError::custom("missing")));
        // The revision inside the file must be the one its feed entry promised, because that
        // number becomes part of the installed release's identity.
        if (!number || *number != gamedata->revision)
            return refuse(BadRelease::gamedata);
        auto path = tree / "addons/tolvo/gamedata.json";
        // write_new_file refuses an existing name, so a gamedata file unpacked from the plugin
        // archive has to be removed first.
        if (auto removed = local_server::play::remove_tree(path); !removed)
            return fail(kind_of(removed.error()));
        TRY(write_new_file(path, bytes));
    }
    // The feed maps build id to platform to entry, with the inner level still JSON text. A gap at
    // any level means no usable loader is offered, which is reported as no_release and not as a
    // failed verification.
    auto builds = published.metamod.find(build_id);
    if (builds == published.metamod.end())
        return fail(AddonsError::no_release);
    auto platforms = base::json::parse(builds->second);
    if (!platforms || !platforms->root().is_object())
        return fail(AddonsError::no_release);
    const auto* loader_value = platforms->root().find(feed::platform_name(run.layer));
    if (!loader_value || !loader_value->is_object())
        return fail(AddonsError::no_release);
    auto loader = entry_of(*loader_value);
    if (!loader)
        return fail(AddonsError::no_release);
    // The loader's trusted comment names its build id, not the plugin's version.
    auto loader_file = TRY(fetch_verified(run, *loader, archive_limit, build_id));
    // The archive format is chosen by the file's name, in any letter case: "A.TAR.GZ" is read as
    // tar.gz and "a.zip" as ZIP, while "a.tgz" is refused.
    auto name = base::ascii_lower(loader_file.name);
    bool tar_gz = name.size() > 6 && name.ends_with(".tar.gz");
    if (!tar_gz && !(name.size() >= 4 && name.ends_with(".zip")))
        return refuse(BadRelease::not_an_archive);
    // Unpacked into the same tree as the plugin and charged to the same budget.
    TRY(unpack(run, loader_file, tar_gz, tree, plugin_files));
    // Every add-on file, the plugin's included, must be a non-empty regular file before the tree is put in place:
    // an empty plugin binary found only by the check after activation would leave a release that is not whole as
    // the current one.
    for (const auto& file : files) {
        std::error_code error;
        // file_size reports a failure through error and returns a non-zero value then, so error
        // has to be tested after the call.
        if (own_kind(tree / file) != fs::file_type::regular || fs::file_size(tree / file, error) == 0 || error)
            return refuse(BadRelease::incomplete);
    }
    run.report(2);
    return activate_release(run, tree, target);
}

// Needs the downloads lock, since it empties the scratch folder and may replace the current
// release. Each check that can settle the outcome without a large download comes before
// install_release.
feed::AddonsOutcome prepare_locked(Context& run)
{
    if (auto raised = feed::record_installed(run.layer, run.root); !raised)
        return feed::Failed{kind_of(raised.error())};
    auto body = run.fetcher.fetch("latest.json", feed_limit);
    // Unlike in fetch_verified_file, a feed that is absent or cannot be read as text counts as
    // no_release: no release has been named yet that could be refused.
    if (!body)
        return std::visit(base::Overloaded{
                              [](const feed::TransportFailure&) { return feed::Failed{AddonsError::offline}; },
                              [](const feed::TooSlow&) { return feed::Failed{AddonsError::too_slow}; },
                              [](const feed::FetchIo& io) { return feed::Failed{kind_of(io.error)}; },
                              [](const auto&) { return feed::Failed{AddonsError::no_release}; },
                          },
            body.error());
    if (body->size() > feed_limit)
        return feed::Failed{AddonsError::no_release};
    auto published = feed::parse_feed(*body);
    if (!published)
        return feed::Failed{AddonsError::no_release};
    auto version = feed::parse_version(published->version);
    // The version must print back exactly as written, because its text is later compared with the
    // manifest, used as the gamedata key and expected in the trusted comments.
    if (!version || version->to_string() != published->version)
        return feed::Failed{AddonsError::no_release};
    auto plugin_text = published->archives.find(std::string(feed::platform_name(run.layer)));
    if (plugin_text == published->archives.end())
        return feed::Failed{AddonsError::no_release};
    auto plugin = feed::parse_entry(plugin_text->second);
    if (!plugin)
        return feed::Failed{AddonsError::no_release};
    // A version without published gamedata is normal and uses the file bundled with the plugin. An
    // entry that exists but is malformed fails the run.
    std::optional<feed::GamedataEntry> gamedata;
    if (auto found = published->gamedata.find(published->version); found != published->gamedata.end()) {
        auto entry = feed::parse_gamedata_entry(found->second);
        if (!entry)
            return feed::Failed{AddonsError::no_release};
        gamedata = entry.release_value();
    }
    auto in_place = feed::whole_current_release(run.layer, run.root);
    if (in_place) {
        if (*version < in_place->version)
            return feed::UpToDate{*in_place};
        // With the same version in place, only newer gamedata is a reason to go on: with revision
        // 7 in place, a published 7 stops here and a published 8 continues.
        if (*version == in_place->version && (!gamedata || in_place->gamedata_revision >= gamedata->revision))
            return feed::UpToDate{*in_place};
    }
    // Covers the case where the release in place is damaged or gone: the recorded version still
    // keeps an older feed from being installed. Such a run fails unless a whole release is there
    // to keep.
    auto recorded = feed::recorded_release(run.root);
    if (recorded && *version < recorded->version) {
        if (in_place)
            return feed::UpToDate{*in_place};
        return feed::Failed{AddonsError::no_release};
    }
    if (auto made = ensure_directory(run.scratch()); !made)
        return made.error().failed();
    // Clears what an interrupted run left behind. The second call, after the install, runs on
    // success and failure alike; by then an activated tree has already been moved out.
    empty_directory(run.scratch());
    auto outcome = install_release(run, *published, *version, *plugin, gamedata, in_place, recorded);
    empty_directory(run.scratch());
    if (!outcome)
        return outcome.error().failed();
    return outcome.release_value();
}

} // namespace

// Only the version is required; an absent map is read as empty. Whether the version is well formed
// is left to prepare_locked.
base::Result<feed::Feed, feed::RecordError> feed::parse_feed(std::string_view json)
{
    auto document = TRY(parse_object(json, "the feed"));
    const auto& root = document.root();
    Feed published;
    published.version = TRY(text_member(root, "version"));
    published.archives = TRY(read_map(json, root, "archives"));
    published.gamedata = TRY(read_map(json, root, "gamedata"));
    published.metamod = TRY(read_map(json, root, "metamod"));
    return published;
}

base::Result<feed::Entry, feed::RecordError> feed::parse_entry(std::string_view json)
{
    auto document = TRY(parse_object(json, "the entry"));
    return entry_of(document.root());
}

// The revision sits beside the file's own members in one object, so the same root is read for
// both.
base::Result<feed::GamedataEntry, feed::RecordError> feed::parse_gamedata_entry(std::string_view json)
{
    auto document = TRY(parse_object(json, "the gamedata entry"));
    const auto* revision = document.root().find("revision");
    if (!revision)
        return base::unexpected(RecordError{"missing member revision"});
    auto number = base::json::read_int<std::uint32_t>(*revision);
    if (!number)
        return base::unexpected(RecordError{"revision: " + number.error().to_string()});
    GamedataEntry entry;
    entry.revision = *number;
    entry.file = TRY(entry_of(document.root()));
    return entry;
}

std::optional<base::minisign::PublicKey> feed::parse_public_key(std::string_view text)
{
    return base::minisign::parse_public_key(text);
}

// The codes are fixed texts and not always the enumerator's name: too_slow gives "download_slow".
// The return after the switch serves values outside the enumeration; having no default label lets
// compilers warn about an enumerator without a case.
std::string_view feed::code(AddonsError error)
{
    switch (error) {
    case AddonsError::offline:
        return "offline";
    case AddonsError::no_release:
        return "no_release";
    case AddonsError::signature:
        return "signature";
    case AddonsError::disk_full:
        return "disk_full";
    case AddonsError::write_denied:
        return "write_denied";
    case AddonsError::file_missing:
        return "file_missing";
    case AddonsError::too_slow:
        return "download_slow";
    }
    return "write_denied";
}

std::string_view feed::code(BadRelease reason)
{
    switch (reason) {
    case BadRelease::signature:
        return "signature";
    case BadRelease::download:
        return "download";
    case BadRelease::too_large:
        return "too_large";
    case BadRelease::unsafe_path:
        return "unsafe_path";
    case BadRelease::link:
        return "link";
    case BadRelease::unexpected_member:
        return "unexpected_member";
    case BadRelease::not_an_archive:
        return "not_an_archive";
    case BadRelease::manifest:
        return "manifest";
    case BadRelease::gamedata:
        return "gamedata";
    case BadRelease::incomplete:
        return "incomplete";
    }
    return "signature";
}

// Prefers the precise reason: a release refused for a link gives "link", while a signature failure
// without a recorded reason gives "signature".
std::string_view feed::code(const Failed& failed)
{
    if (failed.error == AddonsError::signature && failed.bad)
        return code(*failed.bad);
    return code(failed.error);
}

// std::visit needs the same return type from every alternative, hence the explicit string_view
// around the literals.
std::string_view feed::code(const AddonsOutcome& outcome)
{
    return std::visit(base::Overloaded{
                          [](const Installed&) { return std::string_view("installed"); },
                          [](const UpToDate&) { return std::string_view("up_to_date"); },
                          [](const Failed& failed) { return code(failed); },
                      },
        outcome);
}

// Accepts "addons/x/a.txt", and "addons" itself only as a folder; "addonsx/a" fails because the
// prefix includes the slash.
bool feed::archive_member_path(std::string_view name, bool folder)
{
    if (folder && name.ends_with('/'))
        name.remove_suffix(1);
    if (!(folder && name == "addons") && !(name.starts_with("addons/") && name.size() >= 7))
        return false;
    if (!folder && name.size() < 7)
        return false;
    if (!base::archive::portable_member_name(name, false))
        return false;
    // Compared in lower case, so "addons/Tolvo/x" is refused too, which matters where file names
    // ignore case. The slash in the prefix still lets "addons/tolvo2" through.
    auto key = base::ascii_lower(name);
    return key != "addons/tolvo" && !key.starts_with("addons/tolvo/");
}

feed::AddonsOutcome feed::prepare_addons(AddonsFetcher& fetcher, const base::minisign::PublicKey& key, Layer layer,
    std::uint8_t channel, const fs::path& root, const AddonsProgress& progress, UnpackLimits limits)
{
    // The lock object lives until the function returns and so covers the whole run. If another
    // holder keeps it past 60 seconds, the run ends as write_denied without touching the root.
    auto lock = lock::lock_downloads(root, std::chrono::seconds(60));
    if (!lock)
        return std::visit(base::Overloaded{
                              [](const lock::Busy&) { return Failed{AddonsError::write_denied}; },
                              [](const base::IoError& error) { return Failed{kind_of(error)}; },
                          },
            lock.error());
    // Initialised by position, so the order must follow the fields of Context. stage0 and budget
    // are left out and take their defaults, the budget starting at limits.total.
    Context run{fetcher, key, layer, std::string(channel_name(channel)), root, progress, limits};
    return prepare_locked(run);
}
