// A 100 MB demo download from the replay host stand-in (run as its own process) with the connection cut twice:
// resumed each time with a range, checked and handed to the match library. Reports the time and this process's
// peak memory during the download beside `curl` fetching the same file from the same stand-in in one go.
//
// Run by hand: core_matches_bench_download_bench [folder for the 100 MB file, default the current folder]
#include "core/matches/download/downloader.h"
#include "core/matches/download/job.h"
#include "core/matches/jobs.h"

#include "contract/client/api_client.h"
#include "tools/devapi/server.h"

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/use_future.hpp>

#include <bzlib.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;
namespace asio = boost::asio;
using namespace matches::download;

namespace {

const std::string valve_match = "1b2c3d4e-5f60-4172-8384-a5b6c7d8e9f0";
// Digits after the leading zeros are the number that main puts into its QueuedDownload; the curl
// request asks for this same name under /730/.
const std::string demo_name = "003598471203948712093_0817262518.dem.bz2";
constexpr std::uint64_t demo_bytes = 100ull * 1000 * 1000;

// Packs pseudo-random bytes (which bzip2 cannot shrink) behind the demo magic, streaming, until the packed file
// holds about 100 MB.
void write_demo(const fs::path& file)
{
    // The file is opened here because the bzip2 library writes to a FILE it is given and leaves
    // the closing to its caller.
    std::FILE* out = std::fopen(file.c_str(), "wb");
    int error = 0;
    BZFILE* packed = BZ2_bzWriteOpen(&error, out, 1, 0, 0);
    // The length is given because the magic ends in a zero byte: without it the string would stop
    // at 7 bytes.
    std::string magic("PBDEMS2\0", 8);
    BZ2_bzWrite(&error, packed, magic.data(), static_cast<int>(magic.size()));
    // A fixed seed gives the same bytes at each packing, so runs on freshly packed files stay
    // comparable.
    std::mt19937_64 random(7);
    std::vector<std::uint64_t> block(8192);
    // Counts the bytes before packing: a block is 8192 words of 8 bytes, 65,536 bytes, so the loop
    // runs 1526 times and puts in 100,007,936 bytes.
    for (std::uint64_t written = 0; written < demo_bytes; written += block.size() * 8) {
        for (auto& word : block)
            word = random();
        BZ2_bzWrite(&error, packed, block.data(), static_cast<int>(block.size() * 8));
    }
    unsigned in_lo = 0, in_hi = 0, out_lo = 0, out_hi = 0;
    // Packs what is still buffered and writes the end of the bzip2 stream, so it has to come
    // before fclose. The four counts are not used.
    BZ2_bzWriteClose64(&error, packed, 0, &in_lo, &in_hi, &out_lo, &out_hi);
    std::fclose(out);
}

// The highest resident size since the last reset, in KiB, or -1 if the status has no such line. In
// "VmHWM:   20480 kB" the key takes 6 characters; stol skips the blanks and stops before the unit,
// giving 20480.
long peak_kib()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.starts_with("VmHWM:"))
            return std::stol(line.substr(6));
    return -1;
}

// The resident size at this moment, read in the same way and unit as the peak, so that the two can
// be subtracted.
long current_kib()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.starts_with("VmRSS:"))
            return std::stol(line.substr(6));
    return -1;
}

