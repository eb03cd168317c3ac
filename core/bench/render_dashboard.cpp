// Pages per second of the dashboard layout with every optional part of its frame present, rendered the way a page
// handler renders it (one string, escaping every value).
#include "core/tests/sample_pages.h"
#include "core/tests/templates/samples/dashboard.h"
#include "core/page/render.h"

#include "i18n/resources.h"
#include "i18n/texts.h"

#include <benchmark/benchmark.h>

namespace {

std::vector<i18n::LocaleInfo> all_languages()
{
    std::vector<i18n::LocaleInfo> rows;
    std::int32_t order = 0;
    for (const char* code : {"pl", "en", "de", "fr", "es", "ru", "uk", "it", "cs", "sv", "sk"})
        rows.push_back({code, code, code, i18n::LocaleStatus::public_, std::nullopt, order++});
    return rows;
}

void render_dashboard(benchmark::State& bench)
{
    auto texts = i18n::texts::new_texts(i18n::resources());
    i18n::texts::apply_locales(*texts, i18n::texts::with_base_language(all_languages()));
    test::DashboardSample page{
        test::full_frame(web::page::language_context(i18n::texts::current_texts(*texts), "en"), "/dashboard/sets?page=2"),
        test::sample_me(), "sets", "Sets", "A body of the page."};
    std::size_t bytes = 0;
    for (auto _ : bench) {
        auto text = web::page::render_template(test_pages::samples::render_dashboard, page);
        bytes += text->size();
        benchmark::DoNotOptimize(text);
    }
    bench.counters["pages/s"] = benchmark::Counter(static_cast<double>(bench.iterations()), benchmark::Counter::kIsRate);
    bench.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
BENCHMARK(render_dashboard);

} // namespace

BENCHMARK_MAIN();
