// Feeds any bytes to the road an arena from the web service takes into a drill: the JSON reader, the value tree,
// the run's compile (every bot variant's motion, the pacing, the events) and a few seconds of ticks. Whatever the
// numbers (1e300 coordinates, key times of 1e12 s, thousands of keys or bots), the compile ends with a run or a
// non-empty refusal, within the fuzzer's time and memory limits.
#include "sim/run/run.h"

#include "base/json/parse.h"
#include "base/json/value.h"
#include "sim/tests/arena_documents.h"
#include "test-support/fuzz_heap.h"
#include "test-support/fuzz_seeds.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz_seeds::write_when_asked([](const std::filesystem::path& seeds) {
        std::filesystem::create_directories(seeds);
        for (const auto& [name, document] : sim_test::arena_documents())
            std::ofstream(seeds / name, std::ios::binary) << std::string(1, static_cast<char>(0x47)) + document;
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    fuzz_heap::within("the arena's road into a drill", size, sim::run::compile_run_heap_ratio,
                      sim::run::compile_run_heap_floor, [&] {
        // The first byte picks the difficulty and how far the run is stepped; the rest is the document.
        const std::uint8_t knobs = data[0];
        std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
        auto document = base::json::parse(text);
        if (!document)
            return;
        auto value = base::json::read_json_value(document->root());
        if (!value)
            return;
        const auto choice = static_cast<sim::run::DifficultyChoice>(knobs % 6);
        auto run = sim::run::compile_run(*value, knobs, choice, 1000.0 + knobs, (knobs & 0x40) != 0);
        if (!run) {
            if (run.error().empty())
                std::abort();
            return;
        }
        // Up to 1.75 s of the drill (a run steps its bots in real time: thousands of bots cost that much work), then a
        // step back into the past, which replays from a checkpoint.
        run->target_time = static_cast<double>(knobs >> 5) * 0.25;
        sim::run::step_run(*run);
        run->target_time = 0.5;
        sim::run::step_run(*run);
    });
    return 0;
}
