/*
 * Installs the arena editor from a published feed and starts it. install_editor reads the feed,
 * downloads the archive into memory, checks its signature and only then hands the bytes to
 * unpack_editor, which unpacks into a sibling folder and swaps that into place by renames. Errors
 * travel up as an InstallFailure, a chain of messages that each level may extend at the front.
 * Starting is separate: DesktopEditor lists the places the program may be in, and start_editor
 * launches the first that exists through the EditorWatch.
 */
#include "desktop/editor/desktop_editor.h"

#include "desktop/signed_text.h"
#include "desktop/updates/http_updater.h"

#include "platform/process.h"

#include "net/http_client.h"

#include "base/archive_reader.h"
#include "base/file.h"
#include "base/json/parse.h"
#include "base/json/value.h"
#include "base/json/writer.h"
#include "base/minisign.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <spdlog/spdlog.h>

#include <cerrno>
#include <cstring>

namespace {

namespace fs = std::filesystem;
using desktop::editor::InstallFailure;

// Builds a chain with the outermost message first and its causes behind it, the order in which
// to_string joins them.
base::Unexpected<InstallFailure> failure(std::string message, std::vector<std::string> causes = {})
{
    InstallFailure out{{std::move(message)}};
    out.chain.insert(out.chain.end(), causes.begin(), causes.end());
    return base::unexpected(std::move(out));
}

// Puts the caller's message in front of an existing chain, so the text still reads from the outer
// step to the inner cause.
base::Unexpected<InstallFailure> with_context(std::string message, InstallFailure inner)
{
    inner.chain.insert(inner.chain.begin(), std::move(message));
    return base::unexpected(std::move(inner));
}

std::string status_error(std::uint16_t status)
{
    return "the answer's status was " + std::to_string(status);
}

// Missing, not a string and empty all answer null, so callers need one check. The pointer leads
// into `object` and is good only while that lives.
const std::string* text_member(const base::json::Object& object, std::string_view name)
{
    const auto* value = object.find(name);
    const auto* text = value ? value->get_if<std::string>() : nullptr;
    return text && !text->empty() ? text : nullptr;
}

// Copies of the feed's values, so that they outlive the parsed document.
struct PublishedEditor {
    std::string version;
    std::string url;
    std::string signature;
};

// The version stands at the root of the feed, while the address and the signature stand in the
// entry for this platform below "platforms".
base::Result<PublishedEditor, InstallFailure> read_feed(std::string_view body)
{
    auto document = base::json::parse(body);
    if (!document)
        return failure("the editor feed is not JSON", {document.error().to_string()});
    auto value = base::json::read_json_value(document->root());
    if (!value)
        return failure("the editor feed is not JSON", {value.error().to_string()});
    // Each lookup answers null when the one before it did, so a root that is no object, a missing
    // "platforms" and a missing entry all end in the one check below. Past it, `root` and `entry`
    // are both set.
    const auto* root = value->get_if<base::json::Object>();
    const auto* platforms_value = root ? root->find("platforms") : nullptr;
    const auto* platforms = platforms_value ? platforms_value->get_if<base::json::Object>() : nullptr;
    const auto* entry_value = platforms ? platforms->find(desktop::editor::platform_key) : nullptr;
    const auto* entry = entry_value ? entry_value->get_if<base::json::Object>() : nullptr;
    if (!entry)
        return failure("the editor feed has nothing for " + std::string(desktop::editor::platform_key));
    const auto* version = text_member(*root, "version");
    if (!version)
        return failure("the editor feed has no version");
    // Counted in bytes, not characters; a version of exactly the longest length still passes.
    if (version->size() > desktop::editor::longest_version)
        return failure("the editor feed's version is longer than " + std::to_string(desktop::editor::longest_version) +
                       " bytes");
    const auto* url = text_member(*entry, "url");
    if (!url)
        return failure("the editor feed has no address");
    const auto* signature = text_member(*entry, "signature");
    if (!signature)
        return failure("the editor feed has no signature");
    return PublishedEditor{*version, *url, *signature};
}

// Collects the archive in memory, refusing it as soon as it would pass the limit.
class ArchiveSink : public net::StreamSink {
public:
    explicit ArchiveSink(std::uint64_t limit) : limit_(limit) {}

