// A whole demo download against the web API stand-in and the replay host stand-in: the address request, the fetch
// with its resumptions, the check, the final name, the hand-over to the library, and each failure with the files
// it leaves behind.
#include "core/matches/download/demo_address.h"
#include "core/matches/tests/library_views.h"
#include "core/matches/download/fetch.h"
#include "core/matches/download/job.h"
#include "core/matches/jobs.h"
#include "core/matches/tests/library_fixture.h"

#include "contract/client/api_client.h"
#include "tools/devapi/server.h"
#include "tools/replay_host/server.h"

#include "test-support/loopback_server.h"

#include <gtest/gtest.h>

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/use_future.hpp>

#include <bzlib.h>

#include <future>
#include <thread>

namespace {

namespace asio = boost::asio;
namespace fs = std::filesystem;
using namespace matches::download;
using matches_test::CapturedLog;
using matches_test::LibraryTest;

const std::string valve_match = "1b2c3d4e-5f60-4172-8384-a5b6c7d8e9f0"; // its demo answer is a replay host address
const std::string demo_path = "/730/003598471203948712093_0817262518.dem.bz2";
const std::string source_id = "3598471203948712093";
const std::string finished_name = "match730_3598471203948712093_0817262518.dem.bz2";

std::string bzip2(const std::string& plain)
{
    unsigned int size = static_cast<unsigned int>(plain.size() + plain.size() / 100 + 700);
    std::string packed(size, '\0');
    BZ2_bzBuffToBuffCompress(packed.data(), &size, const_cast<char*>(plain.data()),
                             static_cast<unsigned int>(plain.size()), 9, 0, 0);
    packed.resize(size);
    return packed;
}

// A demo whose packed form is large enough to be cut in several places: random-ish bytes pack badly.
std::string packed_demo()
{
    std::string plain("PBDEMS2\0", 8);
    std::uint32_t x = 12345;
    for (int i = 0; i < 400000; ++i) {
        x = x * 1103515245 + 12345;
        plain.push_back(static_cast<char>(x >> 24));
    }
    return bzip2(plain);
}

// Every replay host name leads to the stand-in, or to an address the test names.
class FixedResolver : public Resolver {
public:
    explicit FixedResolver(base::Result<SocketAddress, address::ResolveError> answer) : answer_(std::move(answer)) {}
    base::Result<SocketAddress, address::ResolveError> resolve(std::string_view host) override
    {
        hosts.push_back(std::string(host));
        return answer_;
    }
    std::vector<std::string> hosts;

private:
    base::Result<SocketAddress, address::ResolveError> answer_;
};

class DownloadJobTest : public LibraryTest {
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        api_server = devapi::Server::create(DEVAPI_FIXTURES_DIR).value();
        auto api_port = api_server->start(0).value();
        api = std::make_shared<const contract::client::ApiClient>(
            contract::client::new_client("http://127.0.0.1:" + std::to_string(api_port) + "/",
                                         contract::client::LauncherIdentity{"1.0.0"})
                .value());
        context.bearer_token = "marrowfin-dev-token";
        host_port = host.start(0).value();
        demo = packed_demo();
        host.add_demo(demo_path, demo);
        resolver = std::make_shared<FixedResolver>(
            SocketAddress{boost::asio::ip::make_address("127.0.0.1"), host_port});
        library = open();
    }
    void TearDown() override
    {
        host.stop();
        LibraryTest::TearDown();
    }

    std::shared_ptr<Downloader> downloader(Limits limits = fast_limits())
    {
        auto client = http_client(user_agent("1.0.0"));
        return new_downloader(downloads(), std::move(*client), resolver, std::move(limits));
    }
    static Limits fast_limits()
    {
        Limits limits;
        limits.retry_delays = {std::chrono::milliseconds(10), std::chrono::milliseconds(20),
                               std::chrono::milliseconds(30)};
        limits.answer_timeout = std::chrono::seconds(2);
        return limits;
    }

