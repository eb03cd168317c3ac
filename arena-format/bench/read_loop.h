#pragma once
// The timed loop of the document-reading benchmarks: one read first, to check the document and give the caller its
// counters, then one read per iteration, the text's bytes counting as processed.
#include "arena-format/document.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

namespace arena_bench {

// The first read's result; when the document is refused the benchmark is skipped with the first error and nothing
// is timed.
inline auto read_each_iteration(benchmark::State& state, const std::string& text) -> decltype(arena::read_document(text))
{
    auto first = arena::read_document(text);
    if (!first) {
        state.SkipWithError(first.error().front().c_str());
        return first;
    }
    for (auto _ : state) {
        auto checked = arena::read_document(text);
        benchmark::DoNotOptimize(checked);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    return first;
}

} // namespace arena_bench