    bool head(const net::Response& head) override
    {
        // Stored before anything is refused, because the caller tells a bad status from a failed
        // transfer by it.
        status = head.status;
        if (head.status < 200 || head.status > 299)
            return false;
        // Only an early way out for an answer that announces its size; one that announces none, or
        // a wrong one, is still held to the limit piece by piece.
        if (auto length = desktop::updates::announced_length(head); length && *length > limit_) {
            too_large = true;
            return false;
        }
        return true;
    }
    bool piece(std::string_view bytes) override
    {
        // Tested before the bytes are appended, so the body never grows past the limit. With a
        // limit of 10 and 8 bytes held, a piece of 2 is taken and a piece of 3 refused.
        if (body.size() + bytes.size() > limit_) {
            too_large = true;
            body = std::string();
            return false;
        }
        body.append(bytes);
        return true;
    }

    // Stays 0 until an answer's head has arrived, which the caller takes as "no status to report".
    std::uint16_t status = 0;
    bool too_large = false;
    std::string body;

private:
    std::uint64_t limit_;
};

// Both texts are base64 around minisign's own text format, so each is decoded first and parsed
// second. The signature covers the archive's bytes exactly as downloaded.
base::Result<void, InstallFailure> verify_archive(std::string_view archive, const std::string& key_text,
                                                  const std::string& signature_text)
{
    auto key_file = desktop::base64_text(key_text);
    if (!key_file)
        return failure("the update key is not base64 text");
    auto key = base::minisign::parse_public_key(*key_file);
    if (!key)
        return failure("the update key is not a minisign public key");
    auto signature_file = desktop::base64_text(signature_text);
    if (!signature_file)
        return failure("the signature is not base64 text");
    auto signature = base::minisign::parse_signature(*signature_file);
    if (!signature)
        return failure(signature.error().to_string());
    // Compared before the verification, which would fail as well, so that a change of key gets a
    // message of its own.
    if (signature->key_id != key->key_id)
        return failure("the editor archive was signed with another key");
    if (!base::minisign::verify(*key, *signature, archive, base::minisign::Forms::prehashed_or_legacy))
        return failure("the signature does not match the editor archive");
    return {};
}

std::string errno_text(int code)
{
    return std::strerror(code);
}

// Looks at the path itself and not at what a link points to, so a dangling link counts as present.
// A path that cannot be examined counts as absent.
bool present(const fs::path& path)
{
    std::error_code error;
    return fs::symlink_status(path, error).type() != fs::file_type::not_found && !error;
}

// Nothing there is a success. A link is removed itself, without touching the folder it points to.
base::Result<void, InstallFailure> remove_leftover(const fs::path& path)
{
    if (!present(path))
        return {};
    std::error_code error;
    fs::remove_all(path, error);
    if (error)
        return failure("removing " + path.string(), {error.message()});
    return {};
}

// A member's name as a path below the staging folder, or nothing when it must not be written: a leading "./" is
// dropped, and what remains must be a portable relative name.
std::optional<fs::path> member_path(std::string name, bool folder)
{
    // Repeated prefixes go too: "././bin/tool" becomes "bin/tool".
    while (name.starts_with("./"))
        name.erase(0, 2);
    if (folder && name.ends_with('/'))
        name.pop_back();
    // An empty path stands for the staging folder itself, as archives made from "." list it.
    // unpack_into accepts it for a folder and refuses it for a file.
    if (name.empty() || name == ".")
        return fs::path();
    if (!base::archive::portable_member_name(name, folder))
        return std::nullopt;
    return fs::path(name);
}

// `budget` is what remains for the whole archive and shrinks with each member; `limit` is the full
// amount and serves only the error text. On failure the partly written file stays, and
// unpack_editor removes it with the staging folder.
base::Result<void, std::string> copy_member(base::archive::Reader& reader, const fs::path& target, bool executable,
                                            std::uint64_t& budget, std::uint64_t limit)
{
    std::error_code error;
    // An archive need not list a folder before the files in it, so the parents are made here.
    fs::create_directories(target.parent_path(), error);
    if (error)
        return base::unexpected(error.message());
    // O_EXCL makes an existing target an error, so a second member of the same name stops the
    // unpacking instead of overwriting the first.
    int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, executable ? 0755 : 0644);
    if (fd < 0)
        return base::unexpected("could not create " + target.string() + ": " + errno_text(errno));
    std::vector<char> buffer(65536);
    while (true) {
        auto got = reader.read(buffer);
        if (!got) {
            ::close(fd);
            return base::unexpected(got.error().to_string());
        }
        if (*got == 0)
            break;
        // Checked before writing and before the subtraction, which could otherwise wrap around.
        // With a budget of 100000, a full read of 65536 leaves 34464, and another full read is
        // refused.
        if (*got > budget) {
            ::close(fd);
            return base::unexpected(platform::editor_archive::past_limit_text(limit));
        }
        budget -= *got;
        std::size_t done = 0;
        // write may take fewer bytes than offered, or be interrupted by a signal before taking
        // any; the loop goes on from `done` until the whole piece is out.
        while (done < *got) {
            auto put = ::write(fd, buffer.data() + done, *got - done);
            if (put < 0 && errno == EINTR)
                continue;
            if (put <= 0) {
                // Kept before close, which may overwrite errno.
                int code = errno;
                ::close(fd);
                return base::unexpected("could not write " + target.string() + ": " + errno_text(code));
            }
            done += static_cast<std::size_t>(put);
        }
    }
    // Some file systems report a failed write only on closing, so the result counts as part of the
    // write.
    if (::close(fd) != 0)
        return base::unexpected("could not write " + target.string() + ": " + errno_text(errno));
    return {};
}

