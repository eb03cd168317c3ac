/*
 * Builds a signed release on disk by running external programs as child processes. publish_feed
 * writes two temporary trees, packs each into an archive, signs the archives with the key from
 * make_feed_key and lists them with hash and signature in latest.json. Errors travel up as text
 * through TRY, so the first failure ends the work and leaves on disk what was written until then.
 * latest.json comes last because it needs the finished archives and their signatures.
 */
#include "tools/fake_cs2/feed.h"

#include "platform/process.h"

#include "base/file.h"
#include "base/hex.h"
#include "base/sha256.h"

#include <fmt/format.h>

#include <vector>

namespace {

namespace fs = std::filesystem;

// The most read of a minisign signature or public key (some hundred bytes) and of a file the feed lists (an add-on
// archive a test made).
constexpr std::uintmax_t key_file_limit = 64 * 1024;
constexpr std::uintmax_t listed_file_limit = std::uintmax_t{1} << 30;

// Runs a program from /usr/bin, without searching PATH, and waits for it to end. All three
// standard streams are null, so a program cannot wait for typed input, and its own messages are
// lost: a failure names only the program.
base::Result<void, std::string> run(const std::string& program, std::vector<std::string> args,
                                    const std::optional<fs::path>& folder = std::nullopt)
{
    platform::ProcessOptions options;
    options.args = std::move(args);
    options.working_folder = folder;
    options.stdin_mode = platform::Stdio::null;
    options.stdout_mode = platform::Stdio::null;
    options.stderr_mode = platform::Stdio::null;
    auto started = platform::Process::start("/usr/bin/" + program, std::move(options));
    if (!started)
        return base::unexpected(program + " did not start: " + started.error().to_string());
    auto status = started->wait();
    if (!status || !status->success())
        return base::unexpected(program + " failed");
    return {};
}

base::Result<void, std::string> write(const fs::path& path, std::string_view text)
{
    std::error_code ec;
    // The error code is not looked at, because a folder that could not be made shows up as the
    // failure of the write below.
    fs::create_directories(path.parent_path(), ec);
    auto written = base::write_file_atomic(path, text, path.filename().string() + ".tmp");
    if (!written)
        return base::unexpected(path.string() + ": " + written.error().to_string());
    return {};
}

// Returns the signature as text. minisign can only write it to a file, so it goes beside the
// archive for a moment and is removed again. The comment is passed with -t as the trusted comment,
// which the signature covers as well.
base::Result<std::string, std::string> sign(const fake_cs2::FeedKey& key, const fs::path& file,
                                            const std::string& comment)
{
    fs::path signature = file.string() + ".minisig";
    TRY(run("minisign", {"-S", "-s", key.secret.string(), "-m", file.string(), "-x", signature.string(), "-t",
                         comment}));
    auto text = base::read_file(signature, key_file_limit);
    std::error_code ec;
    // Removed before the read is checked, so that the file goes away in either case.
    fs::remove(signature, ec);
    if (!text)
        return base::unexpected(std::string("the signature could not be read"));
    return *text;
}

// Quotes a text for JSON, escaping newlines, quotes and backslashes. The newlines matter most
// here, since a minisign signature spans several lines.
std::string json_text(std::string_view text)
{
    std::string out = "\"";
    for (char c : text) {
        if (c == '\n')
            out += "\\n";
        else if (c == '"' || c == '\\')
            out += std::string("\\") + c;
        else
            out += c;
    }
    return out + "\"";
}

base::Result<std::string, std::string> entry(const fs::path& file, const std::string& path,
                                             const std::string& signature)
{
    auto bytes = base::read_file(file, listed_file_limit);
    if (!bytes)
        return base::unexpected(file.string() + " could not be read");
    // The signature's placeholder has no quotes around it because json_text adds them; the doubled
    // braces are how fmt writes a literal brace.
    return fmt::format(R"({{"path":"{}","sha256":"{}","signature":{}}})", path,
                       base::hex_encode(base::sha256(*bytes)), json_text(signature));
}

} // namespace