    base::Result<fs::path, DownloadError> run(const std::shared_ptr<Downloader>& service,
                                              std::shared_ptr<CancelSignal> cancel = nullptr)
    {
        if (!cancel)
            cancel = service->begin(base::Uuid::parse(valve_match).value(), Phase::resolving);
        DownloadJob job{service, library, api, context,
                        QueuedDownload{source_id, base::Uuid::parse(valve_match).value()}, cancel};
        return asio::co_spawn(runtime.executor(), download_demo(runtime, std::move(job)), asio::use_future).get();
    }

    fs::path downloads() const { return root / "downloads"; }
    bool has_partial() const { return fs::exists(files::partial_path(downloads(), source_id)); }
    bool has_sidecar() const { return fs::exists(files::sidecar_path(downloads(), source_id)); }

    base::Runtime runtime{base::RuntimeOptions{2, 4}};
    std::unique_ptr<devapi::Server> api_server;
    std::shared_ptr<const contract::client::ApiClient> api;
    contract::client::RequestContext context;
    replay_host::Server host;
    std::uint16_t host_port = 0;
    std::string demo;
    std::shared_ptr<FixedResolver> resolver;
    std::shared_ptr<matches::Library> library;
};

TEST_F(DownloadJobTest, CutTwiceResumesWithRangesAndHandsTheDemoOver)
{
    CapturedLog log;
    host.inject({replay_host::FaultKind::cut, demo.size() / 3});
    host.inject({replay_host::FaultKind::cut, demo.size() / 3});
    auto service = downloader();
    auto downloaded = run(service);
    ASSERT_TRUE(downloaded) << to_string(downloaded.error());
    EXPECT_EQ(*downloaded, downloads() / finished_name);
    EXPECT_EQ(read_text(*downloaded), demo);
    EXPECT_FALSE(has_partial());
    EXPECT_FALSE(has_sidecar());

    auto requests = host.requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].header("Host"), "replay183.valve.net");
    EXPECT_EQ(requests[0].header("User-Agent"), "tolvo-launcher/1.0.0 (windows)");
    EXPECT_FALSE(requests[0].header("Range"));
    EXPECT_EQ(requests[1].header("Range"), "bytes=" + std::to_string(demo.size() / 3) + "-");
    EXPECT_EQ(requests[1].header("If-Range"), "\"demo-1\"");
    EXPECT_EQ(requests[2].header("Range"), "bytes=" + std::to_string(2 * (demo.size() / 3)) + "-");
    EXPECT_EQ(resolver->hosts.size(), 3u); // one lookup per attempt
    EXPECT_EQ(log.count("a download was cut off"), 2u);
    EXPECT_EQ(log.count("a download stopped; resuming it"), 2u);
    EXPECT_EQ(log.count("a demo was downloaded and checked"), 1u);

    auto id = asio::co_spawn(runtime.executor(), hand_over(runtime, library, *downloaded, 76561198000000001ULL),
                             asio::use_future)
                  .get();
    ASSERT_TRUE(id) << to_string(id.error());
    auto entry = matches::entry_view(*library, *id);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->source, replay::Source::valve);
    EXPECT_EQ(entry->source_match_id, source_id);
    // The library keeps its own copy, so the download is gone from the downloads folder.
    EXPECT_TRUE(entry->demo.ours);
    EXPECT_FALSE(fs::exists(*downloaded));
}