// Unpacks every member below `staging`. Links, devices and names that would lead outside are refused, so nothing is
// ever written outside it.
base::Result<void, std::string> unpack_into(std::string_view archive, const fs::path& staging,
                                            const desktop::editor::UnpackLimits& limits)
{
    // Measured before a byte is written: an archive of some MB may unpack to GiBs of zeros, which would fill the disk
    // before the running sum below refused them.
    auto measured = platform::editor_archive::measure(archive, limits.bytes);
    if (!measured)
        return base::unexpected(measured.error().to_string());
    if (measured->past_limit)
        return base::unexpected(platform::editor_archive::past_limit_text(limits.bytes));
    if (measured->members > limits.members)
        return base::unexpected("the archive holds more than " + std::to_string(limits.members) + " members");
    // The check is optional: without a free_space function the unpacking goes ahead on the byte
    // and member limits alone. The staging folder must exist by now, since it is the path asked
    // about.
    if (limits.free_space) {
        auto free = limits.free_space(staging);
        if (!free)
            return base::unexpected("the free space of " + staging.string() + " is not known: " + free.error().message());
        if (measured->file_bytes > *free)
            return base::unexpected(platform::editor_archive::no_room_text(measured->file_bytes, *free));
    }
    // A second pass over the same bytes in memory; the first one only measured.
    auto reader = base::archive::Reader::open_memory(archive, base::archive::Format::tar_gz);
    if (!reader)
        return base::unexpected(reader.error().to_string());
    std::uint64_t budget = limits.bytes;
    for (std::uint64_t count = 0;; ++count) {
        auto member = reader->next();
        if (!member)
            return base::unexpected(member.error().to_string());
        // The end of the archive is the only successful way out. It is tested before the member
        // count, so an archive with exactly the allowed number of members passes.
        if (!*member)
            return {};
        // `count` is the number of members already handled: with a limit of 3, the fourth arrives
        // with a count of 3 and is refused.
        if (count >= limits.members)
            return base::unexpected("the archive holds more than " + std::to_string(limits.members) + " members");
        const auto& name = (*member)->name;
        const auto kind = (*member)->kind;
        const bool executable = (*member)->executable;
        std::string shown = name.value_or("<unreadable name>");
        if (kind != base::archive::MemberKind::file && kind != base::archive::MemberKind::folder)
            return base::unexpected("the member " + shown + " is neither a file nor a folder");
        bool folder = kind == base::archive::MemberKind::folder;
        // A name the reader could not decode is treated like one that member_path turns down.
        auto relative = name ? member_path(*name, folder) : std::nullopt;
        if (!relative)
            return base::unexpected("the member " + shown + " has a name that leads outside the editor folder");
        auto target = staging / *relative;
        if (folder) {
            std::error_code error;
            fs::create_directories(target, error);
            if (error)
                return base::unexpected("could not create " + target.string() + ": " + error.message());
            continue;
        }
        if (relative->empty())
            return base::unexpected("the member " + shown + " has no name");
        TRY(copy_member(*reader, target, executable, budget, limits.bytes));
    }
}

} // namespace

