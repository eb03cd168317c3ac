// Parsing a few-MB document with the strict reader against nlohmann::json, RapidJSON's DOM and simdjson's DOM
// parsers on the same text. Each case is warmed up and repeated, and its median is what counts, so that neither the
// order of the cases nor a busy moment of the machine decides a figure; the program ends with the ratios of the
// medians, so that one run gives every figure and their relations.
#include "base/json/parse.h"
#include "base/json/value.h"
#include "base/json/writer.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <rapidjson/document.h>
#include <simdjson.h>
#include <string>
#include <vector>

namespace {

namespace json = base::json;

// About four MiB of pretty JSON shaped like the documents the program reads: records with texts (some with escapes
// and non-ASCII characters), integers, doubles, booleans, nulls, nested objects and arrays of number triples.
std::string make_document()
{
    constexpr int records = 6000;
    json::Writer writer({ .layout = json::Layout::pretty });
    writer.begin_object().key("Format").integer(2).key("Items").begin_array();
    for (int i = 0; i < records; ++i) {
        writer.begin_object();
        writer.key("Id").string("0f8fad5b-d9cb-469f-a165-70867728950e-" + std::to_string(i));
        writer.key("Name").string(i % 7 == 0 ? "Arena \"quoted\" caf\xC3\xA9 \xF0\x9F\x98\x80 " + std::to_string(i)
                                             : "Arena number " + std::to_string(i));
        writer.key("Map").string("de_dust2");
        writer.key("Enabled").boolean(i % 2 == 0);
        writer.key("Note").null();
        writer.key("Score").integer(i * 37 % 100000);
        writer.key("Tags").begin_array().string("aim").string("spray").string("entry").end_array();
        writer.key("Pos").begin_object().key("X").number(i * 1.25).key("Y").number(-i * 0.5).key("Z").number(64.0);
        writer.end_object();
        writer.key("Path").begin_array();
        for (int k = 0; k < 8; ++k) {
            writer.begin_array().number(k * 0.1 + i).number(-k * 3.75).number(k * 100.0 / 3.0).end_array();
        }
        writer.end_array();
        if (i % 10 == 0)
            writer.key("Text").string("line\nbreak\ttab \\ slash");
        writer.end_object();
    }
    writer.end_array().end_object();
    return std::move(writer).finish().value();
}

const std::string& document()
{
    static const std::string text = make_document();
    return text;
}

void base_json_parse(benchmark::State& state)
{
    const std::string& text = document();
    for (auto _ : state) {
        auto parsed = json::parse(text);
        if (!parsed)
            state.SkipWithError("the document does not parse");
        benchmark::DoNotOptimize(parsed);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

// Every case: a warm-up (the allocator's free lists and the caches settle), then repetitions reported as their
// median.
void settle(benchmark::internal::Benchmark* bench)
{
    bench->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.5)->MinTime(0.5)->Repetitions(9)->ReportAggregatesOnly();
}

BENCHMARK(base_json_parse)->Apply(settle);

// The raw tree and then the owned general value, the nearest counterpart of nlohmann's tree.
void base_json_parse_to_value(benchmark::State& state)
{
    const std::string& text = document();
    for (auto _ : state) {
        auto parsed = json::parse(text);
        auto value = json::read_json_value(parsed->root());
        benchmark::DoNotOptimize(value);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(base_json_parse_to_value)->Apply(settle);

void nlohmann_json_parse(benchmark::State& state)
{
    const std::string& text = document();
    for (auto _ : state) {
        auto parsed = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(parsed);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(nlohmann_json_parse)->Apply(settle);

// RapidJSON's DOM with its default pool allocator: a fresh document per parse, as ours.
void rapidjson_parse(benchmark::State& state)
{
    const std::string& text = document();
    for (auto _ : state) {
        rapidjson::Document parsed;
        parsed.Parse(text.data(), text.size());
        if (parsed.HasParseError())
            state.SkipWithError("the document does not parse");
        benchmark::DoNotOptimize(parsed);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(rapidjson_parse)->Apply(settle);

// simdjson's DOM parser, kept across parses as its users do; the padded copy of the text is made once.
void simdjson_parse(benchmark::State& state)
{
    const simdjson::padded_string text(document());
    simdjson::dom::parser parser;
    for (auto _ : state) {
        simdjson::dom::element parsed;
        if (parser.parse(text).get(parsed) != simdjson::SUCCESS)
            state.SkipWithError("the document does not parse");
        benchmark::DoNotOptimize(parsed);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * document().size()));
}
BENCHMARK(simdjson_parse)->Apply(settle);

// Keeps the processor time per iteration of every benchmark (the median when runs are repeated) while the console
// shows the runs as usual. Each case runs on one thread, so its processor time (page faults included) is its cost;
// the wall-clock time also counts the waits of a machine busy with other work.
class RecordingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.iterations == 0)
                continue;
            double seconds = run.cpu_accumulated_time / static_cast<double>(run.iterations);
            const std::string& name = run.run_name.function_name;
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                medians_[name] = seconds;
            else if (run.run_type == Run::RT_Iteration)
                last_[name] = seconds;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    std::optional<double> seconds(const std::string& name) const
    {
        if (auto it = medians_.find(name); it != medians_.end())
            return it->second;
        if (auto it = last_.find(name); it != last_.end())
            return it->second;
        return std::nullopt;
    }

private:
    std::map<std::string, double> medians_;
    std::map<std::string, double> last_;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    std::printf("document: %zu bytes\n", document().size());
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto ours = reporter.seconds("base_json_parse");
    auto owned = reporter.seconds("base_json_parse_to_value");
    auto theirs = reporter.seconds("nlohmann_json_parse");
    auto rapidjson = reporter.seconds("rapidjson_parse");
    auto simdjson = reporter.seconds("simdjson_parse");
    if (ours && theirs)
        std::printf("nlohmann::json::parse / base::json::parse = %.2f\n", *theirs / *ours);
    if (owned && theirs)
        std::printf("nlohmann::json::parse / (base::json::parse + read_json_value) = %.2f\n", *theirs / *owned);
    if (ours && rapidjson)
        std::printf("base::json::parse / RapidJSON Document::Parse = %.2f\n", *ours / *rapidjson);
    if (ours && simdjson)
        std::printf("base::json::parse / simdjson dom::parser::parse = %.2f\n", *ours / *simdjson);
    benchmark::Shutdown();
    return 0;
}
