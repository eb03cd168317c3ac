// The generated large arena read by the strict document entry and by the readers of parsed JSON values, in one run
// so that the figures compare. The value path's figure includes building the value: parsing the text and turning
// the tree into a general JSON value, as a caller that holds only the text would have to.
#include "arena-format/bench/large_arena.h"
#include "arena-format/document.h"
#include "arena-format/raw/arena_reader.h"
#include "arena-format/value/read_arena.h"
#include "base/json/parse.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

const std::string& text()
{
    static const std::string document = arena_bench::large_arena();
    return document;
}

void count_documents(benchmark::State& state)
{
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text().size()));
    state.counters["documents/s"]
        = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// The anchor: the launcher's whole entry (strict parse, typed reading, validation, pretty text, revision).
void strict_read_document(benchmark::State& state)
{
    if (!arena::read_document(text())) {
        state.SkipWithError("the generated arena does not read");
        return;
    }
    for (auto _ : state) {
        auto checked = arena::read_document(text());
        benchmark::DoNotOptimize(checked);
    }
    count_documents(state);
}

// The strict parse and typed reading alone, without validation and the texts made after it.
void strict_typed_reading(benchmark::State& state)
{
    for (auto _ : state) {
        auto document = base::json::parse(text());
        auto arena = arena::raw::arena_from_value(document->root());
        benchmark::DoNotOptimize(arena);
    }
    count_documents(state);
}

// Text to a general JSON value, then the value path.
void value_path_from_text(benchmark::State& state)
{
    for (auto _ : state) {
        auto document = base::json::parse(text());
        auto value = base::json::read_json_value(document->root());
        auto arena = arena::value::read_arena(*value);
        benchmark::DoNotOptimize(arena);
    }
    count_documents(state);
}

// The value path on the parsed tree itself, skipping the general value.
void value_path_from_tree(benchmark::State& state)
{
    for (auto _ : state) {
        auto document = base::json::parse(text());
        auto arena = arena::value::read_arena(document->root());
        benchmark::DoNotOptimize(arena);
    }
    count_documents(state);
}

// The value path alone on a value already built, as the showcase and the run set-up call it.
void value_path_on_built_value(benchmark::State& state)
{
    auto document = base::json::parse(text());
    auto value = base::json::read_json_value(document->root());
    if (!arena::value::read_arena(*value)) {
        state.SkipWithError("the generated arena does not read by value");
        return;
    }
    for (auto _ : state) {
        auto arena = arena::value::read_arena(*value);
        benchmark::DoNotOptimize(arena);
    }
    count_documents(state);
}

BENCHMARK(strict_read_document)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(strict_typed_reading)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(value_path_from_text)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(value_path_from_tree)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(value_path_on_built_value)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