// A match the player forgot is not downloaded again, neither in this run nor after a restart: the job answers
// "download.gone" before it asks anything, and marks nothing gone at the source.
TEST_F(DownloadJobTest, AForgottenMatchIsNotDownloadedAgain)
{
    auto downloaded = run(downloader());
    ASSERT_TRUE(downloaded) << to_string(downloaded.error());
    auto id = asio::co_spawn(runtime.executor(), hand_over(runtime, library, *downloaded, std::nullopt),
                             asio::use_future)
                  .get();
    ASSERT_TRUE(id) << to_string(id.error());
    ASSERT_EQ(matches::forget_match(*library, *id), matches::Forgetting::forgotten);
    EXPECT_FALSE(matches::is_forgotten(*library, replay::Source::faceit, source_id)) << "another source's match";
    EXPECT_FALSE(matches::is_forgotten(*library, replay::Source::valve, "3598471203948712094"));

    for (const char* when : {"in this run", "after a restart"}) {
        SCOPED_TRACE(when);
        if (std::string_view(when) == "after a restart") {
            library.reset();
            library = open();
        }
        EXPECT_TRUE(matches::is_forgotten(*library, replay::Source::valve, source_id));
        api_server->clear_log();
        auto asked = host.requests().size();
        auto again = run(downloader());
        ASSERT_FALSE(again);
        EXPECT_EQ(to_string(again.error()), "download.gone");
        EXPECT_TRUE(api_server->request_log().empty()) << "the service was not asked for the demo's address";
        EXPECT_EQ(host.requests().size(), asked);
        EXPECT_FALSE(matches::is_source_gone(*library, replay::Source::valve, source_id));
        EXPECT_TRUE(test::entry_views(*library).empty());
    }
    // The player hands the demo over again: the match is back, and no longer forgotten.
    ASSERT_TRUE(matches::add_demo_file(*library, write_file(outside / finished_name, demo), std::nullopt));
    EXPECT_FALSE(matches::is_forgotten(*library, replay::Source::valve, source_id));
}

