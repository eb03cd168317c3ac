// The add-on releases: their names and order, the feed's records, and whole runs of the installation against a
// loopback server that publishes archives signed at test time by the minisign tool with throw-away keys.
#include "cs2-local-server/feed/http_fetcher.h"
#include "cs2-local-server/feed/install.h"
#include "cs2-local-server/feed/release.h"
#include "cs2-local-server/play/repair.h"


#include "test-support/loopback_server.h"
#include "test-support/signed_archives.h"

#include "base/file.h"
#include "base/hex.h"
#include "base/overloaded.h"
#include "base/sha256.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>

namespace {

namespace fs = std::filesystem;
namespace feed = local_server::feed;
using local_server::Layer;

// Gives an empty string for a file that cannot be opened, so a missing file shows up as a failed
// comparison and not as an exception.
std::string read(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Creates the parent folders first, so a test can plant a file deep in an empty root with one
// call, and replaces what the file held.
void write(const fs::path& path, std::string_view bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The process id and the test's name keep runs side by side apart. What an earlier run left under
// the same name is removed, so the folder starts empty. The name comes from the running test, so
// this must be called from within one.
fs::path fresh_folder(std::string_view what)
{
    auto folder = fs::temp_directory_path()
        / fmt::format("addons-{}-{}-{}", what, ::getpid(),
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

// A release name is a full version, "-gd" and a 32-bit revision. The last "-gd" divides them:
// "1.4.0-gd-gd7" is version 1.4.0-gd with revision 7. Forms that would not write back the same are
// refused: "gd07" would come back as "gd7". 4294967295 is the largest revision, and one more is
// refused instead of wrapping to 0.
TEST(AddonsRelease, NamesWriteBackExactly)
{
    struct Case {
        std::string_view text;
        // Empty for a text that must be refused; the revision is then not looked at.
        std::optional<std::string_view> version;
        std::uint32_t revision = 0;
    };
    const Case cases[] = {
        {"1.4.0-gd7", "1.4.0", 7},
        {"1.4.0-gd-gd7", "1.4.0-gd", 7},
        {"2.0.0-rc.1+build.5-gd0", "2.0.0-rc.1+build.5", 0},
        {"1.4.0-gd4294967295", "1.4.0", 4294967295u},
        {"1.4.0-gd07", std::nullopt},
        {"1.4.0-gd", std::nullopt},
        {"1.4-gd7", std::nullopt},
        {"01.4.0-gd7", std::nullopt},
        {"1.4.0-gd4294967296", std::nullopt},
        {"1.4.0-gd+7", std::nullopt},
        {"1.4.0", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto release = feed::parse_release_name(c.text);
        ASSERT_EQ(release.has_value(), c.version.has_value());
        if (release) {
            EXPECT_EQ(release->version.to_string(), *c.version);
            EXPECT_EQ(release->gamedata_revision, c.revision);
            EXPECT_EQ(release->to_string(), c.text);
        }
    }
}

TEST(AddonsRelease, FilesHoldOneNameAndAtMostOneLineFeed)
{
    auto folder = fresh_folder("file");
    // One line feed may end the file, as the installation writes it; a second one, a carriage
    // return or an empty file makes it unreadable as a release.
    const std::pair<std::string_view, bool> cases[] = {
        {"1.4.0-gd7\n", true}, {"1.4.0-gd7", true}, {"1.4.0-gd7\n\n", false}, {"1.4.0-gd7\r\n", false}, {"", false}};
    for (const auto& [text, valid] : cases) {
        SCOPED_TRACE(text);
        write(folder / "current", text);
        EXPECT_EQ(feed::read_release_file(folder / "current").has_value(), valid);
    }
    EXPECT_FALSE(feed::read_release_file(folder / "missing"));
    fs::remove_all(folder);
}

TEST(AddonsRelease, VersionsOrderByPrecedenceThenRevision)
{
    // Neighbours are compared, so each entry must be placed directly above the one it beats. The
    // first pair shows that the version goes before the revision, although 9 is above 0. Numbers
    // compare as numbers (beta.2 below beta.11, 1.2.0 below 1.10.0), and build metadata, which
    // semantic versioning leaves out of precedence, still gives a fixed order here.
    const char* ascending[] = {"1.0.0-alpha-gd9", "1.0.0-alpha.1-gd0", "1.0.0-alpha.beta-gd0", "1.0.0-beta.2-gd0",
        "1.0.0-beta.11-gd0", "1.0.0-rc.1-gd0", "1.0.0-gd0", "1.0.0-gd1", "1.0.0+a-gd0", "1.0.0+b-gd0", "1.2.0-gd0",
        "1.10.0-gd0", "2.0.0-gd0"};
    for (std::size_t i = 1; i < std::size(ascending); ++i) {
        SCOPED_TRACE(ascending[i]);
        EXPECT_LT(*feed::parse_release_name(ascending[i - 1]), *feed::parse_release_name(ascending[i]));
    }
}

// The installed file is a high-water mark beside current. With current at 1.9.0-gd4, a mark of
// 2.0.0-gd1 stays as it is, and a mark of 1.0.0-gd1 is raised to 1.9.0-gd4.
TEST(AddonsRelease, InstalledIsRaisedButNeverLowered)
{
    auto root = fresh_folder("installed");
    write(root / "addons/current", "1.9.0-gd4\n");
    write(root / "addons/installed", "2.0.0-gd1\n");
    ASSERT_TRUE(feed::record_installed(Layer::Linux, root));
    EXPECT_EQ(read(root / "addons/installed"), "2.0.0-gd1\n");
    // The recorded release is the mark, even while current names an older one.
    EXPECT_EQ(feed::recorded_release(root)->to_string(), "2.0.0-gd1");
    write(root / "addons/installed", "1.0.0-gd1\n");
    ASSERT_TRUE(feed::record_installed(Layer::Linux, root));
    EXPECT_EQ(read(root / "addons/installed"), "1.9.0-gd4\n");
    fs::remove_all(root);
}

TEST(AddonsFeed, RecordsAreCheckedWhereTheyAreUsed)
{
    // The version is the one field a feed must have. A key given twice is refused, since two
    // readers could pick different values.
    auto only_version = feed::parse_feed(R"({"version":"1.4.0"})");
    ASSERT_TRUE(only_version);
    EXPECT_TRUE(only_version->archives.empty());
    EXPECT_FALSE(feed::parse_feed(R"({"version":"1.4.0","version":"1.5.0"})"));
    EXPECT_FALSE(feed::parse_feed(R"({"archives":{}})"));
    // A broken entry for another platform does not spoil the feed; it fails only when decoded.
    auto mixed = feed::parse_feed(
        R"({"version":"1.4.0","extra":1,"archives":{"windows":{"path":1},"linux":{"path":"p.zip","sha256":"aa","signature":"s"}}})");
    ASSERT_TRUE(mixed);
    // The path is a number here, which is noticed when this entry is decoded and not when the feed
    // is parsed.
    EXPECT_FALSE(feed::parse_entry(mixed->archives.at("windows")));
    ASSERT_TRUE(feed::parse_entry(mixed->archives.at("linux")));
    EXPECT_EQ(feed::parse_entry(mixed->archives.at("linux"))->path, "p.zip");
    // The revision must fit 32 bits without a sign: one past the largest value and -1 are refused,
    // the largest itself passes.
    EXPECT_FALSE(feed::parse_gamedata_entry(R"({"revision":4294967296,"path":"g","sha256":"a","signature":"s"})"));
    EXPECT_FALSE(feed::parse_gamedata_entry(R"({"revision":-1,"path":"g","sha256":"a","signature":"s"})"));
    EXPECT_TRUE(feed::parse_gamedata_entry(R"({"revision":4294967295,"path":"g","sha256":"a","signature":"s"})"));
}

TEST(AddonsFeed, MemberPathsStayBelowAddonsAndOutOfThePluginFolder)
{
    // The rules of Windows hold on every platform: device names are refused with an extension and
    // in either case (aux.dll, LPT3), as are a trailing dot or space, a colon and a backslash.
    // com0 is no device name and passes. The plugin's folder is closed to these members in
    // whatever case it is written, as TOLVO is the same folder on a file system that ignores case.
    const std::pair<std::string_view, bool> files[] = {
        {"addons/metamod/bin/com0.dll", true},
        {"addons/metamod/x.so", true},
        {"addons/tolvo/extra.txt", false},
        {"addons/TOLVO/x", false},
        {"addons/metamod/bin/aux.dll", false},
        {"addons/metamod/bin/LPT3", false},
        {"addons/metamod/x.", false},
        {"addons/metamod/x ", false},
        {"addons/metamod/a:b", false},
        {"addons/metamod\\x", false},
        {"addons/../x", false},
        {"addons//x", false},
        {"cfg/x.cfg", false},
        {"addons", false},
        {"/addons/x", false},
    };
    for (const auto& [name, valid] : files) {
        SCOPED_TRACE(name);
        // The second argument says whether the member is a folder; folder names end in a slash,
        // and plain "addons" is no valid file.
        EXPECT_EQ(feed::archive_member_path(name, false), valid);
    }
    EXPECT_TRUE(feed::archive_member_path("addons/", true));
    EXPECT_TRUE(feed::archive_member_path("addons/metamod/", true));
    EXPECT_FALSE(feed::archive_member_path("addons/tolvo/", true));
}

// ---- publishing releases -----------------------------------------------------------------------------------------

using Member = test_support::ArchiveMember;
using test_support::KeyPair;
using test_support::make_key;
using test_support::sign;
using test_support::write_archive;

// Lower-level than the feed's own check on purpose of comparison: it hashes the bytes on disk at
// the time of the call, so a file changed after signing gets a digest that matches the change.
std::string sha256_hex(const fs::path& file)
{
    return base::hex_encode(base::sha256(read(file)));
}

// What one published release holds; every field may be spoilt by a test.
struct Publication {
    std::string version = "1.4.0";
    std::string channel = "stable";
    std::string metamod_build = "2.0.0-git1300";
    std::uint32_t gamedata_revision = 7;
    std::vector<Member> plugin;
    std::vector<Member> metamod;
    std::string plugin_name = "tolvo-linux.zip";
    std::string metamod_name = "mmsource-linux.tar.gz";
    std::optional<std::string> plugin_comment; // the trusted comment; none: the right one
    std::optional<std::string> metamod_comment;
    bool plugin_other_key = false;
    bool tamper_plugin = false; // bytes changed after signing, the digest made to match
    std::optional<std::uint32_t> newer_gamedata; // a separately published gamedata file
};

// The channel is passed in and not taken from the publication, so that a case can put another
// channel into the manifest while the signed comment keeps the right one. The loader build is
// followed by " dev" here, but listed without it in the feed.
std::string manifest(const Publication& p, std::string_view channel)
{
    return fmt::format(R"({{"version":"{}","channel":"{}","platform":"linux","metamod":"{} dev","gamedata_revision":{}}})",
        p.version, channel, p.metamod_build, p.gamedata_revision);
}

// The order of the members is relied on: tests reach the loader vdf, the binary, the gamedata and
// the manifest as plugin[0] to plugin[3], and the loader's binary as metamod[2]. The contents are
// made from the version and revision at this point, so changing those fields afterwards leaves the
// manifest as it was.
Publication good_release(std::string version = "1.4.0")
{
    Publication p;
    p.version = std::move(version);
    p.plugin = {
        {"addons/metamod/tolvo.vdf", "\"Metamod Plugin\" {}\n"},
        {"addons/tolvo/bin/linuxsteamrt64/tolvo.so", "plugin binary " + p.version},
        {"addons/tolvo/gamedata.json", fmt::format(R"({{"revision":{}}})", p.gamedata_revision)},
        {"addons/tolvo/manifest.json", manifest(p, "stable")},
    };
    p.metamod = {
        {"addons/", "", Member::folder},
        {"addons/metamod/", "", Member::folder},
        {"addons/metamod/bin/linuxsteamrt64/metamod.2.cs2.so", "loader binary"},
        {"addons/metamod.vdf", "\"Plugin\" {}\n"},
    };
    return p;
}

// Runs whole installations: publish fills a folder with a signed release, the loopback server
// hands it out through serve, and prepare installs from it into root_. The folders and the server
// are new for each test, while the two key pairs are made once and shared by the suite.
class Addons : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        keys_ = new fs::path(fs::temp_directory_path() / fmt::format("addons-keys-{}", ::getpid()));
        fs::create_directories(*keys_);
        key_ = new KeyPair(make_key(*keys_, "release"));
        other_ = new KeyPair(make_key(*keys_, "other"));
    }
    static void TearDownTestSuite()
    {
        fs::remove_all(*keys_);
        delete keys_;
        delete key_;
        delete other_;
    }

    void SetUp() override
    {
        served_ = fresh_folder("served");
        root_ = fresh_folder("root");
        server_ = std::make_unique<test_support::LoopbackServer>(
            [this](const test_support::RecordedRequest& request) { return serve(request); });
        // The installation trusts the release key alone; a file signed with the other key must
        // fail.
        public_key_ = *feed::parse_public_key(key_->public_text);
    }
    // The server stops first, because its handler reads from served_.
    void TearDown() override
    {
        server_.reset();
        fs::remove_all(served_);
        fs::remove_all(root_);
    }

    // Maps a request below the stable channel's folder to a file of the same name in served_;
    // anything else is a 404. Files are read at each request, so a test can publish again or
    // delete a file between two runs.
    test_support::CannedAnswer serve(const test_support::RecordedRequest& request)
    {
        std::lock_guard lock(mutex_);
        // Noted before the lookup, so that requests answered with 404 are counted as well.
        served_names_.push_back(request.target);
        constexpr std::string_view prefix = "/plugins/stable/";
        if (!request.target.starts_with(prefix))
            return test_support::http_answer(404);
        auto file = served_ / request.target.substr(prefix.size());
        if (!fs::is_regular_file(file))
            return test_support::http_answer(404);
        auto answer = test_support::http_answer(200, {}, read(file));
        // latest.json lies outside files/ and is sent at once, so a slow link affects just the
        // files that the feed lists.
        if (request.target.starts_with("/plugins/stable/files/"))
            answer.pace = archive_pace_;
        return answer;
    }

    // Returns a copy taken under the lock, as the server may add to the list while a test looks at
    // it.
    std::vector<std::string> requests()
    {
        std::lock_guard lock(mutex_);
        return served_names_;
    }

    // Writes the archives, signs them and writes latest.json.
    void publish(const Publication& p)
    {
        auto plugin = served_ / "files" / p.plugin_name;
        fs::create_directories(plugin.parent_path());
        // A test may publish several times into the same folder, under the same archive names, so
        // the earlier archive is removed before a new one is written.
        fs::remove(plugin);
        write_archive(plugin, p.plugin, false);
        // The trusted comment binds the signature to a file name, version and channel. A test that
        // sets its own comment gets it signed with a good key, so the comment is then the one
        // thing that is wrong.
        auto plugin_signature = sign(p.plugin_other_key ? *other_ : *key_, plugin,
            p.plugin_comment.value_or(fmt::format("file:{} version:{} channel:{}", p.plugin_name, p.version, p.channel)));
        // One bit of the middle byte is flipped after signing. The digest in the feed is taken
        // further down from the changed file and matches it, so only the signature can give the
        // change away.
        if (p.tamper_plugin) {
            auto bytes = read(plugin);
            bytes[bytes.size() / 2] ^= 0x20;
            write(plugin, bytes);
        }
        auto loader = served_ / "files" / p.metamod_name;
        fs::remove(loader);
        // The name decides the format: .tar.gz gives a compressed tar, while another ending, such
        // as .tgz, gets the same format as the plugin's archive.
        write_archive(loader, p.metamod, p.metamod_name.ends_with(".tar.gz"));
        auto loader_signature = sign(*key_, loader,
            p.metamod_comment.value_or(
                fmt::format("file:{} version:{} channel:{}", p.metamod_name, p.metamod_build, p.channel)));
        // Hashes the file when called, which is after any tampering; the signature was made before
        // and is handed in.
        auto entry = [](const std::string& path, const fs::path& file, const std::string& signature) {
            return fmt::format(R"({{"path":"{}","sha256":"{}","signature":{}}})", path, sha256_hex(file),
                json_text(signature));
        };
        std::string gamedata;
        if (p.newer_gamedata) {
            auto file = served_ / "files" / "gamedata.json";
            write(file, fmt::format(R"({{"revision":{},"offsets":{{}}}})", *p.newer_gamedata));
            // Signed for the version of the plugin it belongs to, not for its own revision.
            auto signature = sign(*key_, file, fmt::format("file:gamedata.json version:{} channel:{}", p.version, p.channel));
            gamedata = fmt::format(R"(,"gamedata":{{"{}":{{"revision":{},"path":"files/gamedata.json","sha256":"{}","signature":{}}}}})",
                p.version, *p.newer_gamedata, sha256_hex(file), json_text(signature));
        }
        // The plugin's archive is listed by platform alone, the loader's by build and then
        // platform: the installation finds the loader through the build that the plugin's manifest
        // names.
        write(served_ / "latest.json",
            fmt::format(R"({{"version":"{}","archives":{{"linux":{}}},"metamod":{{"{}":{{"linux":{}}}}}{}}})", p.version,
                entry("files/" + p.plugin_name, plugin, plugin_signature), p.metamod_build,
                entry("files/" + p.metamod_name, loader, loader_signature), gamedata));
    }

    // A signature spans several lines, which JSON does not allow inside a string. Line feeds,
    // quotes and backslashes are escaped and the rest is copied, which is enough for text without
    // other control characters.
    static std::string json_text(std::string_view text)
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

    // One whole run with a new fetcher, as after a fresh start; what carries over between two
    // calls is what lies in root_. Without a generation counter the run cannot be cancelled.
    // Stages are collected in the order they are reported when a list is given.
    feed::AddonsOutcome prepare(std::vector<std::uint8_t>* stages = nullptr, feed::UnpackLimits limits = {},
        feed::FetchPace pace = {})
    {
        auto base = base::Url::parse(server_->base_url("/plugins/stable/"));
        auto fetcher = feed::HttpFetcher::create(*base, nullptr, pace);
        feed::AddonsProgress progress = [stages](std::uint8_t stage) {
            if (stages)
                stages->push_back(stage);
        };
        return feed::prepare_addons(*fetcher, public_key_, Layer::Linux, 3, root_, progress, limits);
    }

    std::vector<std::string> addons_entries()
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(root_ / "addons"))
            names.push_back(entry.path().filename().string());
        // A directory iterator has no fixed order, so the names are sorted to be compared with a
        // written list.
        std::sort(names.begin(), names.end());
        return names;
    }

    static fs::path* keys_;
    static KeyPair* key_;
    static KeyPair* other_;
    fs::path served_;
    fs::path root_;
    std::unique_ptr<test_support::LoopbackServer> server_;
    base::minisign::PublicKey public_key_;
    std::mutex mutex_;
    std::vector<std::string> served_names_;
    // Set by a test before the run that it should slow down.
    std::uint64_t archive_pace_ = 0; // bytes a second the archives are served at; 0: at once
};

fs::path* Addons::keys_ = nullptr;
KeyPair* Addons::key_ = nullptr;
KeyPair* Addons::other_ = nullptr;

// A failure is written as the code of its error, which can be coarser than feed::code of the whole
// outcome: a file over its limit reads "signature" here and "too_large" there.
std::string describe(const feed::AddonsOutcome& outcome)
{
    return std::visit(base::Overloaded{
                          [](const feed::Installed& i) { return "installed " + i.release.to_string(); },
                          [](const feed::UpToDate& u) { return "up_to_date " + u.release.to_string(); },
                          [](const feed::Failed& f) { return std::string(feed::code(f.error)); },
                      },
        outcome);
}

TEST_F(Addons, PublicKeyReadsFromTheKeyFileOrItsLine)
{
    // The public key file is a comment line followed by the key's line. Both the whole file and
    // the second line alone must give the same key, with blank lines and spaces around them
    // ignored; a line cut to 20 characters is refused.
    auto lines = key_->public_text;
    auto bare = lines.substr(lines.find('\n') + 1);
    EXPECT_EQ(feed::parse_public_key(bare), public_key_);
    EXPECT_EQ(feed::parse_public_key("\n\n  " + lines + "\n\n"), public_key_);
    EXPECT_FALSE(feed::parse_public_key("not a key"));
    EXPECT_FALSE(feed::parse_public_key(bare.substr(0, 20)));
}

TEST_F(Addons, AGoodReleaseInstallsWholeAndStaysUpToDate)
{
    publish(good_release());
    std::vector<std::uint8_t> stages;
    EXPECT_EQ(describe(prepare(&stages)), "installed 1.4.0-gd7");
    // The list keeps repeats, and stage 1 is reported twice in this run.
    EXPECT_EQ(stages, (std::vector<std::uint8_t>{0, 1, 1, 2}));
    auto whole = feed::whole_current_release(Layer::Linux, root_);
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->to_string(), "1.4.0-gd7");
    auto folder = root_ / "addons/1.4.0-gd7";
    EXPECT_EQ(read(folder / "addons/tolvo/bin/linuxsteamrt64/tolvo.so"), "plugin binary 1.4.0");
    EXPECT_EQ(read(folder / "addons/metamod/bin/linuxsteamrt64/metamod.2.cs2.so"), "loader binary");
    EXPECT_EQ(read(folder / "addons/metamod.vdf"), "\"Plugin\" {}\n");
    EXPECT_EQ(read(root_ / "addons/current"), "1.4.0-gd7\n");
    EXPECT_EQ(read(root_ / "addons/installed"), "1.4.0-gd7\n");
    EXPECT_EQ(feed::read_manifest(root_)->metamod, "2.0.0-git1300 dev");
    EXPECT_FALSE(fs::exists(root_ / "downloads/left-over.zip"));
    // Windows is not whole from Linux files.
    EXPECT_FALSE(feed::whole_current_release(Layer::Windows, root_));

    auto before = requests().size();
    EXPECT_EQ(describe(prepare()), "up_to_date 1.4.0-gd7");
    EXPECT_EQ(requests().size(), before + 1) << "only latest.json is read again";
}

// Follows the folders and the mark through an upgrade and two older feeds. A successful run
// removes the folder of the release before, and an older feed changes nothing while 1.5.0 is
// whole.
TEST_F(Addons, ANewerReleaseReplacesTheOldFolderAndAnOlderOneIsNotInstalled)
{
    publish(good_release("1.4.0"));
    ASSERT_EQ(describe(prepare()), "installed 1.4.0-gd7");
    publish(good_release("1.5.0"));
    EXPECT_EQ(describe(prepare()), "installed 1.5.0-gd7");
    EXPECT_EQ(addons_entries(), (std::vector<std::string>{"1.5.0-gd7", "current", "installed"}));
    publish(good_release("1.4.0"));
    EXPECT_EQ(describe(prepare()), "up_to_date 1.5.0-gd7");
    // With the release gone, an older feed still installs nothing.
    fs::remove_all(root_ / "addons/1.5.0-gd7");
    // The installed file still says 1.5.0-gd7, so 1.4.0 is below the mark, and with no whole
    // release left the answer is no_release and not up_to_date.
    EXPECT_EQ(describe(prepare()), "no_release");
}

// The archive carries revision 7 and the feed offers a separate file of revision 9 for the same
// version. The higher one names the release, 1.4.0-gd9, and its bytes take the place of the
// archive's gamedata.json.
TEST_F(Addons, ANewerGamedataFileMakesANewRevisionOfTheSameVersion)
{
    publish(good_release());
    ASSERT_EQ(describe(prepare()), "installed 1.4.0-gd7");
    auto p = good_release();
    p.newer_gamedata = 9;
    publish(p);
    EXPECT_EQ(describe(prepare()), "installed 1.4.0-gd9");
    EXPECT_EQ(read(root_ / "addons/1.4.0-gd9/addons/tolvo/gamedata.json"), R"({"revision":9,"offsets":{}})");
}

// Each case spoils one thing in a release 1.1.0 that is newer than the installed 1.0.0, so it is
// not turned away for its age before the check in question is reached. Afterwards the old release
// must still be current, whole and unchanged.
TEST_F(Addons, BadReleasesAreRefusedAndLeaveTheInstalledOneAlone)
{
    publish(good_release("1.0.0"));
    ASSERT_EQ(describe(prepare()), "installed 1.0.0-gd7");
    auto installed = read(root_ / "addons/1.0.0-gd7/addons/tolvo/bin/linuxsteamrt64/tolvo.so");

    // The player is told the release failed verification; the code the run is logged with says which check
    // refused it.
    struct Case {
        std::string name;
        std::function<void(Publication&)> spoil;
        // Compared with feed::code of the outcome, while the field below is compared with
        // describe.
        std::string logged;
        std::string outcome = "signature";
    };
    const std::vector<Case> cases = {
        {"tampered archive", [](Publication& p) { p.tamper_plugin = true; }, "signature"},
        {"signed by another key", [](Publication& p) { p.plugin_other_key = true; }, "signature"},
        {"comment for another file",
            [](Publication& p) { p.plugin_comment = "file:other.zip version:1.1.0 channel:stable"; }, "signature"},
        {"comment for another version",
            [](Publication& p) { p.plugin_comment = "file:tolvo-linux.zip version:1.0.9 channel:stable"; },
            "signature"},
        {"comment for another channel",
            [](Publication& p) { p.plugin_comment = "file:tolvo-linux.zip version:1.1.0 channel:beta"; }, "signature"},
        {"loader comment for another version",
            [](Publication& p) { p.metamod_comment = "file:mmsource-linux.tar.gz version:1.1.0 channel:stable"; },
            "signature"},
        {"plugin archive with a link",
            [](Publication& p) { p.plugin[1] = {p.plugin[1].name, "/etc/passwd", Member::link}; }, "link"},
        {"loader archive with a link",
            [](Publication& p) { p.metamod.push_back({"addons/metamod/evil.so", "/etc/passwd", Member::link}); },
            "link"},
        {"loader archive with a pipe",
            [](Publication& p) { p.metamod.push_back({"addons/metamod/pipe", "", Member::pipe}); },
            "unexpected_member"},
        {"doubled plugin member", [](Publication& p) { p.plugin[2] = p.plugin[1]; }, "unexpected_member"},
        {"extra plugin member", [](Publication& p) { p.plugin.push_back({"addons/tolvo/extra.txt", "x"}); },
            "unexpected_member"},
        {"Windows binary in a Linux archive",
            [](Publication& p) { p.plugin[1].name = "addons/tolvo/bin/win64/tolvo.dll"; }, "unexpected_member"},
        {"plugin folder member", [](Publication& p) { p.plugin[0] = {"addons/metamod/", "", Member::folder}; },
            "unexpected_member"},
        {"zero-byte plugin file", [](Publication& p) { p.plugin[1].content.clear(); }, "incomplete"},
        {"manifest for another channel",
            [](Publication& p) { p.plugin[3].content = manifest(p, "beta"); }, "manifest"},
        {"loader writes into the plugin folder",
            [](Publication& p) { p.metamod.push_back({"addons/tolvo/bin/linuxsteamrt64/x.so", "x"}); }, "unsafe_path"},
        {"loader overwrites a plugin file",
            [](Publication& p) { p.metamod.push_back({"addons/metamod/tolvo.vdf", "x"}); }, "unexpected_member"},
        {"feed path climbing out of its folder", [](Publication& p) { p.plugin_name = "../files/tolvo-linux.zip"; },
            "unsafe_path"},
        {"loader member outside addons", [](Publication& p) { p.metamod.push_back({"cfg/x.cfg", "x"}); },
            "unsafe_path"},
        {"loader member climbing out",
            [](Publication& p) { p.metamod.push_back({"addons/../../../etc/x.cfg", "x"}); }, "unsafe_path"},
        {"loader without its binary", [](Publication& p) { p.metamod.erase(p.metamod.begin() + 2); }, "incomplete"},
        {"loader as .tgz", [](Publication& p) { p.metamod_name = "mmsource-linux.tgz"; }, "not_an_archive"},
        {"unknown loader build", [](Publication& p) { p.plugin[3].content = manifest(p, "stable");
            // The feed still lists only 2.0.0-git1300, so the build that the manifest now names
            // has no entry there. The two build names are both 13 characters long.
            p.plugin[3].content.replace(p.plugin[3].content.find("2.0.0-git1300"), 13, "9.9.9-git0000"); },
            "no_release", "no_release"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto p = good_release("1.1.0");
        // Spoilt before it is published, so the archives are signed and hashed with the bad
        // content in them. The signature is then good, and it is the rule for members or manifests
        // that has to refuse them.
        c.spoil(p);
        publish(p);
        auto outcome = prepare();
        EXPECT_EQ(describe(outcome), c.outcome);
        EXPECT_EQ(feed::code(outcome), c.logged);
        // No folder of 1.1.0 and no half-made one may be left beside the installed release.
        EXPECT_EQ(addons_entries(), (std::vector<std::string>{"1.0.0-gd7", "current", "installed"}));
        EXPECT_EQ(feed::whole_current_release(Layer::Linux, root_)->to_string(), "1.0.0-gd7");
        EXPECT_EQ(read(root_ / "addons/1.0.0-gd7/addons/tolvo/bin/linuxsteamrt64/tolvo.so"), installed);
        EXPECT_FALSE(fs::exists(root_ / "downloads/left-over.zip"));
    }
}

// What the archives unpack to is counted as it is copied, through the same unpacking whatever the limits: a file of
// the file limit and a release of the total limit install, a file or a release a byte past either fails the run as
// a bad release and installs nothing.
TEST_F(Addons, UnpackedFilesMeetTheFileAndTotalLimits)
{
    auto p = good_release();
    // Far above the other members, so this one file decides whether the file limit is met.
    const std::uint64_t largest = 100000;
    p.metamod[2].content = std::string(largest, 'x');
    std::uint64_t total = 0;
    // Folder members have no content and add nothing, so the total is the sum of the files' bytes.
    for (const auto* members : {&p.plugin, &p.metamod})
        for (const Member& member : *members)
            total += member.content.size();
    publish(p);
    struct Case {
        const char* name;
        feed::UnpackLimits limits;
        std::string outcome;
    };
    // The failing cases come first and the good one last: once the release is installed, a further
    // run would be up to date and would not unpack anything.
    const Case cases[] = {
        {"AFileOverItsLimit", {largest - 1, total}, "signature"},
        {"AllFilesOverTheirLimit", {largest, total - 1}, "signature"},
        {"BothAtTheirLimits", {largest, total}, "installed 1.4.0-gd7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto outcome = prepare(nullptr, c.limits);
        EXPECT_EQ(describe(outcome), c.outcome);
        if (c.outcome == "signature") {
            EXPECT_EQ(feed::code(outcome), "too_large") << "logged for what it is";
            EXPECT_FALSE(feed::whole_current_release(Layer::Linux, root_));
            EXPECT_FALSE(fs::exists(root_ / "addons/1.4.0-gd7"));
        }
    }
    EXPECT_EQ(read(root_ / "addons/1.4.0-gd7/addons/metamod/bin/linuxsteamrt64/metamod.2.cs2.so").size(), largest);
}

// Faults of latest.json itself, be it missing, unreadable or without an entry for this platform,
// give no_release. Once a release is listed, a file that cannot be had counts as a bad release,
// and offline is kept for a server that cannot be reached.
TEST_F(Addons, FeedFailuresAreNoReleaseOrOffline)
{
    EXPECT_EQ(describe(prepare()), "no_release") << "latest.json is missing";
    // The leading zero in 04 makes the version invalid.
    write(served_ / "latest.json", R"({"version":"1.04.0"})");
    EXPECT_EQ(describe(prepare()), "no_release");
    write(served_ / "latest.json", R"({"version":"1.4.0","archives":{"windows":{}}})");
    EXPECT_EQ(describe(prepare()), "no_release");
    publish(good_release());
    fs::remove(served_ / "files/tolvo-linux.zip");
    EXPECT_EQ(describe(prepare()), "signature") << "a listed file the storage lacks";
    // A feed path that leaves the feed base is refused before anything is asked for.
    auto text = read(served_ / "latest.json");
    // The text replaced is 21 characters long. From /plugins/stable/ the new path leads to
    // /plugins/x.zip, one folder above the base.
    text.replace(text.find("files/tolvo-linux.zip"), 21, "files/../../x.zip");
    write(served_ / "latest.json", text);
    auto before = requests().size();
    EXPECT_EQ(describe(prepare()), "signature");
    // The one request is for latest.json.
    EXPECT_EQ(requests().size(), before + 1);

    // The port is noted before the server goes, so the address is one where nothing listens any
    // more.
    auto port = server_->port();
    server_.reset();
    auto base = base::Url::parse(fmt::format("http://127.0.0.1:{}/plugins/stable/", port));
    auto fetcher = feed::HttpFetcher::create(*base, nullptr);
    EXPECT_EQ(describe(feed::prepare_addons(*fetcher, public_key_, Layer::Linux, 3, root_, {})), "offline");
}

// A slow link brings an archive in longer than the time between two reads: the whole download is given the time
// its length takes at the slowest rate the fetcher waits for, and only one slower than that fails, said as too slow
// rather than offline. Here with the limits scaled down, 2 s between reads for a 60 s one, and an archive of 3 MiB
// at 1 MiB a second for one of 128 MiB at 1 MB a second.
TEST_F(Addons, ASlowLinkBringsAnArchiveLongerThanTheReadGapAndOnlyOneTooSlowFailsAsSuch)
{
    Publication p = good_release();
    std::string filler(3 << 20, '\0');
    // A xorshift generator with a fixed, nonzero start: each run makes the same bytes, and a start
    // of zero would yield nothing but zeros.
    std::uint64_t state = 0x9E3779B97F4A7C15ull; // incompressible bytes, so the archive is as long as they are
    for (char& c : filler) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        c = static_cast<char>(state);
    }
    p.metamod.push_back({"addons/metamod/bin/linuxsteamrt64/filler.bin", filler});
    publish(p);
    // Had the filler been compressed, the archive would arrive too quickly for the times below to
    // mean anything.
    ASSERT_GT(fs::file_size(served_ / "files/mmsource-linux.tar.gz"), std::uintmax_t{3} << 20);
    // 1 MiB a second, so the 3 MiB take about 3 s, which is longer than the read gap of 2 s.
    archive_pace_ = 1 << 20;
    const std::chrono::milliseconds read_gap{2000};

    // At 256 KiB a second the archive's 3 MiB are given 12 s and more beside the gap.
    EXPECT_EQ(describe(prepare(nullptr, {}, {read_gap, 256 << 10})), "installed 1.4.0-gd7");
    EXPECT_EQ(read(root_ / "addons/1.4.0-gd7/addons/metamod/bin/linuxsteamrt64/filler.bin"), filler);

    // At 8 MiB a second they are given under 2.5 s in all, and the link takes 3.
    fs::remove_all(root_);
    // With an empty root there is no whole release, so the archive has to be downloaded again.
    fs::create_directories(root_);
    EXPECT_EQ(describe(prepare(nullptr, {}, {read_gap, 8 << 20})), "download_slow");
    // A download given up for its time must leave no release behind as the current one.
    EXPECT_FALSE(fs::exists(root_ / "addons/current"));
}

// The loader's archive is unpacked by the end of its name: a name of the ending alone is a tar.gz too.
TEST_F(Addons, ALoaderNamedOnlyByItsEndingIsUnpackedByIt)
{
    for (const char* name : {".tar.gz", "x.tar.gz"}) {
        SCOPED_TRACE(name);
        // The version is the same for both names, so without an empty root the second run would be
        // up to date and would not unpack the loader.
        fs::remove_all(root_);
        fs::create_directories(root_);
        Publication p = good_release();
        p.metamod_name = name;
        publish(p);
        EXPECT_EQ(describe(prepare()), "installed 1.4.0-gd7");
        EXPECT_EQ(read(root_ / "addons/1.4.0-gd7/addons/metamod.vdf"), "\"Plugin\" {}\n");
    }
}

// The default pace gives 60 s plus the length at 64 KiB a second, rounded up to the millisecond:
// 65536 bytes add 1 s, one byte more adds another 1 ms, and 128 MiB add 2048 s.
TEST(FetchPace, TheWholeTimeGrowsWithTheLengthAndHasTheReadGapBeside)
{
    const feed::FetchPace pace;
    EXPECT_EQ(feed::whole_request_time(pace, 0), std::chrono::seconds(60));
    EXPECT_EQ(feed::whole_request_time(pace, 64 << 10), std::chrono::seconds(61));
    EXPECT_EQ(feed::whole_request_time(pace, (64 << 10) + 1), std::chrono::milliseconds(61'001));
    EXPECT_EQ(feed::whole_request_time(pace, std::uint64_t{128} << 20), std::chrono::seconds(60 + 2048));
}

// The version offered equals the recorded one, so comparing names would call it up to date. The
// missing loader binary makes the folder not whole, and the run installs the same release over it.
TEST_F(Addons, ARunRepairsADamagedRelease)
{
    publish(good_release());
    ASSERT_EQ(describe(prepare()), "installed 1.4.0-gd7");
    fs::remove(root_ / "addons/1.4.0-gd7/addons/metamod/bin/linuxsteamrt64/metamod.2.cs2.so");
    ASSERT_FALSE(feed::whole_current_release(Layer::Linux, root_));
    EXPECT_EQ(describe(prepare()), "installed 1.4.0-gd7");
    EXPECT_EQ(feed::whole_current_release(Layer::Linux, root_)->to_string(), "1.4.0-gd7");
    EXPECT_EQ(read(root_ / "addons/1.4.0-gd7/addons/metamod/bin/linuxsteamrt64/metamod.2.cs2.so"), "loader binary");
}

TEST_F(Addons, AReleaseFolderThatIsALinkIsNotWhole)
{
    publish(good_release());
    ASSERT_EQ(describe(prepare()), "installed 1.4.0-gd7");
    // The files stay complete behind the link, so it is the link alone that makes the release not
    // whole.
    fs::rename(root_ / "addons/1.4.0-gd7", root_ / "elsewhere");
    fs::create_directory_symlink(root_ / "elsewhere", root_ / "addons/1.4.0-gd7");
    EXPECT_FALSE(feed::whole_current_release(Layer::Linux, root_));
    // The next run replaces the link with a real folder and leaves its target alone.
    EXPECT_EQ(describe(prepare()), "installed 1.4.0-gd7");
    EXPECT_TRUE(feed::whole_current_release(Layer::Linux, root_));
    // Removing the link must not follow it, or the files in the moved folder would go too.
    EXPECT_TRUE(fs::exists(root_ / "elsewhere/addons/tolvo/manifest.json"));
}

TEST_F(Addons, AHomeResetRemovesTheAddonsAndTheLayerAndTheNextRunInstallsAgain)
{
    publish(good_release());
    ASSERT_EQ(describe(prepare()), "installed 1.4.0-gd7");
    // The release is damaged before the reset, so the check at the end shows that the file came
    // from a new installation and not from one that survived.
    fs::remove(root_ / "addons/1.4.0-gd7/addons/tolvo/gamedata.json");
    // One planted file for each part of the home: the data must outlive the reset, while the game
    // layer and the left-over download must not.
    write(root_ / "data/gameserver.json", "{}");
    write(root_ / "game/csgo/gameinfo.gi", "layer");
    write(root_ / "downloads/left-over.zip", "x");

    ASSERT_TRUE(local_server::play::reset_home(root_));
    EXPECT_FALSE(fs::exists(root_ / "addons/1.4.0-gd7"));
    EXPECT_FALSE(fs::exists(root_ / "game"));
    EXPECT_TRUE(fs::exists(root_ / "data/gameserver.json"));
    EXPECT_FALSE(fs::exists(root_ / "downloads/left-over.zip"));

    // The newest release ever installed is the one recorded, so the same release goes in again.
    EXPECT_EQ(describe(prepare()), "installed 1.4.0-gd7");
    EXPECT_EQ(feed::whole_current_release(Layer::Linux, root_)->to_string(), "1.4.0-gd7");
    EXPECT_EQ(read(root_ / "addons/1.4.0-gd7/addons/tolvo/gamedata.json"), R"({"revision":7})");
}

TEST_F(Addons, AHomeResetKeepsTheNewestInstalledRelease)
{
    // Here current is ahead of the installed mark. The reset deletes current, so it has to raise
    // the mark to 1.4.0-gd7 first, or the knowledge of the newest release would be lost with it.
    write(root_ / "addons/current", "1.4.0-gd7\n");
    write(root_ / "addons/installed", "1.2.0-gd1\n");
    // A single file, so the folder is not a whole release; the mark is raised from current all the
    // same.
    write(root_ / "addons/1.4.0-gd7/addons/x", "x");
    ASSERT_TRUE(local_server::play::reset_home(root_));
    EXPECT_FALSE(fs::exists(root_ / "addons/1.4.0-gd7"));
    EXPECT_FALSE(fs::exists(root_ / "addons/current"));
    EXPECT_EQ(read(root_ / "addons/installed"), "1.4.0-gd7\n");
    // So an older feed installs nothing afterwards.
    publish(good_release("1.3.0"));
    // 1.3.0 lies between the old mark of 1.2.0 and the raised one of 1.4.0, so it would be
    // installed if the reset had not raised the mark.
    EXPECT_EQ(describe(prepare()), "no_release");
}

} // namespace