// Joins the chain with ": ", so "unpacking the editor" and "creating the data directory" become
// "unpacking the editor: creating the data directory".
std::string desktop::editor::InstallFailure::to_string() const
{
    std::string text;
    for (const auto& part : chain) {
        if (!text.empty())
            text += ": ";
        text += part;
    }
    return text;
}

// Everything is prepared in "editor.part" beside the final folder, and the installed editor is
// untouched until that is complete. The swap then takes two renames: the current folder to
// "editor.old", the new one into its place. The caller must have verified the archive, as no
// signature is looked at here.
base::Result<void, InstallFailure> desktop::editor::unpack_editor(std::string_view archive, std::string_view version,
                                                                  const fs::path& folder, const RenameStep& rename,
                                                                  const UnpackLimits& limits)
{
    auto parent = folder.parent_path();
    if (parent.empty() || parent == folder)
        return failure("the editor folder has no parent");
    std::error_code error;
    fs::create_directories(parent, error);
    if (error)
        return failure("creating the data directory", {error.message()});
    // Both are siblings of the final folder, so that the swap can be done by renaming instead of
    // copying.
    auto part = parent / "editor.part";
    auto old = parent / "editor.old";
    // A swap that failed half-way left the previous editor aside: it is put back before anything else, so that the
    // leftovers' removal never takes the only working editor.
    if (!present(folder) && present(old)) {
        if (auto back = rename_retrying(old, folder, rename); back)
            return failure("moving the old editor folder back", {back.message()});
    }
    // Remains of an interrupted install have to go: copy_member refuses to write over a file that
    // already exists, and the move aside needs the name "editor.old" free.
    TRY(remove_leftover(part));
    TRY(remove_leftover(old));
    fs::create_directories(part, error);
    if (error)
        return failure("creating the editor folder", {error.message()});
    // A failed install leaves no half-unpacked editor in the data folder until the next one.
    auto drop_part = [&](base::Unexpected<InstallFailure> failed) {
        // An error of its own, since the failure being passed on matters more than a clean-up that
        // did not work.
        std::error_code ignored;
        fs::remove_all(part, ignored);
        return failed;
    };
    if (auto unpacked = unpack_into(archive, part, limits); !unpacked)
        return drop_part(failure("unpacking the editor archive", {unpacked.error()}));
    auto program = part / program_name;
    // The link itself would be looked at, not its target, so only a real file at this place counts
    // as the program.
    if (fs::symlink_status(program, error).type() != fs::file_type::regular)
        return drop_part(failure("the editor archive holds no " + std::string(program_name)));
    // The archive's own permissions may lack the execute bit the program needs here.
    fs::permissions(program, fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec,
                    fs::perm_options::add, error);
    base::json::Object record;
    record.insert_or_assign("version", std::string(version));
    auto text = base::json::to_text(base::json::Value(std::move(record)));
    if (!text)
        return drop_part(failure("writing version.json", {text.error().to_string()}));
    // The archive may bring a version.json of its own; the one left in the folder must name the
    // version passed in by the caller.
    fs::remove(part / "version.json", error);
    if (auto written = base::write_file_atomic(part / "version.json", *text, "version.json.tmp"); !written)
        return drop_part(failure("writing version.json", {written.error().to_string()}));
    // Looked up only now, after a possible move back above. It decides whether there is an editor
    // to set aside and, if the second rename fails, one to restore.
    bool had_editor = present(folder);
    if (had_editor) {
        // rename_retrying answers an error code, so a true value means that the rename failed.
        if (auto moved = rename_retrying(folder, old, rename); moved)
            return drop_part(failure("moving the old editor folder aside", {moved.message()}));
    }
    // Between the two renames no editor folder exists. If the program ends right there,
    // "editor.old" remains and the next install puts it back first.
    if (auto moved = rename_retrying(part, folder, rename); moved) {
        // The previous editor goes back into place, so that a failed swap still leaves a working editor.
        if (had_editor)
            (void)rename_retrying(old, folder, rename);
        return drop_part(failure("putting the editor in place", {moved.message()}));
    }
    // A failure here is ignored, as the new editor is already in place; the next install tries to
    // remove the leftover again.
    if (present(old))
        fs::remove_all(old, error);
    return {};
}