TEST_F(DownloadJobTest, EachFailureLeavesTheFilesAsItShould)
{
    struct Case {
        std::string name;
        std::vector<replay_host::Fault> faults;
        std::size_t retries; // resumptions the downloader may take
        std::string code;
        bool keeps_partial; // after the job: the partial file and side file are kept
        std::string event;
    };
    const std::string total = std::to_string(demo.size());
    using replay_host::FaultKind;
    const Case cases[] = {
        {"gone404", {{FaultKind::status, 0, {}, 404}}, 3, "download.gone", false, ""},
        {"gone410", {{FaultKind::status, 0, {}, 410}}, 3, "download.gone", false, ""},
        // Each attempt gets 1000 more bytes before the cut; after the third resumption the job gives up.
        {"fourCuts", {{FaultKind::cut, 1000, {}, 0, std::nullopt, 4}}, 3,
         "download.http after 4000 of Some(" + total + ")", true, "a download was cut off"},
        {"serverError", {{FaultKind::status, 0, {}, 503, std::nullopt, 4}}, 3, "download.http after 0 of None",
         false, "the replay host refused the demo"},
        {"stallInBody", {{FaultKind::stall_body, 5000, std::chrono::milliseconds(8000)}}, 0,
         "download.http after 5000 of Some(" + total + ")", true, "a download stalled"},
        {"silentHost", {{FaultKind::stall_head, 0, std::chrono::milliseconds(8000)}}, 0,
         "download.http after 0 of None", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CapturedLog log;
        host.clear_faults();
        for (const auto& fault : c.faults)
            host.inject(fault);
        Limits limits = fast_limits();
        limits.answer_timeout = std::chrono::seconds(1);
        limits.retry_delays.resize(c.retries);
        auto downloaded = run(downloader(limits));
        ASSERT_FALSE(downloaded);
        EXPECT_EQ(to_string(downloaded.error()), c.code);
        EXPECT_EQ(has_partial(), c.keeps_partial);
        EXPECT_EQ(has_sidecar(), c.keeps_partial);
        if (!c.event.empty()) {
            EXPECT_GE(log.count(c.event), 1u);
        }
        files::remove_partial(downloads(), source_id);
    }
    EXPECT_TRUE(matches::is_source_gone(*library, replay::Source::valve, source_id));
}

TEST_F(DownloadJobTest, SmallerLimitsAndBrokenDemosRemoveThePartialDownload)
{
    Limits small = fast_limits();
    small.largest_download = demo.size() - 1;
    auto too_large = run(downloader(small));
    ASSERT_FALSE(too_large);
    EXPECT_EQ(too_large.error(), DownloadError(TooLarge{}));
    EXPECT_FALSE(has_partial());

    host.add_demo(demo_path, "not a bzip2 stream at all");
    auto damaged = run(downloader());
    ASSERT_FALSE(damaged);
    EXPECT_EQ(damaged.error(), DownloadError(Damaged{}));
    EXPECT_FALSE(has_partial());
    EXPECT_FALSE(has_sidecar());
}

TEST_F(DownloadJobTest, ResumptionRulesOfTheHost)
{
    auto service = downloader();
    // A partial download from an earlier run is resumed; a 416 starts over at once; a range that starts elsewhere
    // throws the partial download away.
    struct Case {
        std::string name;
        std::optional<replay_host::Fault> fault;
        std::size_t requests;
    };
    const Case cases[] = {
        {"resumed", std::nullopt, 1},
        {"validatorChanged", replay_host::Fault{replay_host::FaultKind::ignore_range}, 1},
        {"wrongRange", replay_host::Fault{replay_host::FaultKind::wrong_range}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(downloads());
        host.clear_faults();
        host.inject({replay_host::FaultKind::cut, 777});
        auto cancel = std::make_shared<CancelSignal>();
        auto stopped = asio::co_spawn(
                           runtime.executor(),
                           fetch_demo(runtime, service,
                                      FetchRequest{std::chrono::steady_clock::now() + std::chrono::seconds(30),
                                                   SocketAddress{boost::asio::ip::make_address("127.0.0.1"), host_port},
                                                   downloads(), source_id,
                                                   *address::check_demo_url("http://replay183.valve.net" + demo_path),
                                                   cancel}),
                           asio::use_future)
                           .get();
        ASSERT_TRUE(std::holds_alternative<DownloadError>(stopped));
        EXPECT_EQ(files::partial_progress(downloads(), source_id), (files::PartialProgress{777, demo.size()}));
        auto before = host.requests().size();
        if (c.fault)
            host.inject(*c.fault);
        auto downloaded = run(service);
        ASSERT_TRUE(downloaded) << to_string(downloaded.error());
        EXPECT_EQ(read_text(*downloaded), demo);
        EXPECT_EQ(host.requests().size() - before, c.requests);
        EXPECT_EQ(host.requests()[before].header("Range"), "bytes=777-");
    }
    // Past the end of the file: 416, then the whole demo from byte 0 in the same attempt.
    fs::remove_all(downloads());
    fs::create_directories(downloads());
    write_file(files::partial_path(downloads(), source_id), demo + "extra");
    ASSERT_TRUE(files::write_sidecar(downloads(), source_id,
                                     files::new_side_file("http://replay183.valve.net" + demo_path, "\"demo-1\"",
                                                          std::nullopt, std::nullopt)));
    auto before = host.requests().size();
    auto downloaded = run(service);
    ASSERT_TRUE(downloaded) << to_string(downloaded.error());
    EXPECT_EQ(read_text(*downloaded), demo);
    ASSERT_EQ(host.requests().size() - before, 2u);
    EXPECT_FALSE(host.requests()[before + 1].header("Range"));
}

TEST_F(DownloadJobTest, TheOverallDeadlineEndsTheResumptions)
{
    // The first attempt is cut, the second stalls past the download's deadline: pauses are left, yet none is taken
    // once the deadline has come, and the partial download stays for a later download.
    CapturedLog log;
    host.inject({replay_host::FaultKind::cut, 1000});
    host.inject({replay_host::FaultKind::stall_body, 1000, std::chrono::milliseconds(30000)});
    Limits limits = fast_limits();
    limits.answer_timeout = std::chrono::seconds(20);
    limits.download_timeout = std::chrono::seconds(3);
    auto downloaded = run(downloader(limits));
    ASSERT_FALSE(downloaded);
    EXPECT_EQ(downloaded.error(), DownloadError(Stopped{2000, demo.size()}));
    EXPECT_EQ(host.requests().size(), 2u);
    EXPECT_EQ(log.count("a download stopped; resuming it"), 1u);
    EXPECT_EQ(log.count("a download ran out of time"), 1u);
    EXPECT_TRUE(has_partial());
    EXPECT_TRUE(has_sidecar());
}

TEST_F(DownloadJobTest, AHostThatSendsNothingEndsTheDownloadAtTheSilenceLimitAndIsSaidToBeWaitedFor)
{
    // Every attempt reaches a host that takes the request and never answers. The attempts' own limits and pauses
    // would keep the download at no bytes for four answer limits; the silence limit ends it first, and while it
    // waits the registry says that the host has not answered.
    CapturedLog log;
    host.inject({replay_host::FaultKind::stall_head, 0, std::chrono::milliseconds(30000), 500, std::nullopt, 10});
    Limits limits = fast_limits();
    limits.answer_timeout = std::chrono::seconds(2);
    limits.retry_delays = {std::chrono::milliseconds(100), std::chrono::milliseconds(100),
                           std::chrono::milliseconds(100)};
    limits.host_silence_limit = std::chrono::milliseconds(3000);
    auto service = downloader(limits);
    auto cancel = service->begin(base::Uuid::parse(valve_match).value(), Phase::resolving);
    const auto asked = std::chrono::steady_clock::now();
    auto running = std::async(std::launch::async, [&] { return run(service, cancel); });
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    auto waiting = service->snapshot();
    ASSERT_TRUE(waiting);
    EXPECT_EQ(waiting->phase, Phase::resolving);
    EXPECT_TRUE(waiting->waiting_for_host);
    auto downloaded = running.get();
    const auto took = std::chrono::steady_clock::now() - asked;
    ASSERT_FALSE(downloaded);
    EXPECT_EQ(downloaded.error(), DownloadError(Stopped{0, std::nullopt}));
    EXPECT_LT(took, std::chrono::milliseconds(4500));
    EXPECT_EQ(host.requests().size(), 2u);
    EXPECT_EQ(log.count("the replay host sent nothing within the silence limit"), 1u);
}

TEST_F(DownloadJobTest, ASecondRefusedRangeBeforeTheNextLookupIsAStoppedDownload)
{
    // 416 twice: the first starts over at once with the same address, the second ends the attempt, and the
    // resumption after the pause looks the host up again and may start over once more.
    CapturedLog log;
    host.inject({replay_host::FaultKind::status, 0, {}, 416, std::nullopt, 2});
    Limits limits = fast_limits();
    limits.retry_delays.resize(1);
    auto downloaded = run(downloader(limits));
    ASSERT_TRUE(downloaded) << to_string(downloaded.error());
    EXPECT_EQ(read_text(*downloaded), demo);
    EXPECT_EQ(host.requests().size(), 3u);
    EXPECT_EQ(resolver->hosts.size(), 2u);
    EXPECT_EQ(log.count("a download stopped; resuming it"), 1u);

    // Without a pause left the job gives up with what is on disk: nothing.
    host.inject({replay_host::FaultKind::status, 0, {}, 416, std::nullopt, 2});
    limits.retry_delays.clear();
    auto stopped = run(downloader(limits));
    ASSERT_FALSE(stopped);
    EXPECT_EQ(stopped.error(), DownloadError(Stopped{0, std::nullopt}));
}

TEST_F(DownloadJobTest, APartialDownloadOfAnotherAddressIsThrownAway)
{
    fs::create_directories(downloads());
    write_file(files::partial_path(downloads(), source_id), demo.substr(0, 777));
    ASSERT_TRUE(files::write_sidecar(downloads(), source_id,
                                     files::new_side_file("http://replay183.valve.net/730/003598471203948712093_1.dem.bz2",
                                                          "\"demo-1\"", std::nullopt, demo.size())));
    auto downloaded = run(downloader());
    ASSERT_TRUE(downloaded) << to_string(downloaded.error());
    EXPECT_EQ(read_text(*downloaded), demo);
    ASSERT_EQ(host.requests().size(), 1u);
    EXPECT_FALSE(host.requests()[0].header("Range"));
}

TEST_F(DownloadJobTest, FilesThatCannotBeWrittenEndInAnIoFailure)
{
    // A directory where the side file's temporary or the partial file must go stands for a disk that refuses the
    // write (the tests run as a user whom permissions do not stop).
    struct Case {
        std::string name;
        fs::path blocked;
    };
    const Case cases[] = {
        {"sideFile", fs::path(files::sidecar_path(downloads(), source_id)).concat(".tmp")},
        {"partialFile", files::partial_path(downloads(), source_id)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(downloads());
        fs::create_directories(c.blocked / "in-the-way");
        auto downloaded = run(downloader());
        ASSERT_FALSE(downloaded);
        EXPECT_TRUE(std::holds_alternative<Io>(downloaded.error())) << to_string(downloaded.error());
        EXPECT_TRUE(to_string(downloaded.error()).starts_with("download.io: ")) << to_string(downloaded.error());
        EXPECT_FALSE(fs::exists(downloads() / finished_name));
    }
    EXPECT_EQ(host.requests().size(), 2u); // an I/O failure is not resumed
}

// A checked download that cannot take its final name stays where it is, and the job says so; once the name is free
// the next download finishes from it without fetching the demo again.
TEST_F(DownloadJobTest, AFailedFinalMoveKeepsTheCheckedDownload)
{
    fs::create_directories(downloads() / finished_name / "in-the-way");
    CapturedLog log;
    auto downloaded = run(downloader());
    ASSERT_FALSE(downloaded);
    EXPECT_TRUE(std::holds_alternative<Io>(downloaded.error())) << to_string(downloaded.error());
    EXPECT_NE(to_string(downloaded.error()).find(files::partial_path(downloads(), source_id).string()),
              std::string::npos)
        << to_string(downloaded.error());
    ASSERT_TRUE(has_partial());
    EXPECT_EQ(read_text(files::partial_path(downloads(), source_id)), demo);
    EXPECT_EQ(log.count("a checked download could not be given its name; it is kept"), 1u);
    EXPECT_EQ(host.requests().size(), 1u);

    fs::remove_all(downloads() / finished_name);
    auto again = run(downloader());
    ASSERT_TRUE(again) << to_string(again.error());
    EXPECT_EQ(read_text(*again), demo);
    EXPECT_EQ(host.requests().size(), 1u);
    EXPECT_FALSE(has_partial());
    EXPECT_FALSE(has_sidecar());
}

TEST_F(DownloadJobTest, CancelDuringAPauseRemovesThePartialDownload)
{
    CapturedLog log;
    host.inject({replay_host::FaultKind::cut, 1000});
    Limits limits = fast_limits();
    limits.retry_delays = {std::chrono::seconds(120)};
    auto service = downloader(limits);
    auto match = base::Uuid::parse(valve_match).value();
    auto cancel = service->begin(match, Phase::resolving);
    std::thread canceller([&] {
        while (log.count("a download stopped; resuming it") == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        service->cancel(match, source_id);
    });
    auto result = run(service, cancel);
    canceller.join();
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), DownloadError(Cancelled{}));
    EXPECT_FALSE(has_partial());
    EXPECT_FALSE(has_sidecar());
    EXPECT_EQ(host.requests().size(), 1u);
}

TEST_F(DownloadJobTest, AddressRefusalsFetchNothing)
{
    CapturedLog log;
    resolver = std::make_shared<FixedResolver>(base::unexpected(address::ResolveError(address::NoPublicAddress{})));
    auto downloaded = run(downloader());
    ASSERT_FALSE(downloaded);
    EXPECT_EQ(downloaded.error(), DownloadError(Unavailable{"download.address_refused"}));
    EXPECT_EQ(log.count("the replay host leads to no public address; nothing is fetched"), 1u);
    EXPECT_TRUE(host.requests().empty());

    // The service's answers that are no address.
    struct Case {
        std::string match;
        std::string text;
    };
    const Case cases[] = {
        {"2c3d4e5f-6071-4283-9495-b6c7d8e9f0a1", "download.gone"},
        {"3d4e5f60-7182-4394-a5a6-c7d8e9f0a1b2", "download.unavailable: faceit.demo_missing"},
        // A FACEIT demo address is not the replay host's.
        {"0a1b2c3d-4e5f-4061-8273-94a5b6c7d8e9", "download.unavailable: download.address_refused"},
        {"00000000-0000-4000-8000-000000000000", "download.unavailable: match.not_found"},
    };
    auto service = downloader();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.match);
        auto match = base::Uuid::parse(c.match).value();
        DownloadJob job{service, library, api, context, QueuedDownload{"42", match}, service->begin(match, Phase::resolving)};
        auto result = asio::co_spawn(runtime.executor(), download_demo(runtime, std::move(job)), asio::use_future).get();
        ASSERT_FALSE(result);
        EXPECT_EQ(to_string(result.error()), c.text);
    }
    EXPECT_TRUE(host.requests().empty());
}

