// The Matches page in the launcher's own window with a library of 10, 2,000 and 10,000 matches: each size in a world
// of its own (its index written before the launcher starts), the page opened first and then again after the
// dashboard, each load timed in the page (the answer's first byte, DOMContentLoaded, the load event and the frame
// drawn after it; the rows counted with those a chunk not yet asked for names by their keys) and by the shell's own
// line of the load's length, and the resident sizes of the web process and of the launcher after each.
// The page of 10 matches, measured in the same run, is the anchor. The launcher's lines about its web process end
// each size's part: whether a visit moved the window to a fresh web process, and what each page added ("page_mb").
//
//     headless.sh desktop_bench_match_list_bench [later loads=3] [sizes, e.g. 10,2000]
//
// BENCH_NO_MOVES=1 keeps the window in one web process (a build that lets the environment configure the launcher),
// so that the sizes on the page and after it tell what a visit leaves behind. BENCH_SCROLL=1 scrolls the second
// visit's page to the end of its list, a view at a time, and tells the web process's size there and the rows made.
#include "desktop/bench/driven_window.h"

#include "core/matches/bench/made_library.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace {

using namespace desktop::bench;

struct Load {
    double server_ms = 0; // request start to the answer's first byte
    double dom_ms = 0;    // DOMContentLoaded ended
    double load_ms = 0;   // the load event ended
    double drawn_ms = 0;  // the second frame after the load event began
    int rows = 0;
    int elements = 0;
    double chunk_ms = -1; // request start to the first byte of the answer for a chunk's rows, the slowest asked
    double shell_ms = -1; // the shell's own line of the load's length
    double resident_mb = 0; // the web process on the page
    double left_mb = 0;     // the web process on the dashboard after it
    double launcher_mb = 0; // the launcher itself on the dashboard after it
};

Load measure(DrivenWindow& window)
{
    auto value = must("the page's timing",
                      window.session().execute(
                          "return new Promise((done) => { const look = () => {"
                          " const n = performance.getEntriesByType('navigation')[0];"
                          " if (!n || n.loadEventEnd === 0) { setTimeout(look, 10); return; }"
                          " requestAnimationFrame(() => requestAnimationFrame(() => done([n.responseStart -"
                          "   n.requestStart, n.domContentLoadedEventEnd, n.loadEventEnd, performance.now(),"
                          "   document.querySelectorAll('.match-row').length + [...document.querySelectorAll("
                          "   '.match-chunk[data-keys]')].reduce((n, c) => n +"
                          "   c.getAttribute('data-keys').split(',').length, 0),"
                          "   document.getElementsByTagName('*').length].map((v) => v.toFixed(1)).join(' '))));"
                          " }; look(); });"));
    const auto* text = value.get_if<std::string>();
    if (text == nullptr)
        fail("the page's timing", "no text");
    Load load;
    double rows = 0;
    double elements = 0;
    if (std::sscanf(text->c_str(), "%lf %lf %lf %lf %lf %lf", &load.server_ms, &load.dom_ms, &load.load_ms,
                    &load.drawn_ms, &rows, &elements) != 6)
        fail("the page's timing", *text);
    load.rows = static_cast<int>(rows);
    load.elements = static_cast<int>(elements);
    // The rows of the chunk after the first are asked for ahead as the page is shown: the server's part of that
    // answer, once it came (a page of one chunk asks for none).
    auto chunk = must("the chunks' timing",
                      window.session().execute(
                          "return new Promise((done) => { let tries = 0; const look = () => {"
                          " const asked = performance.getEntriesByType('resource').filter((r) =>"
                          "   r.name.includes('/dashboard/matches/chunk') && r.responseEnd > 0);"
                          " if (asked.length > 0) { done(Math.max(...asked.map((r) => r.responseStart -"
                          "   r.requestStart)).toFixed(1)); return; }"
                          " if (!document.querySelector('.match-chunk[data-keys]') || ++tries > 200) { done('-1');"
                          "   return; }"
                          " setTimeout(look, 10); }; look(); });"));
    if (const auto* ms = chunk.get_if<std::string>())
        load.chunk_ms = std::strtod(ms->c_str(), nullptr);
    return load;
}

// Scrolls the list to its end a view at a time, each view once the chunks in it show their rows, in parts shorter
// than the driver's script timeout; then tells the web process's size and the rows made.
void scroll_to_end(DrivenWindow& window, int count)
{
    for (int part = 0; part < 100; ++part) {
        const std::string went = window.text(
            "return new Promise((done) => { const scroller = document.querySelector('.page-scroll');"
            " const start = performance.now(); const step = () => {"
            " const waiting = [...document.querySelectorAll('.match-chunk[data-keys]')].some((chunk) => {"
            "   const box = chunk.getBoundingClientRect(); return box.bottom >= 0 && box.top <= innerHeight; });"
            " if (!waiting && scroller.scrollTop + scroller.clientHeight >= scroller.scrollHeight - 1) {"
            "   done('end'); return; }"
            " if (!waiting) scroller.scrollBy({ top: scroller.clientHeight, behavior: 'instant' });"
            " if (performance.now() - start > 10000) { done('on'); return; }"
            " requestAnimationFrame(() => requestAnimationFrame(step)); }; step(); });");
        if (went == "end")
            break;
    }
    std::printf("%d matches scrolled to the end: the web process %.0f MB, %s rows made\n", count,
                status_mb(window.web_process(), "VmRSS"),
                window.text("return String(document.querySelectorAll('li.match-row').length);").c_str());
    std::fflush(stdout);
}

