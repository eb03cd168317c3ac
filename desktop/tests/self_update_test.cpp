// The launcher's self-update against a loopback release storage: the manifest check, the installation's states,
// and the stand-in setup program started with its update arguments. The setup program is the stand-in's own file,
// signed at test time with a throw-away key.
#include "desktop/updates/desktop_updates.h"
#include "desktop/updates/http_updater.h"
#include "desktop/updates/version.h"

#include "core/state/app_state.h"
#include "core/tests/test_state.h"
#include "i18n/tests/log_capture.h"
#include "platform/tests/scoped_env.h"
#include "platform/tests/temp_folder.h"
#include "test-support/loopback_server.h"
#include "test-support/signed_archives.h"

#include "base/base64.h"
#include "base/runtime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <atomic>
#include <chrono>
#include <fstream>
#include <mutex>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using desktop::updates::DesktopUpdates;
using desktop::updates::HttpUpdater;

std::string base64(std::string_view text)
{
    return base::base64_encode(text);
}

std::vector<std::string> lines_of(const fs::path& file)
{
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

template <typename Predicate> bool eventually(Predicate done, std::chrono::milliseconds limit = 20s)
{
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

// Counts the stops of everything the launcher owns.
class CountingControl : public ports::NoServerControl {
public:
    void shutdown() override { ++stops; }
    std::atomic<int> stops{0};
};

struct Release {
    std::string version = "0.3.0";
    std::string file = "quarro_setup-0.3.0";
    std::optional<std::string> comment{}; // the signature's trusted comment; none: the right one
    bool tamper = false;                // a byte changed after signing
    bool other_key = false;
    int manifest_status = 200;
    int download_status = 200;
    bool announce_length = true;
    bool stall = false; // the download sends a little of the program, then nothing more
    std::string program = STAND_IN_SETUP_PROGRAM;
    test_support::SignatureForm form = test_support::SignatureForm::prehashed;
};

class SelfUpdate : public ::testing::Test {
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
        ::setenv("STAND_IN_SETUP_RECORD", record_file().c_str(), 1);
        ::setenv("STAND_IN_SETUP_INSTALL", installed_file().c_str(), 1);
        std::ofstream(installed_file()) << "the running launcher";
        state_ = test::make_state(runtime_);
        state_ = state::with_server(state_, control_);
    }
    void TearDown() override
    {
        // A stand-in setup program that a test held at work ends.
        std::ofstream(released_file()) << "released";
        server_.reset();
        ::unsetenv("STAND_IN_SETUP_RECORD");
        ::unsetenv("STAND_IN_SETUP_INSTALL");
        ::unsetenv("STAND_IN_SETUP_HOLD");
    }

    fs::path record_file() const { return folder_.path() / "setup-record.txt"; }
    fs::path installed_file() const { return folder_.path() / "installed-launcher"; }
    fs::path released_file() const { return folder_.path() / "setup-released"; }
    // The published program as a download leaves it: a file in a folder of its own.
    platform::shell::DownloadedProgram downloaded_program() const
    {
        auto folder = folder_.path() / "update-by-hand";
        fs::create_directories(folder);
        std::ofstream(folder / "quarro_setup", std::ios::binary) << program_;
        return {folder, folder / "quarro_setup"};
    }
    // How often the setup program was asked for.
    std::size_t downloads() const
    {
        auto requests = server_->requests();
        return static_cast<std::size_t>(std::count_if(requests.begin(), requests.end(), [](const auto& request) {
            return request.target.starts_with("/files/");
        }));
    }

    // Publishes `release`: the manifest at "/launcher/latest.json" and the signed setup program under its name.
    void publish(const Release& release)
    {
        auto program = folder_.path() / release.file;
        fs::copy_file(release.program, program, fs::copy_options::overwrite_existing);
        auto signature = test_support::sign(release.other_key ? *other_ : *key_, program,
                                            release.comment.value_or("file:" + release.file
                                                                     + " version:" + release.version),
                                            release.form);
        auto bytes = test_support::read_whole(program);
        if (release.tamper)
            bytes[bytes.size() / 2] ^= 0x5a;
        std::lock_guard lock(mutex_);
        release_ = release;
        program_ = std::move(bytes);
        manifest_ = R"({"version":")" + release.version + R"(","notes":"Fixes","pub_date":"2026-12-01T00:00:00Z",)"
            + R"("platforms":{"linux-x86_64":{"url":")" + server_->base_url("/files/" + release.file)
            + R"(","signature":")" + base64(signature) + R"("}}})";
    }

    test_support::CannedAnswer serve(const test_support::RecordedRequest& request)
    {
        std::lock_guard lock(mutex_);
        if (request.target == "/hang")
            return {test_support::http_answer(204).bytes, 3s};
        if (request.target == "/launcher/latest.json") {
            if (release_.manifest_status != 200)
                return test_support::http_answer(release_.manifest_status);
            return test_support::http_answer(200, {"Content-Type: application/json"}, manifest_);
        }
        if (request.target == "/files/" + release_.file) {
            if (release_.download_status != 200)
                return test_support::http_answer(release_.download_status);
            if (!release_.announce_length)
                return {"HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + program_, 0ms, true};
            if (release_.stall)
                return {"HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(program_.size()) + "\r\n\r\n" +
                        program_.substr(0, 1024)};
            return test_support::http_answer(200, {}, program_);
        }
        return test_support::http_answer(404);
    }

    std::shared_ptr<HttpUpdater> updater(std::chrono::milliseconds check_timeout = 10s,
                                         std::uint64_t download_limit = desktop::updates::download_limit)
    {
        auto made = HttpUpdater::create({.public_key = base64(key_->public_text),
                                         .current_version = "0.2.0-staging.127",
                                         .download_folder = folder_.path() / "downloads",
                                         .launcher_args = {"--minimized", "two words"},
                                         .check_timeout = check_timeout,
                                         .download_limit = download_limit});
        return std::make_shared<HttpUpdater>(std::move(made.value()));
    }

    std::shared_ptr<DesktopUpdates> updates(std::optional<std::string> address = std::nullopt,
                                            std::uint64_t download_limit = desktop::updates::download_limit)
    {
        desktop::updates::InstallHooks hooks;
        hooks.registered_state = [this] { return std::optional<state::AppState>(state_); };
        hooks.exit = [this] { ++exits_; };
        auto parsed = base::Url::parse(address.value_or(server_->base_url("/launcher/latest.json"))).value();
        return std::make_shared<DesktopUpdates>(updater(10s, download_limit), std::move(parsed), runtime_,
                                                std::move(hooks));
    }

    // Starts the installation of the update just found and waits until it has left the download.
    ports::UpdateProgress install(DesktopUpdates& service)
    {
        EXPECT_TRUE(service.start_install().has_value());
        EXPECT_TRUE(eventually([&] {
            auto now = service.progress();
            return std::holds_alternative<ports::UpdateFailed>(now) || exits_.load() > 0;
        }));
        return service.progress();
    }

    static platform::testing::TempFolder* keys_;
    static test_support::KeyPair* key_;
    static test_support::KeyPair* other_;

    LogCapture log_;
    platform::testing::TempFolder folder_;
    base::Runtime runtime_;
    std::shared_ptr<CountingControl> control_ = std::make_shared<CountingControl>();
    state::AppState state_;
    std::atomic<int> exits_{0};
    std::unique_ptr<test_support::LoopbackServer> server_;
    std::mutex mutex_;
    Release release_;
    std::string program_;
    std::string manifest_;
};

