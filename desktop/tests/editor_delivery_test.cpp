// The editor's delivery and start: the feed and the signed archive from a loopback release storage (archives
// written and signed at test time), the unpacking beside the installed editor, and the start of the stand-in
// editor, which records its folder and arguments.
#include "desktop/editor/desktop_editor.h"

#include "i18n/tests/log_capture.h"
#include "platform/editor_archive.h"
#include "platform/process.h"
#include "platform/tests/temp_folder.h"
#include "test-support/loopback_server.h"
#include "test-support/signed_archives.h"

#include "base/base64.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using desktop::editor::DesktopEditor;
using desktop::editor::FeedSource;
using desktop::editor::program_name;
// The program file the setup installs and the launcher looks for.
constexpr std::string_view program = program_name;
using test_support::ArchiveMember;

std::vector<std::string> lines_of(const fs::path& file)
{
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::string json_escaped(std::string_view text)
{
    std::string out;
    for (char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out;
}

bool wait_for(const fs::path& file)
{
    for (int i = 0; i < 2000 && !fs::exists(file); ++i)
        std::this_thread::sleep_for(10ms);
    return fs::exists(file);
}

std::vector<ArchiveMember> editor_members(const std::string& marker)
{
    return {{std::string(program), test_support::read_whole(STAND_IN_EDITOR_PROGRAM), ArchiveMember::file, true},
            {"data/", "", ArchiveMember::folder},
            {"data/marker.txt", marker}};
}

struct Publication {
    std::string version = "1.4.0";
    std::vector<ArchiveMember> members = editor_members("one");
    std::optional<std::string> feed{}; // the feed's text; none: the right one
    test_support::SignatureForm form = test_support::SignatureForm::prehashed;
    bool other_key = false;
    bool tamper = false;             // a byte changed after signing
    std::optional<std::size_t> cut{};  // the archive cut to this size before signing
    int feed_status = 200;
    bool announce_length = true;
    std::string signature_padding{};   // JSON text added around the signature's base64 text
};

class EditorDelivery : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        keys_ = new platform::testing::TempFolder();
        key_ = new test_support::KeyPair(test_support::make_key(keys_->path(), "release"));
        other_ = new test_support::KeyPair(test_support::make_key(keys_->path(), "other"));
    }
    static void TearDownTestSuite()
    {
        delete key_;
        delete other_;
        delete keys_;
    }

    void SetUp() override
    {
        server_ = std::make_unique<test_support::LoopbackServer>(
            [this](const test_support::RecordedRequest& request) { return serve(request); });
        ::setenv("STAND_IN_EDITOR_RECORD", record().c_str(), 1);
    }
    void TearDown() override
    {
        server_.reset();
        ::unsetenv("STAND_IN_EDITOR_RECORD");
    }

    fs::path folder() const { return folder_.path() / "app" / "editor"; }
    fs::path record() const { return folder_.path() / "editor-record.txt"; }
    FeedSource source() const
    {
        return {server_->base_url("/editor/latest.json"), " \n" + base::base64_encode(key_->public_text) + "\n "};
    }

    void publish(const Publication& p)
    {
        auto file = folder_.path() / "editor.tar.gz";
        test_support::write_archive(file, p.members, true);
        auto bytes = test_support::read_whole(file);
        if (p.cut) {
            bytes.resize(*p.cut);
            std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
        }
        auto signature = test_support::sign(p.other_key ? *other_ : *key_, file, "editor " + p.version, p.form);
        if (p.tamper)
            bytes[bytes.size() / 2] ^= 0x5a;
        std::lock_guard lock(mutex_);
        publication_ = p;
        archive_ = std::move(bytes);
        feed_ = p.feed.value_or(R"({"version":")" + json_escaped(p.version) + R"(","platforms":{"linux-x86_64":{"url":")"
                                + server_->base_url("/files/editor.tar.gz") + R"(","signature":")"
                                + p.signature_padding + base::base64_encode(signature) + p.signature_padding
                                + R"("}}})");
    }

    test_support::CannedAnswer serve(const test_support::RecordedRequest& request)
    {
        std::lock_guard lock(mutex_);
        if (request.target == "/editor/latest.json")
            return test_support::http_answer(publication_.feed_status, {}, feed_);
        if (request.target == "/files/editor.tar.gz") {
            if (!publication_.announce_length)
                return {"HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + archive_, 0ms, true};
            return test_support::http_answer(200, {}, archive_);
        }
        return test_support::http_answer(404);
    }

    std::string install(std::uint64_t limit = desktop::editor::archive_limit)
    {
        auto installed = desktop::editor::install_editor(source(), folder(), {}, limit);
        return installed ? std::string() : installed.error().to_string();
    }

    std::string version_json() const { return test_support::read_whole(folder() / "version.json"); }

    static platform::testing::TempFolder* keys_;
    static test_support::KeyPair* key_;
    static test_support::KeyPair* other_;

    LogCapture log_;
    platform::testing::TempFolder folder_;
    std::unique_ptr<test_support::LoopbackServer> server_;
    std::mutex mutex_;
    Publication publication_;
    std::string archive_;
    std::string feed_;
};

