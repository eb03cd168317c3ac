// Reading a large generated arena document through the whole entry: strict parse, typed reading, validation, the
// pretty text, the revision and the warnings, beside the strict parse alone of the same text. Reports documents per
// second and bytes per second; each case is warmed up and repeated, and its median counts.
#include "arena-format/bench/large_arena.h"
#include "arena-format/bench/read_loop.h"
#include "arena-format/document.h"
#include "base/json/parse.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

using arena_bench::large_arena;

void read_document(benchmark::State& state)
{
    const std::string text = large_arena();
    auto first = arena_bench::read_each_iteration(state, text);
    if (!first)
        return;
    state.counters["documents/s"]
        = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["document_bytes"] = static_cast<double>(text.size());
    state.counters["warnings"] = static_cast<double>(first->warnings.size());
}

// The strict parse alone, with the options the entry uses: the floor of the whole read.
void parse_only(benchmark::State& state)
{
    const std::string text = large_arena();
    for (auto _ : state) {
        auto parsed
            = base::json::parse(text, { .max_depth = 64, .duplicates = base::json::DuplicateNames::refuse });
        if (!parsed)
            state.SkipWithError("the document does not parse");
        benchmark::DoNotOptimize(parsed);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

// The read runs steps and pieces on several threads: its rates are taken from the time on the clock, not from the
// processor time of the calling thread, which leaves the others' work out.
void settle(benchmark::internal::Benchmark* bench)
{
    bench->Unit(benchmark::kMillisecond)
        ->MinWarmUpTime(0.5)
        ->MinTime(1.0)
        ->Repetitions(7)
        ->ReportAggregatesOnly()
        ->UseRealTime();
}

BENCHMARK(read_document)->Apply(settle);
BENCHMARK(parse_only)->Apply(settle);

} // namespace

BENCHMARK_MAIN();