platform::testing::TempFolder* SelfUpdate::keys_ = nullptr;
test_support::KeyPair* SelfUpdate::key_ = nullptr;
test_support::KeyPair* SelfUpdate::other_ = nullptr;

TEST(UpdateVersions, OrderOfReleasesAndPreReleases)
{
    struct Case {
        const char* candidate;
        const char* running;
        bool newer;
    };
    const Case cases[] = {
        {"0.3.0", "0.2.0-staging.127", true},
        {"0.2.0", "0.2.0-staging.127", true},
        {"0.2.0-staging.128", "0.2.0-staging.127", true},
        {"0.2.0-staging.1000", "0.2.0-staging.999", true},
        {"0.2.0-staging.127", "0.2.0-staging.127", false},
        {"0.2.0-staging.127+build.5", "0.2.0-staging.127", false},
        {"0.2.0-staging.126", "0.2.0-staging.127", false},
        {"0.1.9", "0.2.0-staging.127", false},
        {"0.2.0-staging", "0.2.0-staging.127", false},
        {"0.2.0-staging.a", "0.2.0-staging.127", true},
        {"1.0", "0.2.0", false},
        {"01.0.0", "0.2.0", false},
        {"", "0.2.0", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.candidate) + " vs " + c.running);
        EXPECT_EQ(desktop::updates::is_newer(c.candidate, c.running), c.newer);
    }
}