TEST_F(DownloadJobTest, PendingAddressIsAskedAgainUntilTheWaitRunsOut)
{
    // The service keeps saying "pending, ask again in 1 s"; our own shortest pause is 2 s, so the asks fall at 0 s
    // and 2 s, and the next would fall after the 3.5 s wait: the download is slow without a third request. The
    // first answer may take up to 1.5 s on a loaded machine and still leave room for the second ask.
    Limits limits = fast_limits();
    limits.resolving_timeout = std::chrono::milliseconds(3500);
    limits.resolving_pause = std::chrono::seconds(2);
    auto service = downloader(limits);
    auto pending = base::Uuid::parse("4e5f6071-8293-44a5-b6b7-d8e9f0a1b2c3").value();
    auto started = std::chrono::steady_clock::now();
    DownloadJob job{service, library, api, context, QueuedDownload{"42", pending}, service->begin(pending, Phase::resolving)};
    auto result = asio::co_spawn(runtime.executor(), download_demo(runtime, std::move(job)), asio::use_future).get();
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), DownloadError(Slow{}));
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
    auto log = api_server->request_log();
    auto asks = std::count_if(log.begin(), log.end(), [](const devapi::LoggedRequest& request) {
        return request.target.find("4e5f6071") != std::string::npos;
    });
    EXPECT_EQ(asks, 2);

    // A cancel during the wait ends it at once: the wait is a minute long here, so only the cancel can end it in
    // the test's time.
    Limits long_wait = fast_limits();
    long_wait.resolving_pause = std::chrono::seconds(60);
    auto patient = downloader(long_wait);
    auto cancel = patient->begin(pending, Phase::resolving);
    DownloadJob waiting{patient, library, api, context, QueuedDownload{"42", pending}, cancel};
    auto future = asio::co_spawn(runtime.executor(), download_demo(runtime, std::move(waiting)), asio::use_future);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    started = std::chrono::steady_clock::now();
    patient->cancel(pending, "42");
    auto cancelled = future.get();
    ASSERT_FALSE(cancelled);
    EXPECT_EQ(cancelled.error(), DownloadError(Cancelled{}));
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(30));

    // The job itself leaves an earlier partial download of the match alone when it is cancelled before the address
    // came (only the registry's cancel removes those files).
    fs::create_directories(downloads());
    write_file(files::partial_path(downloads(), "42"), "earlier bytes");
    ASSERT_TRUE(files::write_sidecar(downloads(), "42",
                                     files::new_side_file("http://replay183.valve.net/730/42_1.dem.bz2", "\"demo-1\"",
                                                          std::nullopt, std::nullopt)));
    auto asks_so_far = [&] {
        auto requests = api_server->request_log();
        return std::count_if(requests.begin(), requests.end(), [](const devapi::LoggedRequest& request) {
            return request.target.find("4e5f6071") != std::string::npos;
        });
    };
    auto before = asks_so_far();
    auto signal = service->begin(pending, Phase::resolving);
    DownloadJob asking{service, library, api, context, QueuedDownload{"42", pending}, signal};
    auto asked = asio::co_spawn(runtime.executor(), download_demo(runtime, std::move(asking)), asio::use_future);
    while (asks_so_far() == before)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    signal->cancel();
    auto stopped = asked.get();
    ASSERT_FALSE(stopped);
    EXPECT_EQ(stopped.error(), DownloadError(Cancelled{}));
    EXPECT_EQ(read_text(files::partial_path(downloads(), "42")), "earlier bytes");
    EXPECT_TRUE(fs::exists(files::sidecar_path(downloads(), "42")));

    // Throttled with the service's own reason.
    auto throttled = base::Uuid::parse("5f607182-93a4-45b6-87c8-e9f0a1b2c3d4").value();
    DownloadJob busy{service, library, api, context, QueuedDownload{"42", throttled},
                     service->begin(throttled, Phase::resolving)};
    auto answer = asio::co_spawn(runtime.executor(), download_demo(runtime, std::move(busy)), asio::use_future).get();
    ASSERT_FALSE(answer);
    EXPECT_EQ(to_string(answer.error()), "download.throttled: demo.daily_limit");
}

