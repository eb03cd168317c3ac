// Validating an arena whose event rows each name a bot, a variant, a layout and a target set and switch a target set
// on, with as many bots and target sets as rows and a win that counts every target set: the checks of each row look
// their names up, so that the time grows with the rows, not with rows times bots.
#include "arena-format/raw/arena_reader.h"
#include "arena-format/validate/validate.h"
#include "base/json/parse.h"
#include "base/json/writer.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

namespace {

namespace json = base::json;

std::string document(std::int64_t count)
{
    json::Writer w;
    w.begin_object().key("Id").string("bench").key("Map").string("de_mirage").key("Name").string("Event checks");
    w.key("Format").integer(2).key("Bots").begin_array();
    for (std::int64_t i = 0; i < count; ++i) {
        w.begin_object().key("Id").string("b" + std::to_string(i)).key("Pos").begin_object();
        w.key("X").integer(i).key("Y").integer(0).key("Z").integer(0).end_object();
        w.key("Variants").begin_array().begin_object().key("Id").string("v").end_object().end_array().end_object();
    }
    w.end_array().key("Targets").begin_array();
    for (std::int64_t i = 0; i < count; ++i) {
        w.begin_object().key("Id").string("t" + std::to_string(i)).key("Lifetime").integer(5);
        w.key("Enabled").boolean(false).key("Total").integer(3).end_object();
    }
    w.end_array().key("Rules").begin_object().key("Win").begin_object().key("When").string("TargetsHit");
    w.key("N").integer(1).key("Targets").begin_array();
    for (std::int64_t i = 0; i < count; ++i)
        w.string("t" + std::to_string(i));
    w.end_array().end_object().end_object().key("Events").begin_array();
    for (std::int64_t i = 0; i < count; ++i) {
        const std::string bot = "b" + std::to_string(count - 1 - i);
        w.begin_object().key("When").begin_object().key("Event").string("TargetMissed");
        w.key("Target").string("t" + std::to_string(count - 1 - i)).key("Layout").integer(7);
        w.key("Bot").string(bot).key("Variant").string("v").end_object();
        w.key("Do").begin_array().begin_object().key("PlayVariant").string(bot).key("Variant").string("v");
        w.end_object().begin_object().key("Enable").string("t" + std::to_string(i)).end_object().end_array();
        w.end_object();
    }
    w.end_array().end_object();
    return std::move(w).finish().value();
}

void validate(benchmark::State& state)
{
    const std::string text = document(state.range(0));
    auto parsed = json::parse(text);
    auto arena = arena::raw::arena_from_value(parsed->root());
    if (!arena) {
        state.SkipWithError(arena.error().to_string().c_str());
        return;
    }
    for (auto _ : state) {
        auto problems = arena::validate::validate(*arena);
        benchmark::DoNotOptimize(problems);
    }
    state.counters["rows"] = static_cast<double>(state.range(0));
}

BENCHMARK(validate)
    ->Arg(2000)
    ->Arg(4000)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.5)
    ->Repetitions(3)
    ->ReportAggregatesOnly()
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();