TEST(UpdateDownload, AnnouncedLength)
{
    struct Case {
        std::vector<net::Header> headers;
        std::optional<std::uint64_t> length;
    };
    const Case cases[] = {
        {{{"Content-Length", "1234"}}, 1234},
        {{{"content-length", "+42"}}, 42},
        {{{"Content-Length", "12a4"}}, std::nullopt},
        {{{"Content-Length", ""}}, std::nullopt},
        {{{"Content-Length", "+"}}, std::nullopt},
        {{{"Content-Length", "-5"}}, std::nullopt},
        {{{"Content-Length", "18446744073709551615"}}, 18446744073709551615ull},
        {{{"Content-Length", "18446744073709551616"}}, std::nullopt},
        {{{"Content-Length", "7"}, {"Content-Length", "9"}}, 7},
        {{}, std::nullopt},
    };
    for (const auto& c : cases) {
        net::Response head;
        head.headers = c.headers;
        EXPECT_EQ(desktop::updates::announced_length(head), c.length);
    }
}

TEST_F(SelfUpdate, CheckFindsANewerReleaseOnlyAndForgetsItWhenGone)
{
    auto service = updates();
    EXPECT_EQ(service->available_version(), std::nullopt);
    EXPECT_EQ(ports::to_string(service->start_install().error()), "no update is available");

    publish({});
    service->check_for_update();
    EXPECT_EQ(service->available_version(), "0.3.0");
    EXPECT_EQ(log_.count("info updates.check: update available version=0.3.0"), 1u);

    // The running version itself is no update, and clears the one found before; so does an answer 204.
    publish({.version = "0.2.0-staging.127", .file = "quarro_setup-same"});
    service->check_for_update();
    EXPECT_EQ(service->available_version(), std::nullopt);
    publish({});
    service->check_for_update();
    publish({.manifest_status = 204});
    service->check_for_update();
    EXPECT_EQ(service->available_version(), std::nullopt);
    EXPECT_EQ(log_.count("update check failed"), 0u);

    // A failed check is logged and keeps what was found.
    publish({});
    service->check_for_update();
    publish({.manifest_status = 500});
    service->check_for_update();
    EXPECT_EQ(service->available_version(), "0.3.0");
    EXPECT_EQ(log_.count("warning updates.check: update check failed error=the update manifest answered with status 500"),
              1u);
}

// A version is a short semantic version: a manifest that offers a longer text is refused at the check with one line
// that does not carry the text (checks repeat every six hours), and a version at the limit is still offered.
TEST_F(SelfUpdate, AVersionOverItsLimitIsRefusedWithoutLoggingIt)
{
    auto service = updates();
    std::string longest = "0.3.0-" + std::string(58, 'a');
    publish({.version = longest, .file = "quarro_setup-longest"});
    service->check_for_update();
    EXPECT_EQ(service->available_version(), longest);

    // Never downloaded: the signature's comment need not name it.
    publish({.version = "0.3.0-" + std::string(100000, 'a'), .file = "quarro_setup-endless", .comment = "endless"});
    service->check_for_update();
    EXPECT_EQ(service->available_version(), longest) << "a failed check keeps what was found";
    EXPECT_EQ(log_.count("warning updates.check: update check failed error=the update manifest's version is longer "
                         "than 64 characters"),
              1u);
    for (const auto& line : log_.lines())
        EXPECT_LT(line.size(), 200u) << line.substr(0, 200);
}

// A manifest request that never answers ends at the check's time limit, so later checks still run.
TEST_F(SelfUpdate, AHungCheckEndsAtItsTimeLimit)
{
    desktop::updates::InstallHooks hooks;
    auto service = std::make_shared<DesktopUpdates>(updater(300ms), base::Url::parse(server_->base_url("/hang")).value(),
                                                    runtime_, hooks);
    auto started = std::chrono::steady_clock::now();
    service->check_for_update();
    EXPECT_LT(std::chrono::steady_clock::now() - started, 2500ms);
    EXPECT_EQ(log_.count("update check failed"), 1u);
}