// The feed and the archive each get their own limit and deadline. `limit` bounds the archive as
// downloaded, while its unpacked size is bounded separately in unpack_editor. No file is written
// here before the signature has been verified.
base::Result<void, InstallFailure> desktop::editor::install_editor(const FeedSource& feed, const fs::path& folder,
                                                                   const InstallTimeouts& timeouts, std::uint64_t limit)
{
    auto client = net::HttpClient::create({.connect_timeout = timeouts.connect});
    if (!client)
        return failure("building the HTTP client", {net::to_string(client.error())});

    auto feed_address = base::Url::parse(feed.address);
    if (!feed_address)
        return failure("reading the editor feed", {feed_address.error().to_string()});
    // The feed comes from outside as well: an answer that does not end is cut off at the limit, not held whole.
    ArchiveSink feed_sink(feed_limit);
    net::StreamLimits feed_limits;
    // One point in time for the whole transfer, taken just before it starts, so the archive's
    // deadline further down is not shortened by a slow feed.
    feed_limits.deadline = std::chrono::steady_clock::now() + timeouts.feed;
    auto feed_read = net::stream_get(*client, net::HttpGet(std::move(*feed_address)), feed_limits, feed_sink);
    // What the sink found is reported before feed_read's error, so that the message names the size
    // or the status as the cause and not merely a transfer that stopped.
    if (feed_sink.too_large)
        return failure("reading the editor feed",
                       {"the answer is larger than " + std::to_string(feed_limit) + " bytes"});
    if (feed_sink.status != 0 && (feed_sink.status < 200 || feed_sink.status > 299))
        return failure("reading the editor feed", {status_error(feed_sink.status)});
    if (!feed_read)
        return failure("reading the editor feed", {net::to_string(feed_read.error())});
    auto published = read_feed(feed_sink.body);
    if (!published)
        return base::unexpected(published.error());

    spdlog::info("editor.install: downloading the arena editor version={} url={}", published->version,
                 published->url);
    auto archive_address = base::Url::parse(published->url);
    // The address is whatever the feed says, so its scheme is checked before it reaches the HTTP
    // client.
    if (!archive_address || (archive_address->scheme() != "http" && archive_address->scheme() != "https"))
        return failure("downloading the editor",
                       {archive_address ? std::string("not an http or https address")
                                        : archive_address.error().to_string()});
    ArchiveSink sink(limit);
    net::StreamLimits limits;
    limits.deadline = std::chrono::steady_clock::now() + timeouts.archive;
    auto streamed = net::stream_get(*client, net::HttpGet(std::move(*archive_address)), limits, sink);
    if (sink.too_large)
        return failure("the editor archive is too large");
    if (sink.status != 0 && (sink.status < 200 || sink.status > 299))
        return failure("downloading the editor", {status_error(sink.status)});
    if (!streamed)
        return failure("downloading the editor", {net::to_string(streamed.error())});

    // The key comes from the FeedSource and the signature from the feed's answer. This must stay
    // ahead of the unpacking, which does not check where the bytes come from.
    TRY(verify_archive(sink.body, feed.key, published->signature));
    if (auto unpacked = unpack_editor(sink.body, published->version, folder); !unpacked)
        return with_context("unpacking the editor", unpacked.error());
    return {};
}