// Starts the stand-in program; gives its process id and port.
std::pair<pid_t, std::uint16_t> start_replay_host(const fs::path& folder, const std::vector<std::string>& faults)
{
    // The child's standard output becomes the write end, and the parent learns the port from the
    // first line printed there. The caller owns the process: it must stop it and wait for it.
    int pipe_ends[2];
    if (::pipe(pipe_ends) != 0)
        throw std::runtime_error("no pipe");
    pid_t child = ::fork();
    if (child == 0) {
        ::dup2(pipe_ends[1], 1);
        std::vector<std::string> args{REPLAY_HOST_PROGRAM, "--folder", folder.string()};
        for (const auto& fault : faults) {
            args.push_back("--fault");
            args.push_back(fault);
        }
        // These pointers lead into the strings of args, which must not grow or change from here
        // until execv; the null pointer marks the end of the list.
        std::vector<char*> argv;
        for (auto& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(pipe_ends[1]);
    // The parent has closed its write end by now, so a child that ends without printing gives end
    // of file here, not an endless wait. The line is then empty and std::stoi throws.
    std::string line;
    char c = 0;
    while (::read(pipe_ends[0], &c, 1) == 1 && c != '\n')
        line.push_back(c);
    ::close(pipe_ends[0]);
    return {child, static_cast<std::uint16_t>(std::stoi(line))};
}

class StandInResolver : public Resolver {
public:
    explicit StandInResolver(std::uint16_t port) : port_(port) {}
    base::Result<SocketAddress, address::ResolveError> resolve(std::string_view) override
    {
        return SocketAddress{boost::asio::ip::make_address("127.0.0.1"), port_};
    }

private:
    std::uint16_t port_;
};

} // namespace

int main(int argc, char** argv)
{
    fs::path work = fs::absolute(argc > 1 ? fs::path(argv[1]) : fs::current_path()) / "download-bench";
    fs::path served = work / "served";
    fs::create_directories(served);
    fs::path demo = served / demo_name;
    // The packed demo outlives the run, so only the first run in a folder pays for packing it.
    if (!fs::exists(demo)) {
        std::cout << "packing the demo file..." << std::endl;
        write_demo(demo);
    }
    std::uint64_t size = fs::file_size(demo);
    // A run whose download failed returns before the clearing at the end; what it left goes here,
    // so each run starts without an earlier download or library.
    fs::remove_all(work / "downloads");
    fs::remove_all(work / "matches");

    auto api_server = devapi::Server::create(DEVAPI_FIXTURES_DIR).value();
    auto api_port = api_server->start(0).value();
    auto api = std::make_shared<const contract::client::ApiClient>(
        contract::client::new_client("http://127.0.0.1:" + std::to_string(api_port) + "/",
                                     contract::client::LauncherIdentity{"1.0.0"})
            .value());
    contract::client::RequestContext context;
    context.bearer_token = "marrowfin-dev-token";

    // Cut at a third and at two thirds of the file.
    auto [host, port] = start_replay_host(served, {"cut:" + std::to_string(size / 3), "cut:" + std::to_string(size / 3)});
    base::Runtime runtime;
    auto library = matches::open_library(work / "matches", std::make_shared<matches::NoDemoReader>(),
                                         std::make_shared<matches::NoReplayFolders>());
    Limits limits;
    // The two cuts use two of the three delays, so about 200 ms of the download's time is waiting.
    limits.retry_delays = {std::chrono::milliseconds(100), std::chrono::milliseconds(100),
                           std::chrono::milliseconds(100)};
    auto downloader = new_downloader(work / "downloads", http_client(user_agent("1.0.0")).value(),
                                     std::make_shared<StandInResolver>(port), limits);

    // Taken before the peak is reset, as the base from which the growth is told.
    long rss_before = current_kib();
    // Resets the peak to the current size, so that the peak below is the download's own.
    std::ofstream("/proc/self/clear_refs") << "5";
    // The unnamed stream above is destroyed at the end of its statement, which writes it out, so
    // the reset is done before the clock starts.
    auto match = base::Uuid::parse(valve_match).value();
    auto started = std::chrono::steady_clock::now();
    DownloadJob job{downloader, library, api, context, QueuedDownload{"3598471203948712093", match},
                    downloader->begin(match, Phase::resolving)};
    // The coroutine runs on the runtime's executor while main blocks on the future; an exception
    // thrown in it comes out of get().
    auto downloaded = asio::co_spawn(runtime.executor(), download_demo(runtime, std::move(job)), asio::use_future).get();
    if (!downloaded) {
        std::cerr << "the download failed: " << to_string(downloaded.error()) << "\n";
        ::kill(host, SIGTERM);
        ::waitpid(host, nullptr, 0);
        return 1;
    }
    auto fetched = std::chrono::steady_clock::now();
    auto taken = asio::co_spawn(runtime.executor(), hand_over(runtime, library, *downloaded, std::nullopt),
                                asio::use_future)
                     .get();
    auto done = std::chrono::steady_clock::now();
    // Read after the hand-over, so that step counts in the peak too.
    long peak = peak_kib();

    // curl on the same file from the same stand-in, its faults used up.
    auto curl_started = std::chrono::steady_clock::now();
    pid_t curl = ::fork();
    if (curl == 0) {
        std::string url = "http://127.0.0.1:" + std::to_string(port) + "/730/" + demo_name;
        std::string out = (work / "curl.dem.bz2").string();
        ::execlp("curl", "curl", "-s", "-o", out.c_str(), url.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    // wait4 gives the usage of this one child, with its peak in KiB on Linux, the unit of the
    // launcher's own figures.
    rusage usage{};
    ::wait4(curl, &status, 0, &usage);
    auto curl_done = std::chrono::steady_clock::now();
    ::kill(host, SIGTERM);
    ::waitpid(host, nullptr, 0);

    // The anchor of the check: the bzip2 tool testing the same file.
    auto test_started = std::chrono::steady_clock::now();
    // The quotes keep a folder name with spaces together as one argument for the shell.
    std::string command = "bzip2 -t '" + demo.string() + "'";
    int tested = std::system(command.c_str());
    auto test_done = std::chrono::steady_clock::now();

    auto ms = [](auto span) { return std::chrono::duration<double, std::milli>(span).count(); };
    std::printf("file: %llu bytes, served by the stand-in process, cut twice\n", static_cast<unsigned long long>(size));
    std::printf("download (3 attempts, 2 resumed with a range, pauses of 100 ms) and check: %.0f ms; hand-over to the "
                "library: %.0f ms (%s)\n",
                ms(fetched - started), ms(done - fetched), taken ? "taken" : to_string(taken.error()).c_str());
    std::printf("launcher process: resident before %ld KiB, peak during download %ld KiB, growth %ld KiB\n",
                rss_before, peak, peak - rss_before);
    std::printf("curl (one go, exit %d): %.0f ms, peak resident %ld KiB\n", WEXITSTATUS(status),
                ms(curl_done - curl_started), usage.ru_maxrss);
    std::printf("bzip2 -t on the same file (exit %d): %.0f ms (the check's anchor)\n", tested,
                ms(test_done - test_started));
    fs::remove(work / "curl.dem.bz2");
    fs::remove_all(work / "downloads");
    fs::remove_all(work / "matches");
    // A failed hand-over still prints the figures, with its error in place of "taken", and shows
    // in the exit code; how curl and bzip2 ended does not change it.
    return taken ? 0 : 1;
}