TEST_F(SelfUpdate, ChecksRunAtStartAndThenOnSchedule)
{
    publish({});
    auto service = updates();
    desktop::updates::start_checks(runtime_, service, 400ms);
    EXPECT_TRUE(eventually([&] { return service->available_version().has_value(); }, 5s));
    EXPECT_TRUE(eventually([&] { return server_->requests().size() >= 3; }, 5s));
}

TEST_F(SelfUpdate, StartRefusals)
{
    desktop::updates::InstallHooks hooks;
    DesktopUpdates off(updater(), std::nullopt, runtime_, hooks);
    EXPECT_EQ(ports::to_string(off.start_install().error()), "updates are off in development builds");
    EXPECT_EQ(off.progress(), ports::UpdateProgress(ports::UpdateIdle{}));

    EXPECT_EQ(desktop::updates::update_address("no scheme here"), std::nullopt);
    EXPECT_EQ(log_.count("warning updates.start: the update address is not a URL; updates are off"), 1u);
    EXPECT_EQ(desktop::updates::update_address(std::nullopt), std::nullopt);
}

TEST_F(SelfUpdate, AGoodUpdateRunsTheSetupProgramWithItsUpdateArguments)
{
    publish({.announce_length = false});
    {
        // Both signature forms are checked from the downloaded file; the legacy one signs the program itself.
        publish({.form = test_support::SignatureForm::legacy});
        platform::shell::FoundUpdate found{.version = "0.3.0",
                                           .download_url = server_->base_url("/files/quarro_setup-0.3.0")};
        auto json = manifest_;
        auto at = json.find(R"("signature":")") + 13;
        found.signature = json.substr(at, json.find('"', at) - at);
        auto downloaded = updater()->download(found, [](std::uint64_t, std::optional<std::uint64_t>) {}, {});
        ASSERT_TRUE(downloaded.has_value()) << downloaded.error().to_string();
        EXPECT_TRUE(updater()->verify(found, *downloaded).has_value());
        publish({.announce_length = false});
    }
    auto service = updates();
    service->check_for_update();
    ASSERT_TRUE(service->start_install().has_value());
    // A second start while the first runs is refused, and changes nothing.
    auto again = service->start_install();
    ASSERT_FALSE(again.has_value());
    EXPECT_EQ(ports::to_string(again.error()), "the update is already being installed");
    ASSERT_TRUE(eventually([&] { return exits_.load() > 0; }));

    EXPECT_EQ(service->progress(), ports::UpdateProgress(ports::UpdateInstalling{}));
    EXPECT_EQ(control_->stops.load(), 1);
    EXPECT_EQ(log_.count("info updates.install: update installed; restarting version=0.3.0"), 1u);
    ASSERT_TRUE(eventually([&] { return fs::exists(record_file()); }));
    EXPECT_EQ(lines_of(record_file()), (std::vector<std::string>{"/P", "/UPDATE", "/R", "/ARGS", "--minimized",
                                                                 "two words", "relaunch:--minimized two words"}));
    // The stand-in swapped the launcher's file for its own.
    EXPECT_EQ(test_support::read_whole(installed_file()), test_support::read_whole(STAND_IN_SETUP_PROGRAM));
}

// The launcher started again while the setup program it handed over to still works (the player opened it from the
// menu) offers the update again, but does not hand over a second time: it neither downloads again nor takes the
// running setup program's folder. Once that program has ended, the update may start again.
TEST_F(SelfUpdate, ASecondHandOverWaitsForTheSetupProgramThatStillRuns)
{
    ::setenv("STAND_IN_SETUP_HOLD", released_file().c_str(), 1);
    publish({});
    auto first = updates();
    first->check_for_update();
    ASSERT_TRUE(first->start_install().has_value());
    ASSERT_TRUE(eventually([&] { return exits_.load() == 1 && fs::exists(record_file()); }));
    std::vector<fs::path> folders;
    for (const auto& entry : fs::directory_iterator(folder_.path() / "downloads"))
        folders.push_back(entry.path());
    ASSERT_EQ(folders.size(), 1u);

    auto again = updates();
    again->check_for_update();
    ASSERT_EQ(again->available_version(), "0.3.0");
    auto refused = again->start_install();
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(ports::to_string(refused.error()), "the setup program of an earlier update is still running");
    EXPECT_EQ(again->progress(), ports::UpdateProgress(ports::UpdateIdle{}));
    // Nor does the updater itself start a second one over the first.
    platform::shell::FoundUpdate found{.version = "0.3.0",
                                       .download_url = server_->base_url("/files/quarro_setup-0.3.0")};
    auto program = downloaded_program();
    auto installed = updater()->install(found, program);
    ASSERT_FALSE(installed.has_value());
    EXPECT_EQ(installed.error().to_string(), "the setup program of an earlier update is still running");
    EXPECT_EQ(downloads(), 1u);
    EXPECT_TRUE(fs::exists(folders[0] / "quarro_setup"));
    // A download of its own does not clear away the folder the running setup program runs from.
    auto downloaded = updater()->download(found, [](std::uint64_t, std::optional<std::uint64_t>) {}, {});
    ASSERT_TRUE(downloaded.has_value()) << downloaded.error().to_string();
    EXPECT_TRUE(fs::exists(folders[0] / "quarro_setup"));
    EXPECT_EQ(exits_.load(), 1);

    std::ofstream(released_file()) << "released";
    ASSERT_TRUE(eventually([&] { return again->start_install().has_value(); }));
    ASSERT_TRUE(eventually([&] { return exits_.load() == 2; }));
    EXPECT_EQ(downloads(), 3u); // the one by hand above among them
}

