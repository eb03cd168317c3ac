// Resident memory of a library that reads many demos, as the launcher does: the size before reading, right after
// the last demo was read, and a few seconds later. Synthetic demos of the demo writer, read by the launcher's own
// reader on the runtime's blocking pool; the figures come from /proc/self/status.
//
//     core_matches_bench_reading_memory_bench [demos=50] [megabytes per demo=12] [keep]
//
// With "keep" the allocator keeps an arena per thread and the demos are read one job after the other as the
// library's reading pass does, but without its last step, which gives the readers' free memory back: the figures of
// a launcher that keeps that memory.
#include "core/matches/jobs.h"
#include "core/matches/tests/library_views.h"
#include "core/matches/bench/launcher_reader.h"
#include "core/matches/library.h"
#include "core/matches/reading_crew.h"

#include "cs2-demo/read.h"
#include "replay/convert/convert.h"
#include "tools/demo_writer/shapes.h"

#include "platform/free_memory.h"

#include "base/runtime.h"
#include "platform/tests/temp_folder.h"

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/use_future.hpp>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

void report(const char* when)
{
    std::printf("%-28s VmRSS %7.1f MB  RssAnon %7.1f MB\n", when, matches::bench::status_mb("VmRSS"),
                matches::bench::status_mb("RssAnon"));
}

} // namespace

int main(int argc, char** argv)
{
    int demos = argc > 1 ? std::atoi(argv[1]) : 50;
    std::size_t megabytes = argc > 2 ? static_cast<std::size_t>(std::atoi(argv[2])) : 12;
    bool keep = argc > 3 && std::string(argv[3]) == "keep";
    if (!keep)
        platform::keep_few_allocator_arenas(matches::readers_at_once()); // as the launcher's main does
    fs::path root = fs::temp_directory_path() / ("reading-memory-" + std::to_string(::getpid()));
    platform::testing::remove_on_termination(root);
    fs::create_directories(root / "demos");
    std::uintmax_t total = 0;
    for (int i = 0; i < demos; ++i) {
        // A server name of its own gives each demo a fingerprint of its own.
        demo_writer::Options options;
        options.map = "de_mirage";
        options.server = "Synthetic server " + std::to_string(i);
        auto demo = demo_writer::long_match(megabytes, options);
        std::ofstream(root / "demos" / ("demo-" + std::to_string(i) + ".dem"), std::ios::binary)
            .write(reinterpret_cast<const char*>(demo.data()), static_cast<std::streamsize>(demo.size()));
        total += demo.size();
    }
    std::printf("%d demos, %.0f MB in all\n", demos, static_cast<double>(total) / 1048576.0);

    base::Runtime runtime{base::RuntimeOptions{}}; // the launcher's pools
    auto library = matches::open_library(root / "matches", std::make_shared<matches::bench::LauncherReader>(),
                                         std::make_shared<matches::NoReplayFolders>());
    for (int i = 0; i < demos; ++i) {
        auto added = matches::add_demo_file(*library, root / "demos" / ("demo-" + std::to_string(i) + ".dem"),
                                            76561198000000001ULL);
        if (!added) {
            std::printf("a demo was not added\n");
            return 1;
        }
    }
    report("before reading");
    auto started = std::chrono::steady_clock::now();
    if (keep) {
        auto pass = [](base::Runtime& rt, std::shared_ptr<matches::Library> lib) -> boost::asio::awaitable<void> {
            while (true) {
                auto found = co_await matches::run_library_job(
                    rt, lib, [](matches::Library& held) { return matches::read_next_demo(held); });
                if (!found || !*found)
                    break;
            }
        };
        boost::asio::co_spawn(runtime.executor(), pass(runtime, library), boost::asio::use_future).get();
    } else {
        boost::asio::co_spawn(runtime.executor(), matches::read_queued_demos(runtime, library),
                              boost::asio::use_future)
            .get();
    }
    std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
    std::printf("read in %.1f s\n", took.count());
    report("right after reading");
    std::this_thread::sleep_for(std::chrono::seconds(3));
    report("3 s after reading");
    std::size_t ready = 0;
    for (const auto& entry : test::entry_views(*library))
        ready += entry.state == matches::State::ready ? 1 : 0;
    std::printf("%zu of %d ready\n", ready, demos);
    library.reset();
    fs::remove_all(root);
    return 0;
}
