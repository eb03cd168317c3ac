// The Matches page's list of 10, 2,000, 10,000 and 50,000 library matches joined with reported ones (10, then 100): the
// server's part of a visit (joining, building the view and rendering the page's HTML, then the view of a later visit
// that takes the rows of the list before it again) and the HTML's size, and the
// answer for one chunk's rows that the page's script asks for, cut from the list as built for the page (its middle
// chunk and its last), beside two anchors measured in the same run: rendering the same page with an empty list, and
// writing the same rows as JSON with the JSON layer; a later visit's server part from a library that holds the
// matches, with nothing changed and with one match changed; and what the list kept for the chunks holds over nine
// visits.
#include "core/matches/bench/english.h"
#include "core/matches/bench/played.h"
#include "core/matches/join.h"
#include "core/matches/tests/library_views.h"
#include "core/matches/joined_rows.h"
#include "core/matches/library.h"
#include "core/matches/list_chunks.h"
#include "core/matches/list_page.h"
#include "core/matches/list_view.h"
#include "core/matches/templates/list.h"

#include "core/page/language_context.h"
#include "core/page/page_frame.h"

#include "html/render.h"
#include "i18n/resources.h"
#include "i18n/texts.h"

#include "base/json/writer.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <malloc.h>
#include <optional>
#include <string>
#include <vector>