platform::testing::TempFolder* EditorDelivery::keys_ = nullptr;
test_support::KeyPair* EditorDelivery::key_ = nullptr;
test_support::KeyPair* EditorDelivery::other_ = nullptr;

TEST_F(EditorDelivery, DeliveredAndStartedOnAnArena)
{
    publish({});
    DesktopEditor editor(folder(), std::nullopt, source());
    EXPECT_TRUE(editor.can_install());
    EXPECT_EQ(editor.open_arena("arena-1"), ports::EditorStart::NotInstalled);
    EXPECT_FALSE(fs::exists(record()));

    auto installed = editor.install_job()();
    ASSERT_TRUE(installed.has_value()) << ports::to_string(installed.error());
    EXPECT_EQ(log_.count("info editor.install: downloading the arena editor version=1.4.0 url=" +
                         server_->base_url("/files/editor.tar.gz")),
              1u);
    EXPECT_EQ(version_json(), R"({"version":"1.4.0"})");
    EXPECT_EQ(test_support::read_whole(folder() / "data" / "marker.txt"), "one");
    EXPECT_FALSE(fs::exists(folder().parent_path() / "editor.part"));
    EXPECT_FALSE(fs::exists(folder().parent_path() / "editor.old"));

    // An id with spaces and quotes reaches the editor as one argument, in the editor's own folder.
    EXPECT_EQ(editor.open_arena("a \"b\" c"), ports::EditorStart::Started);
    ASSERT_TRUE(wait_for(record()));
    EXPECT_EQ(lines_of(record()), (std::vector<std::string>{folder().string(), "--open-arena", "a \"b\" c"}));
    EXPECT_EQ(log_.count("info editor.start: starting the arena editor path=" + (folder() / program).string() +
                         " arguments=2"),
              1u);
}

TEST_F(EditorDelivery, SignatureFormsAndTexts)
{
    publish({.form = test_support::SignatureForm::legacy, .signature_padding = "\\n  "});
    EXPECT_EQ(install(), "");
    publish({.version = "1.5.0", .signature_padding = "*"});
    EXPECT_EQ(install(), "the signature is not base64 text");
    publish({.version = "1.5.0", .other_key = true});
    EXPECT_EQ(install(), "the editor archive was signed with another key");
    EXPECT_EQ(version_json(), R"({"version":"1.4.0"})");

    auto bad_key = FeedSource{source().address, "not base64!"};
    auto installed = desktop::editor::install_editor(bad_key, folder());
    EXPECT_EQ(installed.error().to_string(), "the update key is not base64 text");
}

