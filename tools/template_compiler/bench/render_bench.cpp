// Renders a medium page (a layout with navigation around a table of 200 rows) and reports pages per second.
#include "tools/template_compiler/bench/templates/list.h"
#include "html/render.h"

#include <benchmark/benchmark.h>

#include <cctype>
#include <cstdint>
#include <optional>
#include <string>

namespace {

// Every value is fixed or follows from the row number, so each run renders the same page. The
// names hold quotes, ampersands and angle brackets, which give escaping work to do.
bench_views::ListPage make_page()
{
    bench_views::ListPage page{"en", "Sets & <arenas>", "sets", "/dashboard/sets?page=2&sort=new", {}, {}, {}};
    const char* labels[] = {"Dashboard", "Matchmaking", "Bootcamp", "Academy", "Sets", "Arenas", "Zeduvas",
                            "My sets", "Community", "Coach", "Matches", "Sessions", "Leaderboards"};
    for (const char* label : labels) {
        std::string slug = label;
        // "My sets" becomes "my-sets". The cast to unsigned char matters because tolower is
        // undefined for negative values.
        for (char& c : slug)
            c = c == ' ' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        page.nav.push_back({slug, label, slug == "coach" ? std::optional<std::string>("badge-new") : std::nullopt});
    }
    for (int i = 0; i < 200; ++i) {
        // The number added keeps twelve digits up to row 199, so each id has the same length.
        page.rows.push_back({"6f1c2a3e-0000-4000-8000-" + std::to_string(100000000000 + i),
                             "Mirage smokes \"A site\" <" + std::to_string(i) + ">",
                             i % 3 == 0 ? "O'Brien & co" : "player" + std::to_string(i),
                             1000L * i + 7,
                             3.5 + (i % 10) * 0.1,
                             i % 4 != 0,
                             {"smokes", "mirage"}});
    }
    return page;
}

void render_list_page(benchmark::State& state)
{
    // Built before the timed loop, so only rendering is measured.
    const bench_views::ListPage page = make_page();
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto text = html::render(bench_pages::render_list, page);
        bytes = text->size();
        // Keeps the optimizer from dropping a result nobody reads.
        benchmark::DoNotOptimize(text);
    }
    // A rate counter is divided by the measured time when reported.
    state.counters["pages_per_second"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                            benchmark::Counter::kIsRate);
    state.counters["page_bytes"] = static_cast<double>(bytes);
    // The last page's size stands for all, since the view never changes.
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes) * state.iterations());
}

BENCHMARK(render_list_page);

} // namespace

// Stands outside the namespace because it defines the program's main.
BENCHMARK_MAIN();
