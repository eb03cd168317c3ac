// How long the training pages take in the launcher's real window with a big catalogue in the service, beside the
// same pages with the stand-in's small one, measured in the same run: two launchers, each with its own web API
// stand-in, signed in side by side, and each page loaded in the small one and then in the big one, round after
// round, so that both meet the same load on the machine.
//
// A page's figure is the one the page loads benchmark calls "shown": the later of its first contentful paint and
// the end of its DOMContentLoaded, after the navigation began; "server" is the request to the answer's first byte,
// so the window's part is the rest.
//
//     headless.sh desktop_bench_training_pages_bench [loads per page=4] [arenas=10000] [sets=2000] [profile]
//
// BENCH_PAGES (names joined by commas) measures only those pages. With "profile" each page's first load in either
// window lists its parts as the page loads benchmark does (the answer, what was parsed, the subresources, the marks).
// BENCH_PROBE names a file of script that runs in each page of either window once it has loaded (the body of a
// function; what it returns is printed): to time a part of the window's work, a forced style and layout say.
#include "desktop/bench/driven_window.h"
#include "desktop/bench/page_timing.h"

#include <cstdio>
#include <map>

namespace {

using namespace desktop::bench;

struct Page {
    std::string name;
    std::string path;
};

// When a page that sends some of its cards later, or draws some of its rows only after its first drawing, had
// them all in (its "later-cards-in" or "later-rows-in" mark), in ms after its navigation began; -1 for a page that
// does neither.
double later_cards_in(DrivenWindow& window)
{
    std::string at = window.text(
        "return new Promise((done) => { const end = performance.now() + 10000; const look = () => {"
        " const mark = performance.getEntriesByName('later-cards-in', 'mark')[0] ||"
        "   performance.getEntriesByName('later-rows-in', 'mark')[0];"
        " if (mark) done(String(mark.startTime));"
        " else if (!document.querySelector('[data-later-cards], [data-later-row]') || performance.now() > end)"
        "   done('-1');"
        " else setTimeout(look, 10); }; look(); });");
    return std::strtod(at.c_str(), nullptr);
}

struct Side {
    std::vector<Load> loads;
    std::vector<double> all_in; // later_cards_in of each load
    double after() const
    {
        std::vector<double> later;
        for (std::size_t i = 1; i < loads.size(); ++i)
            later.push_back(loads[i].shown_ms());
        return median(later);
    }
    double server_after() const
    {
        std::vector<double> later;
        for (std::size_t i = 1; i < loads.size(); ++i)
            later.push_back(loads[i].server_ms);
        return median(later);
    }
};

std::string load_average()
{
    return base::read_file("/proc/loadavg", proc_file_limit).value_or("?\n");
}

} // namespace

int main(int argc, char** argv)
{
    const int loads = argc > 1 ? std::max(2, std::atoi(argv[1])) : 4;
    Catalogue big{.arenas = argc > 2 ? std::atoi(argv[2]) : 10000, .sets = argc > 3 ? std::atoi(argv[3]) : 2000};
    const bool profile = argc > 4 && std::string_view(argv[4]) == "profile";

    std::printf("load before: %s", load_average().c_str());
    DrivenWindow small_window(WorldOptions{});
    DrivenWindow big_window(WorldOptions{.catalogue = big});
    for (DrivenWindow* window : {&small_window, &big_window}) {
        window->start_launcher();
        window->sign_in();
    }

    // The builder opens one of the player's own sets of the stand-in's fixtures.
    std::vector<Page> pages = {
        {"anchor: offline page", "/offline"},
        {"arenas", "/dashboard/arenas"},
        {"community arenas", "/dashboard/community/arenas"},
        {"sets", "/dashboard/sets"},
        {"community sets", "/dashboard/community"},
        {"community zeduvas", "/dashboard/community/zeduvas"},
        {"my sets", "/dashboard/my-sets"},
        {"set builder", "/dashboard/my-sets/3c4d5e6f-7a8b-4c9d-aebf-2a3b4c5d6e7f"},
        {"academy", "/dashboard/academy"},
    };
    if (const char* only = std::getenv("BENCH_PAGES"); only != nullptr && *only != '\0') {
        const std::string wanted = "," + std::string(only) + ",";
        std::erase_if(pages, [&](const Page& page) { return wanted.find("," + page.name + ",") == std::string::npos; });
    }

    std::map<std::string, Side> small_seen;
    std::map<std::string, Side> big_seen;
    for (int round = 0; round < loads; ++round) {
        for (const Page& page : pages) {
            small_window.open(page.path);
            small_seen[page.name].loads.push_back(measure(small_window, "", profile && round == 0));
            small_seen[page.name].all_in.push_back(later_cards_in(small_window));
            big_window.open(page.path);
            big_seen[page.name].loads.push_back(measure(big_window, "", profile && round == 0));
            big_seen[page.name].all_in.push_back(later_cards_in(big_window));
        }
    }

    if (const char* probe = std::getenv("BENCH_PROBE"); probe != nullptr && *probe != '\0') {
        std::string script = base::read_file(probe, proc_file_limit).value_or("");
        for (const Page& page : pages)
            for (DrivenWindow* window : {&small_window, &big_window}) {
                window->open(page.path);
                measure(*window, "", false);
                std::printf("probe %s %s: %s\n", page.name.c_str(), window == &small_window ? "small" : "big",
                            window->text(script).c_str());
            }
    }
    std::printf("catalogue: small = the stand-in's fixtures; big = %d arenas and %d sets added to them\n", big.arenas,
                big.sets);
    std::printf("%-22s | %7s %7s %7s | %7s %7s %7s | %7s %7s\n", "page (ms)", "small", "after", "server", "big",
                "after", "server", "big/sm", "after");
    for (const Page& page : pages) {
        const Side& small = small_seen[page.name];
        const Side& large = big_seen[page.name];
        const double small_first = small.loads.front().shown_ms();
        const double big_first = large.loads.front().shown_ms();
        auto ratio = [](double ours, double anchor) { return anchor > 0 ? ours / anchor : 0.0; };
        std::printf("%-22s | %7.1f %7.1f %7.1f | %7.1f %7.1f %7.1f | %7.2f %7.2f\n", page.name.c_str(), small_first,
                    small.after(), small.server_after(), big_first, large.after(), large.server_after(),
                    ratio(big_first, small_first), ratio(large.after(), small.after()));
    }
    std::printf("\nsmall, big: the page shown (the later of its first contentful paint and its DOMContentLoaded end) "
                "at its first load, and the median of the %d later loads; server: the median of the later loads' "
                "request to first byte; big/sm: big over small, first and later loads\n",
                loads - 1);
    for (const Page& page : pages) {
        for (const auto* side : {&small_seen[page.name], &big_seen[page.name]}) {
            if (side->all_in.empty() || side->all_in.front() < 0)
                continue;
            std::vector<double> later(side->all_in.begin() + 1, side->all_in.end());
            std::printf("%s, %s: the cards sent or drawn later all in at %.1f ms, later loads %.1f ms\n",
                        page.name.c_str(), side == &small_seen[page.name] ? "small" : "big", side->all_in.front(),
                        median(later));
        }
    }
    std::printf("load after: %s", load_average().c_str());
    if (profile) {
        for (const Page& page : pages) {
            std::printf("\n%s (%s)\n  small:\n%s\n  big:\n%s\n", page.name.c_str(), page.path.c_str(),
                        small_seen[page.name].loads.front().parts.c_str(),
                        big_seen[page.name].loads.front().parts.c_str());
        }
    }
    return 0;
}