TEST_F(EditorDelivery, FeedFaults)
{
    struct Case {
        const char* name;
        std::string feed;
        int status;
        std::string error;
    };
    const Case cases[] = {
        {"PlatformLookedAtFirst", R"({"platforms":{"windows-x86_64":{}}})", 200,
         "the editor feed has nothing for linux-x86_64"},
        {"EntryNotAnObject", R"({"version":"1","platforms":{"linux-x86_64":"x"}})", 200,
         "the editor feed has nothing for linux-x86_64"},
        {"Array", "[1,2]", 200, "the editor feed has nothing for linux-x86_64"},
        {"NumberVersion", R"({"version":1,"platforms":{"linux-x86_64":{"url":"http://x/","signature":"x"}}})", 200,
         "the editor feed has no version"},
        {"EmptyUrl", R"({"version":"1","platforms":{"linux-x86_64":{"url":"","signature":"x"}}})", 200,
         "the editor feed has no address"},
        {"NoSignature", R"({"version":"1","platforms":{"linux-x86_64":{"url":"http://x/"}}})", 200,
         "the editor feed has no signature"},
        {"NotFound", "{}", 404, "reading the editor feed: the answer's status was 404"},
        {"LongVersion",
         R"({"version":")" + std::string(desktop::editor::longest_version + 1, '7') +
             R"(","platforms":{"linux-x86_64":{"url":"http://x/","signature":"x"}}})",
         200, "the editor feed's version is longer than 64 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        publish({.feed = c.feed, .feed_status = c.status});
        EXPECT_EQ(install(), c.error);
    }
    publish({.feed = "not json"});
    EXPECT_TRUE(install().starts_with("the editor feed is not JSON: ")) << install();
    // A feed is a few hundred bytes; an answer without end is not held in memory.
    Publication endless;
    endless.feed = std::string(desktop::editor::feed_limit + 1, ' ') + "{}";
    publish(endless);
    EXPECT_EQ(install(), "reading the editor feed: the answer is larger than 1048576 bytes");
    EXPECT_FALSE(fs::exists(folder().parent_path()));

    // The longest version, every byte of it escaped, is installed and read back.
    const std::string longest(desktop::editor::longest_version, '"');
    publish({.version = longest});
    EXPECT_EQ(install(), "");
    EXPECT_EQ(version_json(), R"({"version":")" + json_escaped(longest) + R"("})");
}

TEST_F(EditorDelivery, SizeLimitWithAndWithoutAnnouncedLength)
{
    publish({});
    auto size = archive_.size();
    for (bool announced : {true, false}) {
        SCOPED_TRACE(announced);
        publish({.announce_length = announced});
        EXPECT_EQ(install(size - 1), "the editor archive is too large");
        EXPECT_EQ(install(size), "");
    }
}