TEST_F(DownloadJobTest, ServiceFailuresOfTheAddressRequest)
{
    struct Case {
        devapi::FailureKind kind;
        std::string text;
    };
    const Case cases[] = {
        {devapi::FailureKind::rate_limited, "download.throttled: demo.busy"},
        {devapi::FailureKind::unauthorized, "download.http after 0 of None"},
        {devapi::FailureKind::bad_gateway, "download.http after 0 of None"},
    };
    auto service = downloader();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        devapi::FailureRule rule;
        rule.kind = c.kind;
        rule.times = 1;
        ASSERT_TRUE(api_server->inject_failure(rule));
        auto result = run(service);
        ASSERT_FALSE(result);
        EXPECT_EQ(to_string(result.error()), c.text);
    }
}

TEST_F(DownloadJobTest, CancelDuringTheTransferKeepsNothing)
{
    host.inject({replay_host::FaultKind::stall_body, 2000, std::chrono::milliseconds(10000)});
    auto service = downloader();
    auto cancel = service->begin(base::Uuid::parse(valve_match).value(), Phase::resolving);
    std::thread canceller([&] {
        while (!service->snapshot() || service->snapshot()->received < 2000)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        service->cancel(base::Uuid::parse(valve_match).value(), source_id);
    });
    auto started = std::chrono::steady_clock::now();
    auto result = run(service, cancel);
    canceller.join();
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), DownloadError(Cancelled{}));
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    EXPECT_FALSE(has_partial());
    EXPECT_FALSE(has_sidecar());
}

