// Reading a document of 40,000 top-level members that the arena does not know (kept and written back in their
// order), beside a document of about the same size whose members are all known: a list of points. The read of the
// first must stay in proportion to its members, near the second.
#include "arena-format/bench/read_loop.h"
#include "arena-format/document.h"
#include "base/json/writer.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

namespace {

namespace json = base::json;

constexpr int unknown_members = 40000;

void arena_start(json::Writer& w)
{
    w.begin_object().key("Id").string("bench").key("Map").string("de_mirage").key("Name").string("Unknown members");
    w.key("Format").integer(2);
}

std::string unknown_members_document(std::int64_t count)
{
    json::Writer w;
    arena_start(w);
    for (std::int64_t i = 0; i < count; ++i)
        w.key("u" + std::to_string(i)).integer(i);
    w.end_object();
    return std::move(w).finish().value();
}

// Points until the text is as long as `size`.
std::string known_members_document(std::size_t size)
{
    json::Writer w;
    arena_start(w);
    w.key("Points").begin_array();
    std::size_t written = 0;
    for (int p = 0; written < size; ++p) {
        w.begin_object().key("Id").string("p" + std::to_string(p)).key("Pos").begin_object();
        w.key("X").number(p * 0.5).key("Y").number(-p).key("Z").number(8.0).end_object().end_object();
        written += 48 + 2 * std::to_string(p).size();
    }
    w.end_array().end_object();
    return std::move(w).finish().value();
}

void read(benchmark::State& state, const std::string& text)
{
    auto first = arena_bench::read_each_iteration(state, text);
    if (!first)
        return;
    state.counters["document_bytes"] = static_cast<double>(text.size());
    state.counters["kept_members"] = static_cast<double>(first->arena.extra_members.size());
}

// Twice the members take about twice the time.
void unknown(benchmark::State& state)
{
    read(state, unknown_members_document(state.range(0)));
}

void known(benchmark::State& state)
{
    read(state, known_members_document(unknown_members_document(unknown_members).size()));
}

void settle(benchmark::internal::Benchmark* bench)
{
    bench->Unit(benchmark::kMillisecond)->MinTime(0.5)->Repetitions(5)->ReportAggregatesOnly()->UseRealTime();
}

BENCHMARK(unknown)->Arg(unknown_members)->Arg(2 * unknown_members)->Apply(settle);
BENCHMARK(known)->Apply(settle);

} // namespace

BENCHMARK_MAIN();
