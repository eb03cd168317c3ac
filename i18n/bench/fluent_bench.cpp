// Formatting a plural message through a localizer, the call every page makes for its counts; and parsing a
// resource, done once per language at start.
#include "i18n/fluent/parser.h"
#include "i18n/localizer.h"
#include "i18n/resources.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// One variant for each plural category of Polish; the default, [other], is the one fractions such
// as 1.5 get.
constexpr std::string_view polish = "matches-count = { $count ->\n"
                                    "    [one] { $count } mecz\n"
                                    "    [few] { $count } mecze\n"
                                    "    [many] { $count } meczów\n"
                                    "   *[other] { $count } meczu\n"
                                    "}\n";

// Each benchmark thread runs this whole function, so each builds its own localizer, outside the
// timed loop.
void format_plural_message(benchmark::State& state)
{
    const i18n::FtlSource sources[] = {{"common", polish}};
    const i18n::LocaleSource table[] = {{"pl", sources}};
    i18n::ResourceMap resources = i18n::parse_resources(table).value();
    const i18n::LocaleInfo rows[] = {{"pl", "Polski", "pl", i18n::LocaleStatus::public_, std::nullopt, 0}};
    auto localizer = i18n::localizer::new_localizer(resources, rows, "pl");
    double count = 0;
    for (auto _ : state) {
        std::string text = i18n::localizer::text_with_numbers(*localizer, "matches-count", {{"count", count}});
        benchmark::DoNotOptimize(text);
        // Walks 0, 7, 14 and so on up to 100002, then starts again, so the number and its plural
        // form vary between calls: 7 is many, 42 is few.
        count = count < 100000 ? count + 7 : 0;
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("messages");
}
BENCHMARK(format_plural_message)->ThreadRange(1, 4);

void parse_resource(benchmark::State& state)
{
    std::string text;
    for (int i = 0; i < 100; ++i) {
        text += "# message " + std::to_string(i) + "\n";
        text += "message-" + std::to_string(i) + " = Text with a { $name } and\n    a second line.\n";
        // Replaces the 13 characters of "matches-count" with an id such as "plural-7", so that no
        // id repeats within the resource.
        text += std::string(polish).replace(0, 13, "plural-" + std::to_string(i));
    }
    // The tree is destroyed at the end of each pass, so the measured time includes freeing it.
    for (auto _ : state) {
        auto resource = i18n::fluent::parse(text);
        benchmark::DoNotOptimize(resource);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(parse_resource);

} // namespace

BENCHMARK_MAIN();