TEST_F(DownloadJobTest, AValidatorThatIsNotHeaderTextIsLeftOutOfTheSideFile)
{
    // A host whose ETag or Last-Modified holds bytes outside visible ASCII still gets its demo fetched: such a value
    // is no validator to send back, so the side file goes without it. The answer is cut to leave the side file.
    const std::string part = demo.substr(0, 500);
    struct Case {
        std::string name;
        std::string etag;
        std::string last_modified;
    };
    const Case cases[] = {
        {"etagNotUtf8", "\"e\xff" "1\"", "Wed, 21 Oct 2026 07:28:00 GMT"},
        {"etagWithDel", "\"e\x7f" "1\"", "Wed, 21 Oct 2026 07:28:00 GMT"},
        {"lastModifiedLatin1", "\"e1\"", "Wed, 21 Oct 2026 07:28:00 G\xc9T"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(downloads());
        test_support::LoopbackServer peer([&](const test_support::RecordedRequest&) {
            return test_support::CannedAnswer{"HTTP/1.1 200 OK\r\nETag: " + c.etag + "\r\nLast-Modified: " +
                                                  c.last_modified + "\r\nContent-Length: " +
                                                  std::to_string(demo.size()) + "\r\n\r\n" + part,
                                              std::chrono::milliseconds(0), true};
        });
        auto stopped = asio::co_spawn(
                           runtime.executor(),
                           fetch_demo(runtime, downloader(),
                                      FetchRequest{std::chrono::steady_clock::now() + std::chrono::seconds(30),
                                                   SocketAddress{boost::asio::ip::make_address("127.0.0.1"),
                                                                 peer.port()},
                                                   downloads(), source_id,
                                                   *address::check_demo_url("http://replay183.valve.net" + demo_path),
                                                   std::make_shared<CancelSignal>()}),
                           asio::use_future)
                           .get();
        ASSERT_TRUE(std::holds_alternative<DownloadError>(stopped));
        EXPECT_EQ(files::partial_progress(downloads(), source_id), (files::PartialProgress{part.size(), demo.size()}));
        auto side = files::read_sidecar(downloads(), source_id);
        ASSERT_TRUE(side);
        bool etag_ok = c.etag == "\"e1\"";
        EXPECT_EQ(side->etag, etag_ok ? std::optional<std::string>(c.etag) : std::nullopt);
        EXPECT_EQ(side->last_modified,
                  etag_ok ? std::nullopt : std::optional<std::string>("Wed, 21 Oct 2026 07:28:00 GMT"));
    }
}

} // namespace
