// Reading a large generated arena document through the whole entry: strict parse, typed reading, validation, the
// pretty text, the revision and the warnings. Reports documents per second and bytes per second.
#include "arena-format/bench/large_arena.h"
#include "arena-format/document.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

using arena_bench::large_arena;

void read_document(benchmark::State& state)
{
    const std::string text = large_arena();
    auto first = arena::read_document(text);
    if (!first) {
        state.SkipWithError(first.error().front().c_str());
        return;
    }
    for (auto _ : state) {
        auto checked = arena::read_document(text);
        benchmark::DoNotOptimize(checked);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.counters["documents/s"]
        = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["document_bytes"] = static_cast<double>(text.size());
    state.counters["warnings"] = static_cast<double>(first->warnings.size());
}

BENCHMARK(read_document)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