namespace {

// The bytes the program's allocations hold now, those in the heap and those the allocator mapped alone (a large
// block is mapped alone and would be missed otherwise).
std::size_t held_bytes()
{
    const auto info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

template <typename F> double best_ms(int runs, F&& work)
{
    double best = 1e30;
    for (int i = 0; i < runs; ++i) {
        auto start = std::chrono::steady_clock::now();
        work();
        std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
    }
    return best;
}

using matches::bench::maps;
using matches::bench::reported;

std::vector<matches::Entry> library(int count)
{
    std::vector<matches::Entry> entries;
    auto now = base::Timestamp::now();
    for (int n = 1; n <= count; ++n) {
        matches::Entry e;
        char id[33];
        std::snprintf(id, sizeof id, "%032x", n);
        e.id = id;
        e.source = replay::Source::valve;
        e.source_match_id = std::to_string(3000000000ULL + n);
        e.name = "match730_" + *e.source_match_id + "_1.dem.bz2";
        e.map = maps[n % 6];
        e.file_time = now - std::chrono::hours(n);
        e.demo = {"/data/matches/" + e.id + "/demo.dem.bz2", true, 50000000, false};
        e.state = n % 50 == 0 ? matches::State::failed : matches::State::ready;
        e.mine = n % 7 != 0;
        e.won = n % 3 == 0;
        e.score = std::array<std::uint32_t, 2>{13, static_cast<std::uint32_t>(n % 13)};
        e.rounds = 13 + n % 13;
        e.kills = 20;
        e.deaths = 15;
        e.assists = 4;
        entries.push_back(std::move(e));
    }
    return entries;
}

std::string rows_json(const std::vector<matches::MatchRow>& rows)
{
    base::json::Writer out;
    out.begin_array();
    for (const auto& row : rows) {
        out.begin_object();
        for (const auto& [name, value] :
             {std::pair<std::string_view, const std::string*>{"id", &row.id}, {"source", &row.source_label},
              {"map", &row.map_label}, {"when", &row.when}, {"result", &row.result_label}, {"score", &row.score},
              {"state", &row.state_label}, {"detail", &row.detail}, {"state_word", &row.state_word},
              {"icon", &row.icon}, {"tone", &row.tone}, {"kind", &row.result_kind}})
            out.key(name).string(*value);
        out.key("kda").string(row.kda.value_or(""));
        out.key("replay").string(row.replay_href().value_or(""));
        out.key("forget").string(row.forget_href().value_or(""));
        out.key("download").string(row.download_match.value_or(""));
        out.end_object();
    }
    out.end_array();
    return std::move(out).finish().value();
}

} // namespace

int main(int argc, char** argv)
{
    // With a folder named, each size's page is also written there as "page-<count>.html", for a browser to load.
    const std::optional<std::filesystem::path> pages = argc > 1 ? std::optional<std::filesystem::path>(argv[1])
                                                                : std::nullopt;
    auto registry = matches::bench::english_registry();
    auto frame = web::page::page_frame(web::page::language_context(registry, "en"), std::nullopt, "Player",
                                       "/dashboard/matches", "1.4.0", std::nullopt);
    matches::DownloadsView downloads;
    matches::RowContext context{frame.language.localizer, {}, std::nullopt, true, downloads};
    matches::RowNumbers numbers;
    for (int count : {10, 2000, 10000, 50000}) {
        const auto entries = library(count);
        const auto played = reported(count < 100 ? count : 100);
        const int runs = count > 10000 ? 3 : count > 2000 ? 5 : 25;

        auto page_of = [&](std::vector<matches::join::ListRow> joined) {
            matches::ListInputs inputs;
            inputs.rows = matches::join::joined_list(std::move(joined));
            inputs.settings = matches::Settings{};
            inputs.used_bytes = 5000000000ULL;
            inputs.now = base::Timestamp::now();
            routes::matches::MatchListPage page{frame, {}, "matches", matches::list_view(context, std::move(inputs))};
            // Named as the page names its rows, by the numbers of a table that has seen them before.
            matches::number_rows(numbers, page.view);
            return page;
        };
        std::size_t html_bytes = 0;
        double build_part = 1e30, render_part = 1e30;
        double full = best_ms(runs, [&] {
            auto start = std::chrono::steady_clock::now();
            auto page = page_of(matches::join::join_matches(entries, played));
            auto built = std::chrono::steady_clock::now();
            html_bytes = html::render(matches::templates::render_list, page).value().size();
            auto done = std::chrono::steady_clock::now();
            build_part = std::min(build_part, std::chrono::duration<double, std::milli>(built - start).count());
            render_part = std::min(render_part, std::chrono::duration<double, std::milli>(done - built).count());
        });
        const auto shown = page_of(matches::join::join_matches(entries, played));
        double empty = best_ms(runs, [&] {
            auto page = page_of({});
            html::render(matches::templates::render_list, page).value();
        });
        if (pages)
            std::ofstream(*pages / ("page-" + std::to_string(count) + ".html"), std::ios::binary)
                << html::render(matches::templates::render_list, shown).value();
        std::size_t json_bytes = 0;
        // The rows made once beforehand: the anchor is the JSON layer's writing alone.
        std::vector<std::size_t> every(shown.view.rows.size());
        for (std::size_t at = 0; at < every.size(); ++at)
            every[at] = at;
        const std::vector<matches::MatchRow> made = shown.view.rows.made_rows(every);
        double json = best_ms(runs, [&] { json_bytes = rows_json(made).size(); });

        std::printf("%d library matches joined with %zu reported: %zu rows, HTML %zu bytes (%.0f a row), JSON %zu "
                    "bytes\n",
                    count, played.size(), shown.view.rows.size(), html_bytes,
                    static_cast<double>(html_bytes) / static_cast<double>(std::max<std::size_t>(1, shown.view.rows.size())),
                    json_bytes);
        std::printf("  join + view + render:       %8.2f ms (build %.2f ms, render %.2f ms)\n", full, build_part,
                    render_part);
        // The build's parts one by one, and the rows' stamps as a later visit takes them (the same rows again).
        double join_part = best_ms(runs, [&] { matches::join::join_matches(entries, played); });
        // The view alone, of rows joined afresh, taking the rows of `prior` again where it may.
        auto view_ms = [&](const matches::MatchRows* prior) {
            double best = 1e30;
            for (int i = 0; i < runs; ++i) {
                matches::ListInputs inputs;
                inputs.rows = matches::join::joined_list(matches::join::join_matches(entries, played));
                inputs.settings = matches::Settings{};
                inputs.now = base::Timestamp::now();
                auto start = std::chrono::steady_clock::now();
                auto view = matches::list_view(context, std::move(inputs), prior);
                best = std::min(best, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() -
                                                                                start)
                                          .count());
            }
            return best;
        };
        double view_part = view_ms(nullptr);
        matches::ListRowStamps stamps;
        matches::stamp_rows(stamps, shown.view.rows, 0);
        double stamp_part = best_ms(runs, [&] { matches::stamp_rows(stamps, shown.view.rows, stamps.revision); });
        // A later visit: the same matches joined again, their rows taken from the list built before.
        double again_part = view_ms(&shown.view.rows);
        std::printf("  of which join %.2f ms (the entries copied in), view %.2f ms; the rows' stamps again %.2f ms\n",
                    join_part, view_part, stamp_part);
        std::printf("  the view again, its rows taken from the list before: %.2f ms\n", again_part);
        // One chunk's answer, from the list as the page built it: keep the list (once a page), then cut a chunk.
        double keep = best_ms(runs, [&] {
            matches::built_list("en", "/dashboard/matches", 1, page_of(matches::join::join_matches(entries, played)).view);
        });
        // What the launcher holds for the chunks between two builds of the list.
        const std::size_t held_before = held_bytes();
        matches::RowNumbers numbers;
        matches::MatchListView numbered = page_of(matches::join::join_matches(entries, played)).view;
        matches::number_rows(numbers, numbered);
        const matches::BuiltList built = matches::built_list("en", "/dashboard/matches", 1, std::move(numbered));
        const double held_mb = static_cast<double>(held_bytes() - held_before) / (1024.0 * 1024.0);
        // A chunk asked for as the page asks: by its rows' numbers.
        auto keys_of = [&](std::size_t chunk) {
            std::vector<std::uint64_t> asked;
            for (std::size_t i = chunk * matches::rows_per_chunk;
                 i < built.view.rows.size() && asked.size() < matches::rows_per_chunk; ++i)
                asked.push_back(built.view.number(i));
            return asked;
        };
        const std::size_t chunks = (built.view.rows.size() + matches::rows_per_chunk - 1) / matches::rows_per_chunk;
        const std::string prefix;
        const std::string back = "/dashboard/matches";
        std::size_t chunk_bytes = 0;
        double middle = best_ms(runs * 4, [&] {
            chunk_bytes = matches::chunk_answer(built, keys_of(chunks / 2), numbers, prefix, back).value().size();
        });
        double last = best_ms(runs * 4, [&] { matches::chunk_answer(built, keys_of(chunks - 1), numbers, prefix, back).value(); });

        std::printf("  anchor, empty list render:  %8.2f ms  (ratio %.1f)\n", empty, full / empty);
        std::printf("  anchor, rows as JSON:       %8.2f ms  (ratio %.1f)\n", json, full / json);
        std::printf("  a chunk's rows, the middle: %8.3f ms  (%zu bytes; ratio to the empty list %.2f)\n", middle,
                    chunk_bytes, middle / empty);
        std::printf("  a chunk's rows, the last:   %8.3f ms\n", last);
        std::printf("  the list kept for chunks:   %8.2f ms  (join + view, once a page), holding %.1f MB with its joined matches\n",
                    keep, held_mb);

        // A visit as the page's handler makes it, from a library that holds the matches: its status and the room its
        // copies take, the rows joined, the view taking the rows of the list kept before, the rows' stamps and the
        // page's HTML. The list let go is freed after the clock stops, as the handler hands it to the pool. Once
        // with nothing changed since the visit before and once after one match's result changed; each with the rows
        // kept from the visit before while the library stays as it was, and beside it (the anchor) with the library
        // copied and joined afresh at every visit.
        {
            matches::Index index;
            index.matches = entries;
            matches::Library held(std::nullopt, std::move(index), {}, std::make_shared<matches::NoDemoReader>(),
                                  std::make_shared<matches::NoReplayFolders>());
            matches::ListRowStamps visit_stamps;
            std::optional<matches::MatchListView> kept;
            struct Parts {
                double whole = 1e30, join = 1e30, view = 1e30, stamps = 1e30, render = 1e30;
            };
            auto visit = [&](bool kept_join, Parts& best) {
                using clock = std::chrono::steady_clock;
                auto ms = [](clock::time_point a, clock::time_point b) {
                    return std::chrono::duration<double, std::milli>(b - a).count();
                };
                const auto start = clock::now();
                matches::ListInputs inputs;
                inputs.status = matches::library_status(held);
                inputs.used_bytes = matches::copy_usage(held).used_bytes;
                inputs.settings = matches::settings(held);
                inputs.rows = kept_join ? matches::joined_rows(held, played)
                                        : matches::join::joined_list(
                                              matches::join::join_matches(test::entry_views(held), played));
                inputs.now = base::Timestamp::now();
                const auto joined_at = clock::now();
                routes::matches::MatchListPage page{frame, {}, "matches",
                                                    matches::list_view(context, std::move(inputs),
                                                                       kept ? &kept->rows : nullptr)};
                matches::number_rows(numbers, page.view);
                const auto viewed_at = clock::now();
                page.view.rows_revision =
                    matches::stamp_rows(visit_stamps, page.view.rows, std::numeric_limits<std::uint64_t>::max())
                        .revision;
                const auto stamped_at = clock::now();
                html::render(matches::templates::render_list, page).value();
                const auto done = clock::now();
                best.whole = std::min(best.whole, ms(start, done));
                best.join = std::min(best.join, ms(start, joined_at));
                best.view = std::min(best.view, ms(joined_at, viewed_at));
                best.stamps = std::min(best.stamps, ms(viewed_at, stamped_at));
                best.render = std::min(best.render, ms(stamped_at, done));
                kept = std::move(page.view);
            };
            auto change_one = [&](int i) {
                // As a demo read again notes its entry.
                auto guard = matches::lock_library(held);
                matches::Entry& entry = guard->index.matches[static_cast<std::size_t>(i) % guard->index.matches.size()];
                entry.kills = static_cast<std::uint32_t>(40 + i);
                matches::note_changed(guard, entry);
                matches::mark_noted_changed(guard);
            };
            auto print = [](const char* what, const Parts& p) {
                std::printf("  %-52s %8.2f ms (join %.2f, view %.2f, stamps %.2f, render %.2f)\n", what, p.whole,
                            p.join, p.view, p.stamps, p.render);
            };
            for (bool kept_join : {false, true}) {
                Parts warm, same, changed;
                visit(kept_join, warm);
                for (int i = 0; i < runs; ++i)
                    visit(kept_join, same);
                for (int i = 0; i < runs; ++i) {
                    change_one(i);
                    visit(kept_join, changed);
                }
                print(kept_join ? "a later visit, nothing changed:" : "anchor, joined afresh, nothing changed:", same);
                print(kept_join ? "a later visit, one match changed:" : "anchor, joined afresh, one match changed:",
                      changed);
            }
        }

        // Nine visits, each after one match's result changed, and the maps' pictures (of all maps but one) changed
        // before the fourth and the seventh, as a game update does; each list built taking the rows of the one kept
        // before and then kept in its place: what the kept list holds after each.
        {
            int stamp = 1;
            const matches::MapArt art = [&](const std::string& map) -> std::optional<std::string> {
                if (map == "de_anubis")
                    return std::nullopt;
                return "/game/maps/" + map + "/art.png?b=" + std::to_string(stamp);
            };
            matches::RowContext pictured{frame.language.localizer, {}, std::nullopt, true, downloads, &art};
            auto changing = entries;
            std::optional<matches::MatchListView> kept;
            const std::size_t kept_from = held_bytes();
            std::vector<double> held;
            for (std::size_t visit = 0; visit < 9; ++visit) {
                changing[visit % changing.size()].kills = static_cast<std::uint32_t>(30 + visit);
                if (visit == 3 || visit == 6)
                    ++stamp;
                matches::ListInputs inputs;
                inputs.rows = matches::join::joined_list(matches::join::join_matches(changing, played));
                inputs.settings = matches::Settings{};
                inputs.now = base::Timestamp::now();
                auto next = matches::list_view(pictured, std::move(inputs), kept ? &kept->rows : nullptr);
                kept.reset();
                kept = std::move(next);
                held.push_back(static_cast<double>(held_bytes() - kept_from) / (1024.0 * 1024.0));
            }
            std::printf("  kept over nine visits, one match changed before each, the pictures before the fourth and "
                        "seventh: after each");
            for (double mb : held)
                std::printf(" %.1f", mb);
            std::printf(" MB\n");
        }
    }
    return 0;
}