// The player may stop the download: it ends at once, even while the release storage sends nothing more, and leaves
// everything as it was: nothing stopped, no setup program started, the update still offered.
TEST_F(SelfUpdate, ACancelledDownloadEndsAtOnceAndKeepsTheUpdateOffered)
{
    publish({.stall = true});
    auto service = updates();
    service->check_for_update();
    EXPECT_FALSE(service->cancel_download()) << "no download yet";
    ASSERT_TRUE(service->start_install().has_value());
    ASSERT_TRUE(eventually([&] {
        auto now = service->progress();
        const auto* download = std::get_if<ports::UpdateDownloading>(&now);
        return download && download->downloaded > 0;
    }));
    EXPECT_TRUE(service->cancel_download());
    // Well before the download's 30 s stall limit.
    ASSERT_TRUE(eventually([&] { return service->progress() == ports::UpdateProgress(ports::UpdateIdle{}); }, 15s));
    EXPECT_EQ(log_.count("info updates.install: the download was cancelled; the update is still offered"), 1u);
    EXPECT_EQ(log_.count("update install failed"), 0u);
    EXPECT_EQ(control_->stops.load(), 0);
    EXPECT_EQ(exits_.load(), 0);
    EXPECT_FALSE(fs::exists(record_file()));
    EXPECT_EQ(service->available_version(), "0.3.0");
    EXPECT_FALSE(service->cancel_download());

    // Installing, the update can no longer be stopped.
    publish({});
    ASSERT_TRUE(service->start_install().has_value());
    ASSERT_TRUE(eventually([&] { return exits_.load() == 1; }));
    EXPECT_FALSE(service->cancel_download());
    EXPECT_EQ(service->progress(), ports::UpdateProgress(ports::UpdateInstalling{}));
}

// Each installation writes its setup program to a folder of its own; those of earlier installations are done by
// then and are removed, so that the data folder does not keep a copy of every setup program ever installed.
TEST_F(SelfUpdate, AnInstallationRemovesTheSetupProgramsOfEarlierOnes)
{
    auto downloads = folder_.path() / "downloads";
    fs::create_directories(downloads / "update-Ab12Cd");
    std::ofstream(downloads / "update-Ab12Cd" / "quarro_setup") << "an earlier setup program";
    std::ofstream(downloads / "notes.txt") << "not the updater's";
    fs::create_directories(downloads / "saved");
    // Named like the updater's folders, but a file, and a link to a folder elsewhere: neither is the updater's.
    std::ofstream(downloads / "update-notes.txt") << "not the updater's";
    fs::create_directories(folder_.path() / "elsewhere");
    std::ofstream(folder_.path() / "elsewhere" / "kept.txt") << "not the updater's";
    fs::create_directory_symlink(folder_.path() / "elsewhere", downloads / "update-linked");
    publish({});
    auto service = updates();
    service->check_for_update();
    ASSERT_TRUE(service->start_install().has_value());
    ASSERT_TRUE(eventually([&] { return exits_.load() > 0; }));
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(downloads))
        left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    const std::vector<std::string> kept = {"notes.txt", "saved", "update-linked", "update-notes.txt"};
    std::vector<std::string> fresh;
    std::set_difference(left.begin(), left.end(), kept.begin(), kept.end(), std::back_inserter(fresh));
    EXPECT_EQ(left.size(), kept.size() + 1);
    ASSERT_EQ(fresh.size(), 1u);
    EXPECT_TRUE(fresh[0].starts_with("update-") && fresh[0] != "update-Ab12Cd") << fresh[0];
    EXPECT_TRUE(fs::exists(downloads / fresh[0] / "quarro_setup"));
    EXPECT_TRUE(fs::exists(folder_.path() / "elsewhere" / "kept.txt"));
}