// The shell's lengths of the loads of `path`, in the order logged.
std::vector<double> shell_lengths(const std::string& log, const std::string& path)
{
    std::vector<double> found;
    const std::string mark = "shell.page: a page's load took_ms=";
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        auto at = line.find(mark);
        if (at == std::string::npos || !line.ends_with(" path=" + path))
            continue;
        found.push_back(std::strtod(line.c_str() + at + mark.size(), nullptr));
    }
    return found;
}

// One size's world: the library written, the launcher started and signed in, the page opened first and again.
std::vector<Load> visits(int count, int later)
{
    WorldOptions world;
    world.env.push_back({"SPDLOG_LEVEL", "debug"});
    // BENCH_NO_MOVES=1: the window never moves to a fresh web process, to see what the page leaves behind.
    if (const char* stay = std::getenv("BENCH_NO_MOVES"); stay != nullptr && std::string_view(stay) == "1")
        world.env.push_back({"MARROWFIN_WEB_PROCESS_GROWTH", "100"});
    DrivenWindow window(std::move(world));
    // The launcher's match library lives in its per-application folder's "matches".
    const fs::path folder = window.root() / "local" / "app.tolvo.launcher" / "matches";
    if (!matches::save_index(folder, matches::bench::library_of(count, folder, matches::bench::stand_in_player)))
        fail("the library", "its index could not be written");
    window.start_launcher();
    window.sign_in();
    std::vector<Load> loads;
    for (int i = 0; i <= later; ++i) {
        window.open("/dashboard/matches");
        Load load = measure(window);
        if (load.rows < count)
            fail("the Matches page", "it shows " + std::to_string(load.rows) + " of " + std::to_string(count) +
                                         " matches");
        load.resident_mb = status_mb(window.web_process(), "VmRSS");
        if (const char* scroll = std::getenv("BENCH_SCROLL"); scroll != nullptr && std::string_view(scroll) == "1" &&
                                                               i == 1)
            scroll_to_end(window, count);
        window.open("/dashboard");
        // What the page leaves behind, once the dashboard is drawn and the engine has had a moment to let go.
        window.text("return new Promise((done) => setTimeout(() => requestAnimationFrame(() => done('')), 1000));");
        load.left_mb = status_mb(window.web_process(), "VmRSS");
        load.launcher_mb = status_mb(window.launcher_pid(), "VmRSS");
        loads.push_back(load);
    }
    // The shell logs a load once it has finished; the last one may be a moment behind the page's own figures.
    window.home().wait_for_log("path=/dashboard\n", static_cast<std::size_t>(later + 2), std::chrono::seconds(10));
    auto lengths = shell_lengths(window.home().log(), "/dashboard/matches");
    for (std::size_t i = 0; i < loads.size() && i < lengths.size(); ++i)
        loads[i].shell_ms = lengths[i];
    std::printf("%d matches: the launcher's lines about its web process\n", count);
    window.print_log_lines("shell.memory:");
    std::printf("\n");
    std::fflush(stdout);
    return loads;
}

} // namespace

int main(int argc, char** argv)
{
    const int later = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const std::vector<int> sizes = library_sizes(argc > 2 ? argv[2] : nullptr);
    std::map<int, std::vector<Load>> seen;
    for (int count : sizes)
        seen[count] = visits(count, later);

    std::printf("%-8s %9s | %8s %8s %8s %8s %8s | %8s %8s %8s %8s %9s | %8s | %s\n", "matches", "elements", "server",
                "parsed", "loaded", "drawn", "shell", "server", "most", "drawn", "shell", "after/anc", "chunk",
                "rss MB on the page / on the dashboard after / the launcher's");
    const double anchor = seen.begin()->first == 10 ? median([&] {
        std::vector<double> v;
        for (std::size_t i = 1; i < seen[10].size(); ++i)
            v.push_back(seen[10][i].drawn_ms);
        return v;
    }())
                                                    : 0;
    for (const auto& [count, loads] : seen) {
        std::vector<double> drawn;
        std::vector<double> shell;
        std::vector<double> server;
        double chunk = -1;
        for (std::size_t i = 1; i < loads.size(); ++i) {
            drawn.push_back(loads[i].drawn_ms);
            shell.push_back(loads[i].shell_ms);
            server.push_back(loads[i].server_ms);
        }
        for (const Load& load : loads)
            chunk = std::max(chunk, load.chunk_ms);
        const Load& first = loads.front();
        const double after = median(drawn);
        std::string sizes;
        for (const Load& load : loads)
            sizes += " " + std::to_string(static_cast<int>(load.resident_mb)) + "/" +
                     std::to_string(static_cast<int>(load.left_mb)) + "/" +
                     std::to_string(static_cast<int>(load.launcher_mb));
        std::printf("%-8d %9d | %8.1f %8.1f %8.1f %8.1f %8.1f | %8.1f %8.1f %8.1f %8.1f %9.2f | %8.1f |%s\n", count,
                    first.elements, first.server_ms, first.dom_ms, first.load_ms, first.drawn_ms, first.shell_ms,
                    median(server), *std::max_element(server.begin(), server.end()), after, median(shell),
                    anchor > 0 ? after / anchor : 0.0, chunk, sizes.c_str());
    }
    std::printf("\nfirst load: the answer's first byte, DOMContentLoaded end, load event end, the second frame after "
                "it (drawn), and the shell's line of the load's length; then, of the %d later loads (each after the "
                "dashboard), the median and the most of the answer's first byte and the median of the others; chunk: the slowest server's part of the answer for a chunk's rows over all "
                "visits (-1: none asked); rss: the web process on each visit and a second after it, on the dashboard, and the "
                "launcher's own there\n",
                later);
    return 0;
}