// What a signed archive unpacks to is measured before a byte of it is written, against the limit the setup's road
// has too: an archive of some hundred KB past it is refused and the installed editor stays; one at it is installed.
TEST_F(EditorDelivery, AnArchivePastTheUnpackLimitIsRefusedBeforeAnythingIsWritten)
{
    publish({});
    ASSERT_EQ(install(), "");
    constexpr std::uint64_t limit = platform::editor_archive::unpack_limit;
    const auto members = editor_members("two");
    std::uint64_t small = 0;
    for (const auto& member : members)
        small += member.content.size();
    struct Case {
        const char* name;
        std::uint64_t past; // bytes past the limit
        std::string error;  // empty: installed
    };
    const Case cases[] = {
        {"OneBytePast", 1, "unpacking the editor: unpacking the editor archive: the archive unpacks to more than "
                           "536870912 bytes"},
        {"AtTheLimit", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto big = members;
        big.push_back({"data/zeros", "", ArchiveMember::file, false, limit - small + c.past});
        publish({.version = "2.0.0", .members = big});
        EXPECT_LT(archive_.size(), 4u << 20) << "the signed archive is small";
        EXPECT_EQ(install(), c.error);
        EXPECT_FALSE(fs::exists(folder().parent_path() / "editor.part"));
        if (c.error.empty()) {
            EXPECT_EQ(fs::file_size(folder() / "data" / "zeros"), limit - small);
            EXPECT_EQ(test_support::read_whole(folder() / "data" / "marker.txt"), "two");
        } else {
            EXPECT_EQ(test_support::read_whole(folder() / "data" / "marker.txt"), "one");
            EXPECT_FALSE(fs::exists(folder() / "data" / "zeros"));
        }
    }
}

// A bad archive, or one that breaks off while it is unpacked, leaves the installed editor as it was and working.
TEST_F(EditorDelivery, FailuresLeaveTheInstalledEditorWorking)
{
    publish({});
    ASSERT_EQ(install(), "");
    std::string base = "unpacking the editor: ";
    auto inner = editor_members("two");
    inner[0].name = "bin/" + std::string(program);
    struct Case {
        const char* name;
        Publication publication;
        std::string error; // its start
    };
    const Case cases[] = {
        {"Tampered", {.version = "2.0.0", .members = editor_members("two"), .tamper = true},
         "the signature does not match the editor archive"},
        {"BrokenOffMidway", {.version = "2.0.0", .members = editor_members("two"), .cut = 20000},
         base + "unpacking the editor archive: "},
        {"ProgramInAFolder", {.version = "2.0.0", .members = inner}, base + "the editor archive holds no " + std::string(program)},
        {"ProgramIsAFolder", {.version = "2.0.0", .members = {{std::string(program) + "/", "", ArchiveMember::folder}}},
         base + "the editor archive holds no " + std::string(program)},
        {"LeadsOutside", {.version = "2.0.0", .members = {{"../outside.txt", "x"}}},
         base + "unpacking the editor archive: the member ../outside.txt has a name that leads outside"},
        {"Link", {.version = "2.0.0", .members = {{std::string(program), "/bin/sh", ArchiveMember::link}}},
         base + "unpacking the editor archive: the member " + std::string(program) + " is neither a file nor a folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        publish(c.publication);
        auto error = install();
        EXPECT_TRUE(error.starts_with(c.error)) << error;
        EXPECT_EQ(version_json(), R"({"version":"1.4.0"})");
        EXPECT_EQ(test_support::read_whole(folder() / "data" / "marker.txt"), "one");
        EXPECT_FALSE(fs::exists(folder_.path() / "app" / "outside.txt"));
        EXPECT_FALSE(fs::exists(folder_.path() / "app" / "editor.part")) << "a failed unpack leaves no half editor";
        fs::remove(record());
        DesktopEditor editor(folder(), std::nullopt, source());
        EXPECT_EQ(editor.start(), ports::EditorStart::Started);
        EXPECT_TRUE(wait_for(record()));
    }
}

TEST_F(EditorDelivery, AnArchiveVersionFileIsReplacedAndVersionsAreEscaped)
{
    auto members = editor_members("one");
    members.push_back({"version.json", R"({"version":"from the archive"})"});
    publish({.version = "1.4.0 \"beta\" \\ x", .members = members});
    ASSERT_EQ(install(), "");
    EXPECT_EQ(version_json(), R"({"version":"1.4.0 \"beta\" \\ x"})");
}

TEST(EditorUnpacking, SwapStepsAndLeftovers)
{
    platform::testing::TempFolder temp;
    auto folder = temp.path() / "editor";
    auto archive_file = temp.path() / "a.tar.gz";
    test_support::write_archive(archive_file, editor_members("new"), true);
    auto archive = test_support::read_whole(archive_file);
    auto old_editor = [&] {
        fs::remove_all(folder);
        fs::create_directories(folder / "data");
        std::ofstream(folder / "data" / "marker.txt") << "old";
    };

    // Leftovers of an interrupted install are removed first.
    old_editor();
    fs::create_directories(temp.path() / "editor.part" / "x");
    fs::create_directories(temp.path() / "editor.old" / "y");
    ASSERT_TRUE(desktop::editor::unpack_editor(archive, "1", folder).has_value());
    EXPECT_EQ(test_support::read_whole(folder / "data" / "marker.txt"), "new");
    EXPECT_FALSE(fs::exists(temp.path() / "editor.part"));
    EXPECT_FALSE(fs::exists(temp.path() / "editor.old"));

    // A move refused four times is tried again until it goes through.
    old_editor();
    int refusals = 0;
    auto refuse_four = [&](const fs::path& from, const fs::path& to) {
        if (refusals < 4) {
            ++refusals;
            return std::make_error_code(std::errc::permission_denied);
        }
        std::error_code error;
        fs::rename(from, to, error);
        return error;
    };
    auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(desktop::editor::unpack_editor(archive, "2", folder, refuse_four).has_value());
    EXPECT_GE(std::chrono::steady_clock::now() - started, 780ms);
    EXPECT_EQ(test_support::read_whole(folder / "version.json"), R"({"version":"2"})");

    // When the new editor cannot be put in place, the previous one goes back.
    old_editor();
    auto refuse_part = [&](const fs::path& from, const fs::path& to) {
        if (from.filename() == "editor.part")
            return std::make_error_code(std::errc::io_error);
        std::error_code error;
        fs::rename(from, to, error);
        return error;
    };
    auto failed = desktop::editor::unpack_editor(archive, "3", folder, refuse_part);
    ASSERT_FALSE(failed.has_value());
    EXPECT_TRUE(failed.error().to_string().starts_with("putting the editor in place: "));
    EXPECT_EQ(test_support::read_whole(folder / "data" / "marker.txt"), "old");
    EXPECT_FALSE(fs::exists(temp.path() / "editor.part"));
    EXPECT_FALSE(fs::exists(temp.path() / "editor.old"));

    // A previous editor left aside (no editor folder) is put back, not removed as a leftover.
    fs::remove_all(temp.path() / "editor.part");
    fs::rename(folder, temp.path() / "editor.old");
    auto refuse_all_parts = [&](const fs::path& from, const fs::path& to) {
        if (from.filename() == "editor.part")
            return std::make_error_code(std::errc::io_error);
        std::error_code error;
        fs::rename(from, to, error);
        return error;
    };
    EXPECT_FALSE(desktop::editor::unpack_editor(archive, "4", folder, refuse_all_parts).has_value());
    EXPECT_EQ(test_support::read_whole(folder / "data" / "marker.txt"), "old");

    // What the archive unpacks to meets a limit of its own: a small archive cannot fill the disk with its members'
    // bytes or their number, and the editor in place stays.
    old_editor();
    auto program_size = test_support::read_whole(STAND_IN_EDITOR_PROGRAM).size();
    struct Limited {
        const char* name;
        desktop::editor::UnpackLimits limits;
        std::string error;
    };
    const Limited limited[] = {
        {"Bytes", {.bytes = program_size + 2, .members = 100},
         "unpacking the editor archive: the archive unpacks to more than " + std::to_string(program_size + 2) + " bytes"},
        {"Members", {.bytes = 1ull << 40, .members = 2}, "unpacking the editor archive: the archive holds more than 2 members"},
        // The disk is asked before anything is written: one byte short of what the files take refuses.
        {"NoRoom", {.free_space = [&](const fs::path&) { return base::Result<std::uint64_t, std::error_code>(program_size + 2); }},
         "unpacking the editor archive: the archive unpacks to " + std::to_string(program_size + 3)
             + " bytes and the disk holds only " + std::to_string(program_size + 2) + " bytes free"},
    };
    for (const auto& c : limited) {
        SCOPED_TRACE(c.name);
        auto refused = desktop::editor::unpack_editor(archive, "6", folder, {}, c.limits);
        ASSERT_FALSE(refused.has_value());
        EXPECT_EQ(refused.error().to_string(), c.error);
        EXPECT_EQ(test_support::read_whole(folder / "data" / "marker.txt"), "old");
        EXPECT_FALSE(fs::exists(temp.path() / "editor.part"));
    }
    ASSERT_TRUE(desktop::editor::unpack_editor(
                    archive, "7", folder, {},
                    {.bytes = program_size + 3, .members = 3, .free_space = [&](const fs::path&) {
                         return base::Result<std::uint64_t, std::error_code>(program_size + 3);
                     }}))
        << "the limits themselves are taken";

    // A folder without a parent cannot have the staging folder beside it.
    EXPECT_EQ(desktop::editor::unpack_editor(archive, "5", fs::path("editor")).error().to_string(),
              "the editor folder has no parent");
}

TEST(EditorStart, PlacesAndArguments)
{
    LogCapture log;
    platform::testing::TempFolder temp;
    auto record = temp.path() / "record.txt";
    ::setenv("STAND_IN_EDITOR_RECORD", record.c_str(), 1);
    auto setup = temp.path() / "setup-editor";
    auto own = temp.path() / "own-editor";

    DesktopEditor none(own, setup, std::nullopt);
    EXPECT_FALSE(none.can_install());
    EXPECT_EQ(none.start(), ports::EditorStart::NotInstalled);
    EXPECT_EQ(ports::to_string(none.install_job()().error()), "no editor is published for this launcher");

    // The editor beside the launcher program comes first.
    for (const auto& place : {setup, own}) {
        fs::create_directories(place);
        fs::copy_file(STAND_IN_EDITOR_PROGRAM, place / program);
    }
    EXPECT_EQ(none.start_import("/demos/a b.dem", 12, std::nullopt, std::nullopt), ports::EditorStart::Started);
    ASSERT_TRUE(wait_for(record));
    EXPECT_EQ(lines_of(record), (std::vector<std::string>{setup.string(), "--import-demo", "/demos/a b.dem", "--round",
                                                          "12"}));
    EXPECT_EQ(desktop::editor::import_arguments("d.dem", 3, 76561198000000001ull, 2),
              (std::vector<std::string>{"--import-demo", "d.dem", "--round", "3", "--as", "76561198000000001",
                                        "--grenade", "2"}));

    // A program that cannot be started: a folder of the program's name.
    DesktopEditor broken(temp.path() / "broken", std::nullopt, std::nullopt);
    fs::create_directories(temp.path() / "broken" / program);
    EXPECT_EQ(broken.start(), ports::EditorStart::DidNotStart);
    EXPECT_EQ(log.count("warning editor.start: the arena editor did not start error="), 1u);
    ::unsetenv("STAND_IN_EDITOR_RECORD");
}

// The editor's standard error as the launcher's watch sees it: a program of `lines` written to it one by one, then
// `exit`, after `sleep` seconds.
void put_program(const fs::path& file, const std::vector<std::string>& lines, int exit, double sleep = 0)
{
    fs::create_directories(file.parent_path());
    std::ofstream out(file);
    out << "#!/bin/sh\n";
    if (sleep > 0)
        out << "sleep " << sleep << "\n";
    for (const auto& line : lines)
        out << "printf '%s\\n' '" << line << "' >&2\n";
    out << "exit " << exit << "\n";
    out.close();
    fs::permissions(file, fs::perms::owner_all);
}

// Asks `condition` until it holds, for at most `limit`; whether it did at its last asking.
template <typename F>
bool eventually(F condition, std::chrono::milliseconds limit = 20s)
{
    auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
        if (condition())
            return true;
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(10ms);
    }
}