TEST_F(SelfUpdate, TheRealSetupProgramTakesTheArgumentsTheUpdateGivesIt)
{
    // The setup logs into its own folder in the runtime folder and finds no display for its window, so it ends
    // after its start.
    platform::testing::ScopedEnv env;
    env.set("TMPDIR", folder_.path().string())
        .set("XDG_RUNTIME_DIR", folder_.path().string())
        .set("XDG_CONFIG_HOME", (folder_.path() / "config").string())
        .unset("DISPLAY")
        .unset("WAYLAND_DISPLAY");
    publish({.file = "quarro_setup-0.3.0", .program = REAL_SETUP_PROGRAM});
    auto service = updates();
    service->check_for_update();
    ASSERT_TRUE(service->start_install().has_value());
    ASSERT_TRUE(eventually([&] { return exits_.load() > 0; }, 60s));
    auto log = folder_.path() / "tolvo-setup" / "tolvo-setup.log";
    auto text = [&] {
        std::ifstream in(log);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    ASSERT_TRUE(eventually([&] { return text().find("the installer window failed") != std::string::npos; }, 60s)) << text();
    EXPECT_NE(text().find("info setup: setup starting version=0.2.0-staging.127 editor=none update=true "
                          "args=[\"/P\", \"/UPDATE\", \"/R\"] launcher_args=2"),
              std::string::npos)
        << text();
}

TEST_F(SelfUpdate, DownloadProgressCountsEveryPiece)
{
    publish({});
    auto service = updates();
    service->check_for_update();
    std::vector<ports::UpdateProgress> seen;
    ASSERT_TRUE(service->start_install().has_value());
    while (exits_.load() == 0 && !std::holds_alternative<ports::UpdateFailed>(service->progress())) {
        auto now = service->progress();
        if (seen.empty() || !(seen.back() == now))
            seen.push_back(now);
        std::this_thread::sleep_for(1ms);
    }
    auto size = static_cast<std::uint64_t>(program_.size());
    for (const auto& state : seen) {
        if (const auto* download = std::get_if<ports::UpdateDownloading>(&state)) {
            EXPECT_LE(download->downloaded, size);
            if (download->downloaded > 0) {
                EXPECT_EQ(download->total, size);
            }
        }
    }
    EXPECT_EQ(exits_.load(), 1);
}

// The setup program is held in memory until it is checked, so the release storage cannot make the launcher hold
// more than the limit: an announced length over it is refused before the body, an unannounced one at the piece
// that passes it.
TEST_F(SelfUpdate, ADownloadOverItsLimitFailsWithoutHoldingIt)
{
    for (bool announced : {true, false}) {
        SCOPED_TRACE(announced ? "announced" : "unannounced");
        Release release;
        release.announce_length = announced;
        publish(release);
        ASSERT_GT(program_.size(), 4096u);
        auto service = updates(std::nullopt, 4096);
        service->check_for_update();
        ASSERT_EQ(service->available_version(), "0.3.0");
        const std::string logged = "error updates.install: update install failed error=the setup program is larger "
                                   "than 4096 bytes";
        auto before = log_.count(logged);
        std::uint64_t most = 0;
        ASSERT_TRUE(service->start_install().has_value());
        while (exits_.load() == 0 && !std::holds_alternative<ports::UpdateFailed>(service->progress())) {
            auto now = service->progress();
            if (const auto* download = std::get_if<ports::UpdateDownloading>(&now))
                most = std::max(most, download->downloaded);
            std::this_thread::sleep_for(1ms);
        }
        EXPECT_EQ(service->progress(), ports::UpdateProgress(ports::UpdateFailed{}));
        EXPECT_LE(most, 4096u);
        EXPECT_EQ(log_.count(logged), before + 1);
        EXPECT_EQ(control_->stops.load(), 0);
        EXPECT_EQ(exits_.load(), 0);
        EXPECT_EQ(service->available_version(), "0.3.0");
    }
}

// Every bad download ends in Failed with the local server still running, and the update still offered; the step
// that failed is kept for the pages past the clearing of the failed state, until an installation starts again.
TEST_F(SelfUpdate, BadDownloadsFailWithoutStoppingLocalWork)
{
    struct Case {
        const char* name;
        Release release;
        const char* error;
        ports::UpdateStep step;
    };
    using enum ports::UpdateStep;
    const Case cases[] = {
        {"Tampered", {.tamper = true}, "the signature does not match the setup program", signature},
        {"TamperedUnderTheLegacyForm", {.tamper = true, .form = test_support::SignatureForm::legacy},
         "the signature does not match the setup program", signature},
        {"OtherKey", {.other_key = true}, "the setup program was signed with another key", signature},
        // An older signed setup program offered under a newer version in the unsigned manifest.
        {"ReplayedOlderBuild", {.file = "quarro_setup-0.1.0", .comment = "file:quarro_setup-0.1.0 version:0.1.0"},
         "the signature's trusted comment does not name this file and version", signature},
        {"CommentForAnotherFile", {.comment = "file:other version:0.3.0"},
         "the signature's trusted comment does not name this file and version", signature},
        {"NotFound", {.download_status = 404}, "Download request failed with status: 404", download},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        publish(c.release);
        auto service = updates();
        service->check_for_update();
        ASSERT_EQ(service->available_version(), c.release.version);
        auto logged = std::string("error updates.install: update install failed error=") + c.error;
        auto before = log_.count(logged);
        EXPECT_EQ(install(*service), ports::UpdateProgress(ports::UpdateFailed{}));
        EXPECT_EQ(log_.count(logged), before + 1);
        EXPECT_EQ(control_->stops.load(), 0);
        EXPECT_EQ(exits_.load(), 0);
        EXPECT_FALSE(fs::exists(record_file()));
        EXPECT_EQ(service->available_version(), c.release.version);
        const ports::UpdateFailure failure{c.release.version, c.step};
        EXPECT_EQ(service->last_failure(), failure);
        // After a failure a new start is taken again without clearing it, from 0 bytes; while it runs, the failure
        // before it is no longer said.
        {
            std::lock_guard hold(mutex_);
            ASSERT_TRUE(service->start_install().has_value());
            EXPECT_EQ(service->last_failure(), std::nullopt);
        }
        EXPECT_TRUE(eventually([&] { return std::holds_alternative<ports::UpdateFailed>(service->progress()); }));
        service->clear_failure();
        EXPECT_EQ(service->progress(), ports::UpdateProgress(ports::UpdateIdle{}));
        EXPECT_EQ(service->last_failure(), failure);
    }
}

// The manifest is not signed: a download address it gives that is no web address (a file of this machine, say) is
// refused before anything is fetched or a folder for it made.
TEST_F(SelfUpdate, ADownloadAddressThatIsNoWebAddressIsRefused)
{
    publish({});
    const fs::path local = folder_.path() / "local-program";
    std::ofstream(local, std::ios::binary) << program_;
    platform::shell::FoundUpdate found{.version = "0.3.0", .download_url = "file://" + local.string()};
    auto downloaded = updater()->download(found, [](std::uint64_t, std::optional<std::uint64_t>) {}, {});
    ASSERT_FALSE(downloaded.has_value());
    EXPECT_EQ(downloaded.error().to_string(), "the download address is not an http or https URL");
    EXPECT_FALSE(fs::exists(folder_.path() / "downloads"));
}

// The verifier itself refuses a version not newer than the running one, whatever the manifest check decided.
TEST_F(SelfUpdate, VerifyRefusesAVersionNotNewer)
{
    publish({.version = "0.2.0-staging.120", .file = "quarro_setup-old"});
    platform::shell::FoundUpdate old{.version = "0.2.0-staging.120",
                                     .download_url = server_->base_url("/files/quarro_setup-old")};
    auto json = manifest_;
    auto at = json.find(R"("signature":")") + 13;
    old.signature = json.substr(at, json.find('"', at) - at);
    auto verified = updater()->verify(old, downloaded_program());
    ASSERT_FALSE(verified.has_value());
    EXPECT_EQ(verified.error().to_string(), "version 0.2.0-staging.120 is not newer than the running 0.2.0-staging.127");
}

} // namespace
