/*
 * Finds, downloads, verifies and starts a setup program that updates the launcher. `check` fetches
 * the manifest and offers a version only when it is newer; `download` streams the program through
 * a `FileSink` into a new folder; `verify` tests the signature, file name and version; `install`
 * makes the file executable and starts it detached. The steps are called in that order, and
 * `install` relies on the caller having had a success from `verify`. The download folder is shared
 * state: its "update-" folders show which setup programs are left over and which still run.
 */
#include "desktop/updates/http_updater.h"

#include "desktop/signed_text.h"
#include "desktop/updates/version.h"

#include "core/ports/updates.h"

#include "platform/process.h"
#include "platform/process_list.h"
#include "platform/unique_fd.h"

#include "base/input_file.h"
#include "base/minisign.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>

namespace {

namespace fs = std::filesystem;
using platform::shell::FoundUpdate;
using platform::shell::UpdateError;

UpdateError error(std::string message)
{
    return UpdateError{std::move(message)};
}

// `from` must not be empty, since an empty text is found at every position and the loop would not
// end.
std::string replace_all(std::string text, std::string_view from, std::string_view to)
{
    // The search goes on behind the inserted value, so a value that itself contains `from` is not
    // replaced again.
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// The manifest address with the updater's placeholders filled in, also in their percent-encoded forms.
std::string fill_placeholders(std::string address, std::string_view version)
{
    const std::pair<std::string_view, std::string_view> values[] = {
        {"current_version", version}, {"target", "linux"}, {"arch", "x86_64"}, {"bundle_type", "deb"}};
    // Parsing a URL can percent-encode braces, with hex digits in either case, so three spellings
    // are tried: "{{arch}}", "%7B%7Barch%7D%7D" and "%7b%7barch%7d%7d" all become "x86_64".
    for (const auto& [name, value] : values) {
        address = replace_all(std::move(address), "{{" + std::string(name) + "}}", value);
        address = replace_all(std::move(address), "%7B%7B" + std::string(name) + "%7D%7D", value);
        address = replace_all(std::move(address), "%7b%7b" + std::string(name) + "%7d%7d", value);
    }
    return address;
}

// The update a manifest offers, kept with the manifest as it was read.
base::Result<FoundUpdate, UpdateError> found_update(std::string_view body)
{
    auto manifest = desktop::updates::read_manifest(body);
    if (!manifest)
        return base::unexpected(error(std::move(manifest.error())));
    FoundUpdate update;
    update.version = std::move(manifest->version);
    update.notes = std::move(manifest->notes);
    update.date = std::move(manifest->date);
    update.download_url = std::move(manifest->download_url);
    update.signature = std::move(manifest->signature);
    update.raw_json = std::string(body);
    return update;
}

// The last segment of the download address's path: the name the signature's trusted comment must give.
std::string file_name_of(std::string_view address)
{
    auto url = base::Url::parse(address);
    // An address that gives no name yields an empty text rather than an error; the expected
    // comment then starts with "file: version:".
    if (!url || url->path_segments().empty())
        return {};
    return url->path_segments().back();
}

// Writes the answer's body to the program's file as it arrives, so that nothing of it is held in memory; an answer
// announced or grown past the limit is refused before its bytes are written.
class FileSink : public net::StreamSink {
public:
    FileSink(int fd, const platform::shell::ChunkReport& report, std::uint64_t limit)
        : fd_(fd), report_(report), limit_(limit)
    {
    }

    bool head(const net::Response& head) override
    {
        // Kept before the answer is refused, because `download` builds its error message from it.
        status = head.status;
        if (head.status < 200 || head.status > 299)
            return false;
        total = desktop::updates::announced_length(head);
        // The limit itself is allowed: with a limit of 67108864, an announced 67108864 passes and
        // 67108865 is refused.
        if (total && *total > limit_)
            too_large = true;
        return !too_large;
    }
    bool piece(std::string_view bytes) override
    {
        // `written` never exceeds `limit_`, so the subtraction cannot wrap, whereas adding the
        // sizes could overflow. With a limit of 10 and 8 written, a piece of 3 is refused whole,
        // as only 2 are left.
        if (bytes.size() > limit_ - written) {
            too_large = true;
            return false;
        }
        // One write may take only part of the piece, so the loop goes on from `done` until all of
        // it is in the file.
        std::size_t done = 0;
        while (done < bytes.size()) {
            auto put = ::write(fd_, bytes.data() + done, bytes.size() - done);
            if (put < 0 && errno == EINTR)
                continue;
            if (put <= 0) {
                // A write that returns 0 sets no errno; EIO stands in, so that `write_error` is
                // nonzero and the failure is not taken for success.
                write_error = put < 0 ? errno : EIO;
                return false;
            }
            done += static_cast<std::size_t>(put);
        }
        written += bytes.size();
        // Reports the size of this piece, not the running sum, and only once the piece is in the
        // file.
        report_(bytes.size(), total);
        return true;
    }

    // These fields outlive the stream and tell `download` why it ended. A status of 0 means that
    // no head arrived.
    std::uint16_t status = 0;
    std::optional<std::uint64_t> total;
    std::uint64_t written = 0;
    bool too_large = false;
    int write_error = 0;

private:
    int fd_;
    // Held by reference: the caller's report function must live as long as the sink.
    const platform::shell::ChunkReport& report_;
    std::uint64_t limit_;
};

UpdateError not_written(int code)
{
    return error("the setup program could not be written: " + std::string(std::strerror(code)));
}

// The folders of the download folder from which a setup program runs now; the kernel's name of a program started
// from "quarro_setup" is that name.
std::vector<fs::path> running_setup_folders(const fs::path& download_folder)
{
    std::vector<fs::path> folders;
    auto processes = platform::find_processes_by_name(desktop::updates::setup_program);
    if (!processes)
        return folders;
    std::error_code ec;
    // Resolved first, so that a download folder reached through a symbolic link still equals the
    // parent of a resolved program path.
    fs::path root = fs::weakly_canonical(download_folder, ec);
    if (ec)
        return folders;
    for (const auto& process : *processes) {
        // The name alone is not enough, as a setup program may run from elsewhere. Only
        // <root>/update-abc123/quarro_setup counts, directly one folder below the root; a zombie
        // has ended and does not.
        fs::path folder = process.exe.parent_path();
        if (!process.zombie && process.exe.filename() == desktop::updates::setup_program &&
            folder.parent_path() == root && folder.filename().string().starts_with("update-"))
            folders.push_back(std::move(folder));
    }
    return folders;
}

} // namespace

// Reads the header strictly and returns nothing for a value it cannot use, which leaves the body
// unannounced. The sink's count of written bytes still holds such a body to the limit.
std::optional<std::uint64_t> desktop::updates::announced_length(const net::Response& head)
{
    const std::string* value = head.header("content-length");
    if (!value || value->empty())
        return std::nullopt;
    std::string_view text = *value;
    for (char c : text) {
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7e)
            return std::nullopt;
    }
    // One leading plus is accepted: "+12" gives 12, while "++12", "-12" and "+" alone give
    // nothing.
    if (text.front() == '+')
        text.remove_prefix(1);
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    std::uint64_t length = 0;
    auto [end, failed] = std::from_chars(text.data(), text.data() + text.size(), length);
    // Digits alone can still be too large: 18446744073709551616 is one more than 64 bits hold and
    // gives nothing instead of a wrapped number.
    if (failed != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return length;
}

// The launcher's arguments come directly behind "/ARGS", so that switch has to stay last in the
// fixed list.
std::vector<std::string> desktop::updates::setup_arguments(const std::vector<std::string>& launcher_args)
{
    std::vector<std::string> args = {"/P", "/UPDATE", "/R", "/ARGS"};
    args.insert(args.end(), launcher_args.begin(), launcher_args.end());
    return args;
}

// An address ending in "/files/quarro_setup-0.3.0" with version "0.3.0" gives
// "file:quarro_setup-0.3.0 version:0.3.0". `verify` compares the whole text, so spacing and order
// must match what was signed.
std::string desktop::updates::expected_comment(const FoundUpdate& update)
{
    return "file:" + file_name_of(update.download_url) + " version:" + update.version;
}

base::Result<desktop::updates::HttpUpdater, std::string> desktop::updates::HttpUpdater::create(
    HttpUpdaterOptions options)
{
    auto agent = "quarro-launcher/" + options.current_version + " (linux)";
    auto check_client = net::HttpClient::create(
        {.user_agent = agent, .timeout = options.check_timeout, .connect_timeout = options.connect_timeout});
    if (!check_client)
        return base::unexpected(net::to_string(check_client.error()));
    // A client of its own, without `check_timeout`: a limit meant for a small manifest would cut
    // off a long download.
    auto download_client = net::HttpClient::create({.user_agent = agent, .connect_timeout = options.connect_timeout});
    if (!download_client)
        return base::unexpected(net::to_string(download_client.error()));
    return HttpUpdater(std::move(options), std::move(*check_client), std::move(*download_client));
}

base::Result<std::optional<FoundUpdate>, UpdateError> desktop::updates::HttpUpdater::check(const base::Url& address)
{
    // The placeholders are filled in the address's text, so the result is parsed again before it
    // is used.
    auto filled = base::Url::parse(fill_placeholders(address.href(), options_.current_version));
    if (!filled)
        return base::unexpected(error("the update address is not a URL: " + filled.error().to_string()));
    auto answer = net::get(check_client_, net::HttpGet(std::move(*filled)), 1024 * 1024);
    if (!answer)
        return base::unexpected(error("the update manifest could not be fetched: " + net::to_string(answer.error())));
    // Status 204 is the server's answer for no update: a success without a value, unlike the other
    // statuses without a manifest.
    if (answer->status == 204)
        return std::optional<FoundUpdate>();
    if (answer->status < 200 || answer->status > 299)
        return base::unexpected(error("the update manifest answered with status " + std::to_string(answer->status)));
    auto update = found_update(answer->body);
    if (!update)
        return base::unexpected(update.error());
    // Asked before `is_newer`, so that an unreadable version is reported as an error and not
    // passed off as no update.
    if (!compare_versions(update->version, options_.current_version))
        return base::unexpected(error("the update manifest's version is not a version: " + update->version));
    if (!is_newer(update->version, options_.current_version))
        return std::optional<FoundUpdate>();
    update->current_version = options_.current_version;
    return std::optional<FoundUpdate>(std::move(*update));
}

base::Result<platform::shell::DownloadedProgram, UpdateError> desktop::updates::HttpUpdater::download(
    const FoundUpdate& update, const platform::shell::ChunkReport& report, std::stop_token cancel)
{
    auto address = base::Url::parse(update.download_url);
    if (!address || (address->scheme() != "https" && address->scheme() != "http"))
        return base::unexpected(error("the download address is not an http or https URL"));
    std::error_code ec;
    // A failure here is not reported on the spot: without the folder, mkdtemp below fails and its
    // error is returned.
    fs::create_directories(options_.download_folder, ec);
    // The setup programs of earlier installations have done their work: one copy of each would otherwise be kept
    // for good. Only the updater's own folders go, and none a setup program still runs from.
    auto running = running_setup_folders(options_.download_folder);
    for (fs::directory_iterator entry(options_.download_folder, ec), end; !ec && entry != end; entry.increment(ec)) {
        // Clearing up is best effort, with its errors ignored so that an old folder that cannot be
        // removed does not stop the new download. `is_directory` follows symbolic links, hence the
        // separate test that leaves links alone.
        auto name = entry->path().filename().string();
        std::error_code ignored;
        auto canonical = fs::weakly_canonical(entry->path(), ignored);
        if (name.starts_with("update-") && entry->is_directory(ignored) && !entry->is_symlink(ignored)
            && std::find(running.begin(), running.end(), canonical) == running.end())
            fs::remove_all(entry->path(), ignored);
    }
    // A folder of its own, only the owner's (mkdtemp makes it 0700), and in it a file only the owner reads and
    // writes until the signature has been checked.
    std::string pattern = (options_.download_folder / "update-XXXXXX").string();
    // mkdtemp replaces the six X in `pattern` itself, so from here on `pattern` is the path of the
    // new folder.
    if (::mkdtemp(pattern.data()) == nullptr)
        return base::unexpected(error("the setup program's folder could not be made: " + std::string(std::strerror(errno))));
    // Made before the file is opened, so that a return with an error below drops `program` and its
    // folder with it.
    platform::shell::DownloadedProgram program(pattern, fs::path(pattern) / setup_program);
    // O_EXCL insists on creating the file: anything already at that name, a symbolic link
    // included, makes the open fail.
    int fd = ::open(program.file().c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return base::unexpected(not_written(errno));
    platform::UniqueFd file(fd);
    FileSink sink(file.get(), report, options_.download_limit);
    net::HttpGet request(std::move(*address));
    request.cancel = std::move(cancel);
    auto streamed = net::stream_get(download_client_, request, {}, sink);
    // What the sink noted is asked before the stream's own result, as it names the exact cause: a
    // refusal by the sink would otherwise read as a general failed download.
    if (sink.status != 0 && (sink.status < 200 || sink.status > 299))
        return base::unexpected(error("Download request failed with status: " + std::to_string(sink.status)));
    if (sink.too_large)
        return base::unexpected(
            error("the setup program is larger than " + std::to_string(options_.download_limit) + " bytes"));
    if (sink.write_error != 0)
        return base::unexpected(not_written(sink.write_error));
    if (!streamed)
        return base::unexpected(error("the download failed: " + net::to_string(streamed.error())));
    // Errors of delayed writes can surface only here, so both calls must succeed before the
    // download counts as complete. `release` keeps `file` from closing the descriptor again, and
    // Linux refuses to run a program that is still open for writing.
    if (::fsync(file.get()) != 0 || ::close(file.release()) != 0)
        return base::unexpected(not_written(errno));
    return program;
}

base::Result<void, UpdateError> desktop::updates::HttpUpdater::verify(
    const FoundUpdate& update, const platform::shell::DownloadedProgram& program)
{
    // The key and the signature both arrive as base64 around minisign's own text, so each is
    // decoded first and parsed second.
    auto key_text = base64_text(options_.public_key);
    auto key = key_text ? base::minisign::parse_public_key(*key_text) : std::nullopt;
    if (!key)
        return base::unexpected(error("the updater's public key is not a minisign public key"));
    auto signature_text = base64_text(update.signature);
    if (!signature_text)
        return base::unexpected(error("the signature is not base64 text"));
    auto signature = base::minisign::parse_signature(*signature_text);
    if (!signature)
        return base::unexpected(error(signature.error().to_string()));
    // Compared before the file is read, which gives a wrong key its own message and spares reading
    // the whole program.
    if (signature->key_id != key->key_id)
        return base::unexpected(error("the setup program was signed with another key"));
    // Read from its file piece by piece: neither form needs the program in memory.
    auto opened = base::open_input_file(program.file());
    if (!opened)
        return base::unexpected(error("the setup program could not be read: " + opened.error().to_string()));
    base::minisign::Verifier verifier(*key, *signature, base::minisign::Forms::prehashed_or_legacy);
    std::vector<char> buffer(verify_piece);
    // Reads at a growing offset until a read returns 0 bytes. The last piece may be shorter than
    // the buffer, so only the `*got` bytes read go to the verifier.
    for (std::uint64_t offset = 0;;) {
        auto got = opened->read_at(offset, buffer);
        if (!got)
            return base::unexpected(error("the setup program could not be read: " + got.error().to_string()));
        if (*got == 0)
            break;
        verifier.update(base::ByteView(buffer.data(), *got));
        offset += *got;
    }
    // Must come before the comparison of the trusted comment, which proves nothing until the
    // signature has been accepted.
    if (!verifier.finish())
        return base::unexpected(error("the signature does not match the setup program"));
    // The manifest itself is not signed: the signed comment binds the file to its version, and the version must be
    // newer than the running one, so an older signed setup program cannot be replayed as an update.
    if (signature->trusted_comment != expected_comment(update))
        return base::unexpected(error("the signature's trusted comment does not name this file and version"));
    // `check` has compared the versions already, but `update` comes from the caller here, so the
    // test is made again on the values that go with this file.
    if (!is_newer(update.version, options_.current_version))
        return base::unexpected(error("version " + update.version + " is not newer than the running "
                                      + options_.current_version));
    return {};
}

// The file was created with mode 0600 and cannot be executed until this point. The signature is
// not tested again here.
base::Result<void, UpdateError> desktop::updates::HttpUpdater::install(const FoundUpdate& update,
                                                                      platform::shell::DownloadedProgram& program)
{
    (void)update;
    // A setup program still at work (started before the launcher was started again) is not raced for the install
    // folder.
    if (!running_setup_folders(options_.download_folder).empty())
        return base::unexpected(error(ports::SetupStillRunning{}.to_string()));
    // Checked, it may now run: still the owner's alone.
    if (::chmod(program.file().c_str(), 0700) != 0)
        return base::unexpected(error("the setup program could not be made to run: " + std::string(std::strerror(errno))));
    // Its own session and null streams detach the setup program from the launcher's terminal, so
    // that it can go on after the launcher exits.
    platform::ProcessOptions process;
    process.args = setup_arguments(options_.launcher_args);
    process.stdin_mode = platform::Stdio::null;
    process.stdout_mode = platform::Stdio::null;
    process.stderr_mode = platform::Stdio::null;
    process.new_session = true;
    if (auto started = platform::start_detached(program.file(), std::move(process)); !started)
        return base::unexpected(error("the setup program did not start: " + started.error().to_string()));
    // Only after a successful start: until then a dropped `program` takes its folder along, and
    // from now on the running setup program needs it.
    program.keep();
    return {};
}

// Lets a caller refuse before downloading anything; `install` looks again, since a setup program
// may have started in the meantime.
bool desktop::updates::HttpUpdater::setup_running()
{
    return !running_setup_folders(options_.download_folder).empty();
}