// The launcher watches the editors it starts: one that ends with a failure within its first seconds is reported once,
// with the last line it wrote on its standard error; one that ends well, or after those seconds, is not. What the
// editor writes there is kept in "editor.log" of the launcher's logs folder, up to its limit.
TEST(EditorWatch, AnEditorThatFailsRightAfterItStartsIsReportedWithItsLastLine)
{
    LogCapture log;
    platform::testing::TempFolder temp;
    auto folder = temp.path() / "editor";
    auto logs = temp.path() / "logs";
    DesktopEditor editor(folder, std::nullopt, std::nullopt, {.logs_folder = logs});
    EXPECT_FALSE(editor.watching());

    const std::string said = "Error: the GPU could not be opened: Software(\"llvmpipe (LLVM 15.0.6, 256 bits)\")";
    put_program(folder / program, {"[warning] model not found", said, ""}, 1);
    ASSERT_EQ(editor.start(), ports::EditorStart::Started);
    EXPECT_TRUE(editor.watching());
    std::optional<ports::EditorEnded> ended;
    ASSERT_TRUE(eventually([&] { return (ended = editor.take_ended()).has_value(); }));
    EXPECT_EQ(*ended, (ports::EditorEnded{"exit code 1", said}));
    EXPECT_EQ(editor.take_ended(), std::nullopt) << "reported once";
    EXPECT_EQ(test_support::read_whole(logs / "editor.log"), "[warning] model not found\n" + said + "\n\n");
    EXPECT_EQ(log.count("warning editor.watch: the arena editor ended right after it started how=exit code 1"), 1u);

    // An editor that ends well is no failure; one whose first seconds are over (none here) is the player's to see.
    DesktopEditor late(folder, std::nullopt, std::nullopt, {.logs_folder = logs, .window = 0s});
    struct Case {
        const char* name;
        DesktopEditor& editor;
        std::vector<std::string> lines;
        int exit;
    };
    const Case quiet[] = {
        {"EndedWell", editor, {"bye"}, 0},
        {"FailedAfterItsFirstSeconds", late, {"Error: lost"}, 2},
    };
    for (const auto& c : quiet) {
        SCOPED_TRACE(c.name);
        auto ends = log.count("info editor.watch: the arena editor ended how=");
        put_program(folder / program, c.lines, c.exit);
        ASSERT_EQ(c.editor.start(), ports::EditorStart::Started);
        EXPECT_TRUE(eventually([&] { return log.count("info editor.watch: the arena editor ended how=") > ends; }));
        EXPECT_EQ(lines_of(logs / "editor.log"), c.lines);
        EXPECT_EQ(c.editor.take_ended(), std::nullopt);
    }
    EXPECT_FALSE(late.watching());

    // A long line is cut to what the watch reads of one line, and the page gets less still; the file stops at its
    // limit however much the editor writes.
    const std::string wide(200000, 'x');
    put_program(folder / program, {wide}, 1);
    ASSERT_EQ(editor.start(), ports::EditorStart::Started);
    ASSERT_TRUE(eventually([&] { return (ended = editor.take_ended()).has_value(); }));
    EXPECT_EQ(ended->line, wide.substr(0, desktop::editor::shown_line_limit));
    EXPECT_EQ(test_support::read_whole(logs / "editor.log"), wide.substr(0, desktop::editor::output_line_limit) + "\n");
    {
        std::ofstream flood(folder / program);
        flood << "#!/bin/sh\nline=$(printf '%0999d' 0)\ni=0\nwhile [ $i -lt 3000 ]; do printf '%s\\n' \"$line\" >&2; "
                 "i=$((i+1)); done\nprintf 'Error: the last words\\n' >&2\nexit 1\n";
    }
    ASSERT_EQ(editor.start(), ports::EditorStart::Started);
    ASSERT_TRUE(eventually([&] { return (ended = editor.take_ended()).has_value(); }));
    EXPECT_EQ(ended->line, "Error: the last words") << "the last line counts, also past the file's limit";
    auto kept = fs::file_size(logs / "editor.log");
    EXPECT_GT(kept, desktop::editor::output_limit - 1000);
    EXPECT_LE(kept, desktop::editor::output_limit);
}

} // namespace