// Only the values that are set become arguments, each after its own flag. The demo "/d/a.dem" with
// round 3, no player and grenade 7 gives --import-demo /d/a.dem --round 3 --grenade 7. A value of
// 0 is passed on like any other.
std::vector<std::string> desktop::editor::import_arguments(const fs::path& demo, std::optional<std::uint32_t> round,
                                                           std::optional<std::uint64_t> player,
                                                           std::optional<std::uint32_t> grenade)
{
    std::vector<std::string> args = {"--import-demo", demo.string()};
    if (round) {
        args.push_back("--round");
        args.push_back(std::to_string(*round));
    }
    if (player) {
        args.push_back("--as");
        args.push_back(std::to_string(*player));
    }
    if (grenade) {
        args.push_back("--grenade");
        args.push_back(std::to_string(*grenade));
    }
    return args;
}

// Takes the first candidate that exists and stops there: if that one does not start, the later
// ones are not tried and the answer is DidNotStart, not NotInstalled.
ports::EditorStart desktop::editor::start_editor(const std::vector<fs::path>& candidates,
                                                 const std::vector<std::string>& args, EditorWatch& watch)
{
    const fs::path* chosen = nullptr;
    for (const auto& candidate : candidates) {
        std::error_code error;
        (void)fs::status(candidate, error);
        // Links are followed and only existence is tested; whether the program can run shows when
        // the watch starts it.
        if (!error) {
            chosen = &candidate;
            break;
        }
    }
    if (!chosen)
        return ports::EditorStart::NotInstalled;
    spdlog::info("editor.start: starting the arena editor path={} arguments={}", chosen->string(), args.size());
    platform::ProcessOptions options;
    options.args = args;
    // The editor runs in the folder its program lies in, whatever the launcher's own working
    // folder is.
    options.working_folder = chosen->parent_path();
    if (auto started = watch.start(*chosen, std::move(options)); !started) {
        spdlog::warn("editor.start: the arena editor did not start error={}", started.error().to_string());
        return ports::EditorStart::DidNotStart;
    }
    return ports::EditorStart::Started;
}

// The order is the priority start_editor follows: the setup folder comes before the folder that
// install_job fills. With neither set the list is empty, which start_editor answers with
// NotInstalled.
std::vector<fs::path> desktop::editor::DesktopEditor::candidates() const
{
    std::vector<fs::path> places;
    if (setup_folder_)
        places.push_back(*setup_folder_ / program_name);
    if (folder_)
        places.push_back(*folder_ / program_name);
    return places;
}

ports::EditorStart desktop::editor::DesktopEditor::start()
{
    return start_editor(candidates(), {}, watch_);
}

ports::EditorStart desktop::editor::DesktopEditor::start_import(const fs::path& demo, std::optional<std::uint32_t> round,
                                                                std::optional<std::uint64_t> player,
                                                                std::optional<std::uint32_t> grenade)
{
    return start_editor(candidates(), import_arguments(demo, round, player, grenade), watch_);
}

// The id is handed over as one argument of its own, unchanged, so spaces in it do not split it.
ports::EditorStart desktop::editor::DesktopEditor::open_arena(std::string_view arena_id)
{
    return start_editor(candidates(), {"--open-arena", std::string(arena_id)}, watch_);
}

// Only builds the job; nothing is downloaded until the caller runs it. Without a folder or a feed
// the caller still gets a job, one that answers NoEditorPublished.
ports::EditorInstallJob desktop::editor::DesktopEditor::install_job()
{
    if (!folder_ || !feed_)
        return [] { return base::Result<void, ports::EditorInstallError>(base::unexpected(ports::NoEditorPublished{})); };
    // The feed and the folder are captured as copies, so the job does not depend on this object
    // still being alive when it runs.
    return [feed = *feed_, folder = *folder_]() -> base::Result<void, ports::EditorInstallError> {
        auto installed = install_editor(feed, folder);
        // The chain of messages is flattened into one text here, as the port's error carries a
        // single string.
        if (!installed)
            return base::unexpected(ports::EditorInstallFailed{installed.error().to_string()});
        return {};
    };
}