base::Result<fake_cs2::FeedKey, std::string> fake_cs2::make_feed_key(const fs::path& folder)
{
    auto secret = folder / "feed.key";
    auto pub = folder / "feed.pub";
    // -W makes a key without a password, as nobody could answer a prompt with stdin at null, and
    // -f replaces a pair left by an earlier run.
    TRY(run("minisign", {"-G", "-W", "-f", "-p", pub.string(), "-s", secret.string()}));
    auto text = base::read_file(pub, key_file_limit);
    if (!text)
        return base::unexpected(std::string("the public key could not be read"));
    return FeedKey{secret, *text};
}

base::Result<void, std::string> fake_cs2::publish_feed(const fs::path& storage, const FeedKey& key,
                                                       const FeedRelease& release)
{
    auto feed = storage / "plugins" / release.channel;
    auto plugin_tree = storage / "plugin-tree";
    auto loader_tree = storage / "loader-tree";
    auto manifest = fmt::format(
        R"({{"version":"{}","channel":"{}","platform":"linux","metamod":"{} dev","gamedata_revision":{}}})",
        release.version, release.channel, release.metamod_build, release.gamedata_revision);
    const std::pair<const char*, std::string> plugin_files[] = {
        {"addons/metamod/tolvo.vdf", "\"Metamod Plugin\" {}\n"},
        {"addons/tolvo/bin/linuxsteamrt64/tolvo.so", "plugin binary " + release.version},
        {"addons/tolvo/gamedata.json", fmt::format(R"({{"revision":{}}})", release.gamedata_revision)},
        {"addons/tolvo/manifest.json", manifest},
    };
    // -X leaves out extra file attributes and -D the entries for folders, so the archive lists
    // just the files named below.
    std::vector<std::string> zip_args = {"-q", "-X", "-D", (feed / "files" / "tolvo-linux.zip").string()};
    for (const auto& [name, content] : plugin_files) {
        TRY(write(plugin_tree / name, content));
        zip_args.push_back(name);
    }
    TRY(write(loader_tree / "addons/metamod/bin/linuxsteamrt64/metamod.2.cs2.so", "loader binary"));
    TRY(write(loader_tree / "addons/metamod.vdf", "\"Plugin\" {}\n"));

    std::error_code ec;
    fs::create_directories(feed / "files", ec);
    auto plugin = feed / "files" / "tolvo-linux.zip";
    auto loader = feed / "files" / "mmsource-linux.tar.gz";
    // zip adds to an archive that already exists, so an old one would keep its former entries. A
    // missing file is no error here.
    fs::remove(plugin, ec);
    fs::remove(loader, ec);
    // Both programs run inside their tree, so the names in the archives begin with "addons/".
    TRY(run("zip", std::move(zip_args), plugin_tree));
    TRY(run("tar", {"-czf", loader.string(), "addons"}, loader_tree));
    fs::remove_all(plugin_tree, ec);
    fs::remove_all(loader_tree, ec);

    // The comment ties the signature to a file name, version and channel. The defaults give
    // "file:tolvo-linux.zip version:1.4.0 channel:nightly"; the loader's carries the metamod build
    // as its version.
    auto plugin_signature = TRY(sign(key, plugin, fmt::format("file:tolvo-linux.zip version:{} channel:{}",
                                                               release.version, release.channel)));
    auto loader_signature = TRY(sign(key, loader, fmt::format("file:mmsource-linux.tar.gz version:{} channel:{}",
                                                               release.metamod_build, release.channel)));
    // The paths are relative to the folder that holds latest.json.
    auto plugin_entry = TRY(entry(plugin, "files/tolvo-linux.zip", plugin_signature));
    auto loader_entry = TRY(entry(loader, "files/mmsource-linux.tar.gz", loader_signature));
    // The loader is listed under its build: with the defaults, "metamod" holds "2.0.0-git1300",
    // which holds "linux".
    return write(feed / "latest.json",
                 fmt::format(R"({{"version":"{}","archives":{{"linux":{}}},"metamod":{{"{}":{{"linux":{}}}}}}})",
                             release.version, plugin_entry, release.metamod_build, loader_entry));
}