namespace {

// The release storage stand-in as a process, publishing the stand-in editor as version 0.9.0 with `faults` applied
// to the requests in order; the feed it names and the key it prints are what the launcher is pointed at.
struct ReleaseStorage {
    platform::Process process;
    FeedSource feed;
};

ReleaseStorage start_release_storage(const fs::path& folder, const std::vector<std::string>& faults = {})
{
    std::vector<std::string> args = {"--folder", folder.string(), "--editor", STAND_IN_EDITOR_PROGRAM, "--version",
                                     "0.9.0"};
    for (const auto& fault : faults) {
        args.push_back("--fault");
        args.push_back(fault);
    }
    auto storage = platform::Process::start(
        RELEASE_STORAGE_PROGRAM,
        {.args = args, .stdin_mode = platform::Stdio::null, .stdout_mode = platform::Stdio::pipe});
    if (!storage)
        throw std::runtime_error(storage.error().to_string());
    // Its two lines: the feed's address and the key.
    std::string out;
    char buffer[4096];
    while (std::count(out.begin(), out.end(), '\n') < 2) {
        auto got = ::read(storage->stdout_pipe().get(), buffer, sizeof buffer);
        if (got <= 0)
            break;
        out.append(buffer, static_cast<std::size_t>(got));
    }
    auto end = out.find('\n');
    if (end == std::string::npos)
        throw std::runtime_error("the release storage named no feed: " + out);
    FeedSource feed{out.substr(0, end), out.substr(end + 1, out.find('\n', end + 1) - end - 1)};
    return {std::move(*storage), std::move(feed)};
}

// The release storage stand-in of a development run publishes an editor that the launcher's delivery takes.
TEST(EditorDeliveryStandIn, TheDevelopmentRunsReleaseStorageDeliversTheEditor)
{
    platform::testing::TempFolder temp;
    auto storage = start_release_storage(temp.path() / "release");
    EXPECT_TRUE(storage.feed.address.ends_with("/editor/staging/latest.json")) << storage.feed.address;

    auto folder = temp.path() / "app" / "editor";
    auto installed = desktop::editor::install_editor(storage.feed, folder);
    EXPECT_TRUE(installed.has_value()) << installed.error().to_string();
    EXPECT_EQ(test_support::read_whole(folder / program), test_support::read_whole(STAND_IN_EDITOR_PROGRAM));
    EXPECT_EQ(test_support::read_whole(folder / "version.json"), R"({"version":"0.9.0"})");
    (void)storage.process.kill();
    (void)storage.process.wait();
}

// The storage fails the feed, then cuts the archive off: each install says why and writes nothing, and the next
// one, with the storage answering again, delivers the editor.
TEST(EditorDeliveryStandIn, AStorageThatFailsOrCutsTheArchiveLeavesNoEditorAndTheNextInstallWorks)
{
    platform::testing::TempFolder temp;
    auto storage =
        start_release_storage(temp.path() / "release", {"status:503@/editor/staging/latest.json",
                                                        "cut:1000@/files/editor.tar.gz"});
    auto folder = temp.path() / "app" / "editor";
    const std::pair<const char*, const char*> failures[] = {
        {"feed refused", "reading the editor feed: "},
        {"archive cut", "downloading the editor: "},
    };
    for (const auto& [name, text] : failures) {
        SCOPED_TRACE(name);
        auto installed = desktop::editor::install_editor(storage.feed, folder);
        ASSERT_FALSE(installed.has_value());
        EXPECT_TRUE(installed.error().to_string().starts_with(text)) << installed.error().to_string();
        EXPECT_FALSE(fs::exists(folder.parent_path()));
    }
    auto installed = desktop::editor::install_editor(storage.feed, folder);
    EXPECT_TRUE(installed.has_value()) << installed.error().to_string();
    EXPECT_EQ(test_support::read_whole(folder / program), test_support::read_whole(STAND_IN_EDITOR_PROGRAM));
    (void)storage.process.kill();
    (void)storage.process.wait();
}

} // namespace
