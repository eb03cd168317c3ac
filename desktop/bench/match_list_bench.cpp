// The Matches page in the launcher's own window with a library of 10, 2,000 and 10,000 matches: each size in a world
// of its own (its index written before the launcher starts), the page opened first and then again after the
// dashboard, each load timed in the page (the answer's first byte, DOMContentLoaded, the load event and the frame
// drawn after it; the rows counted with those a chunk not yet asked for names by their numbers) and by the shell's own
// line of the load's length, and the resident sizes of the web process and of the launcher after each.
// The page of 10 matches, measured in the same run, is the anchor. The launcher's lines about its web process end
// each size's part: whether a visit moved the window to a fresh web process, and what each page added ("page_mb").
//
//     headless.sh desktop_bench_match_list_bench [later loads=3] [sizes, e.g. 10,2000]
//
// After the later loads, a map filter's page and the whole list's again; then the change a player makes: a demo the
// game saved lands in the install's replays folder and the page's scan button takes it in. The page the button lands
// on is the visit right after the change (its redirect part is the scan's answer); once the launcher has read the
// demo, a visit from the dashboard is the one after the read changed that row. Both check that the page counts the
// added match and, when its row is drawn, show its row, in the first chunk or, scrolled to the list's end once the
// figures are taken, in the last (no longer waiting for its read after the read).
//
// BENCH_PERF=FILE records the launcher with perf (call graphs) over each visit after a change, into FILE-SIZE-scan and
// FILE-SIZE-read: where a slow one's time goes (BENCH_PERF_EVENT=sched:sched_switch: where it waits).
//
// BENCH_NO_CHANGE=1 leaves the change out: the sizes and loads alone, the launcher's resident size at rest after its
// start, after the page, after the list filtered by a map and after a search.
//
// BENCH_NO_MOVES=1 keeps the window in one web process (a build that lets the environment configure the launcher),
// so that the sizes on the page and after it tell what a visit leaves behind. BENCH_SCROLL=1 scrolls the second
// visit's page to the end of its list, a view at a time, and tells the web process's size there and the rows made.
#include "desktop/bench/driven_window.h"

#include "core/matches/bench/made_library.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <map>

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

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
    double redirect_ms = 0; // a form's answer before the page it sent the window to (the scan's)
    std::string found;      // how the dropped demo's row showed: "row", "row ready", "keys" (a chunk not yet asked)
};

// perf recording the launcher's process from its making to its end, when BENCH_PERF names a file; nothing without.
class Recording {
public:
    Recording(pid_t launcher, std::string_view part, int count)
    {
        const char* file = std::getenv("BENCH_PERF");
        if (file == nullptr || *file == '\0')
            return;
        const std::string out = std::string(file) + "-" + std::to_string(count) + "-" + std::string(part);
        const std::string target = std::to_string(launcher);
        std::vector<std::string> words = {"perf", "record", "-q", "-g", "-p", target, "-o", out};
        // BENCH_PERF_EVENT: what is recorded instead of the processor's time, e.g. "sched:sched_switch" for where
        // the launcher waits.
        if (const char* event = std::getenv("BENCH_PERF_EVENT"); event != nullptr && *event != '\0')
            words.insert(words.end(), {"-e", event});
        else
            words.insert(words.end(), {"-F", "2000"});
        std::vector<char*> argv;
        for (std::string& word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        if (posix_spawnp(&pid_, "perf", nullptr, nullptr, argv.data(), environ) != 0)
            fail("perf", "it could not be started");
        // perf takes a moment to attach before it records.
        std::this_thread::sleep_for(500ms);
    }
    Recording(const Recording&) = delete;
    Recording& operator=(const Recording&) = delete;
    ~Recording()
    {
        if (pid_ == 0)
            return;
        kill(pid_, SIGINT);
        int status = 0;
        waitpid(pid_, &status, 0);
    }

private:
    pid_t pid_ = 0;
};

// The rows the chunks not yet asked for name, each by its number or in a run of numbers ("26-50"), as a script's
// expression (a build that names them by their keys counts each key once).
const char* const carried_rows =
    "[...document.querySelectorAll('.match-chunk[data-keys]')].reduce((n, c) => n + c.getAttribute('data-keys')"
    ".split(',').reduce((k, name) => { const run = /^([0-9]+)-([0-9]+)$/.exec(name);"
    " return k + (run ? Number(run[2]) - Number(run[1]) + 1 : 1); }, 0), 0)";

// The demo of a match the player's game saved since the library was written, under the name the game gives it.
const std::string dropped_name = "match730_003598471203948712099_0817262518_183.dem";

void drop_demo(const fs::path& replays)
{
    demo_writer::Options shape;
    shape.map = "de_mirage";
    shape.server = "Synthetic server dropped";
    auto demo = demo_writer::full_match(3, shape);
    const fs::path file = replays / dropped_name;
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(demo.data()), static_cast<std::streamsize>(demo.size()));
    // The scan takes only files that have settled for a while.
    fs::last_write_time(file, fs::file_time_type::clock::now() - 1h);
}

// Whether the page shows the dropped demo's row ("row" and its state), or a chunk not yet asked for may name it
// ("keys").
std::string dropped_row(DrivenWindow& window)
{
    return window.text("const row = [...document.querySelectorAll('.match-row')].find((r) =>"
                       " r.textContent.includes('" + dropped_name + "'));"
                       " if (row) return row.dataset.state === 'ready' ? 'row ready' : 'row ' + row.dataset.state;"
                       " return document.querySelector('.match-chunk[data-keys]') ? 'keys' : 'none';");
}

// The drawn rows' states, counted ("gone 10 reading 1"), and those named in chunks not yet asked for.
std::string row_states(DrivenWindow& window)
{
    return window.text("const n = {}; for (const r of document.querySelectorAll('.match-row'))"
                       " n[r.dataset.state] = (n[r.dataset.state] ?? 0) + 1;"
                       " return Object.entries(n).map(([s, c]) => s + ' ' + c).join(' ') + ', not yet asked ' +"
                       " " + std::string(carried_rows) + ";");
}

Load measure(DrivenWindow& window)
{
    auto value = must("the page's timing",
                      window.session().execute(
                          "return new Promise((done) => { const look = () => {"
                          " const n = performance.getEntriesByType('navigation')[0];"
                          " if (!n || n.loadEventEnd === 0) { setTimeout(look, 10); return; }"
                          " requestAnimationFrame(() => requestAnimationFrame(() => done([n.responseStart -"
                          "   n.requestStart, n.domContentLoadedEventEnd, n.loadEventEnd, performance.now(),"
                          "   document.querySelectorAll('.match-row').length + " + std::string(carried_rows) + ","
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
                window.text("return String(document.querySelectorAll('.match-row').length);").c_str());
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

// One size's loads: the first and the later ones, then the two after a change.
struct Seen {
    double first_page_ms = 0;      // the start to the first page drawn (the sign-in page's first contentful paint)
    double matches_complete_ms = 0; // the start to the Matches page drawn with every match, past the sign-in
    std::vector<Load> loads;
    Load scanned; // the page the scan button landed on, the dropped demo just entered
    Load read;    // a visit from the dashboard once the demo was read
    // The launcher's resident size at rest after its start, and on the dashboard after the list filtered by a map and
    // after a search.
    double at_rest_mb = 0;
    double filtered_mb = 0;
    double searched_mb = 0;
};

// One size's world: the library written, the launcher started and signed in, the page opened first and again, then
// after the dropped demo's scan and after its read.
Seen visits(int count, int later)
{
    WorldOptions world;
    world.env.push_back({"SPDLOG_LEVEL", "debug"});
    // BENCH_NO_MOVES=1: the window never moves to a fresh web process, to see what the page leaves behind.
    if (const char* stay = std::getenv("BENCH_NO_MOVES"); stay != nullptr && std::string_view(stay) == "1")
        world.env.push_back({"MARROWFIN_WEB_PROCESS_GROWTH", "100"});
    DrivenWindow window(std::move(world));
    // The launcher's match library lives in its per-application folder's "matches".
    const fs::path folder = window.root() / "local" / "app.tolvo.launcher" / "matches";
    const matches::Index library = matches::bench::library_of(count, folder, matches::bench::stand_in_player);
    if (!matches::save_index(folder, library))
        fail("the library", "its index could not be written");
    // Each match's demo where the library keeps it, as a player's library has them: a scan finding them missing
    // would mark every row gone, and the visit after one dropped demo would be a visit after all of them changed.
    for (const matches::Entry& entry : library.matches) {
        const fs::path demo = entry.demo.path;
        fs::create_directories(demo.parent_path());
        std::ofstream{demo, std::ios::binary};
    }
    const double asked = window.start_launcher();
    window.wait_for_path("/login");
    const std::string painted = window.text(
        "return new Promise((done) => { const look = () => {"
        " const p = performance.getEntriesByType('paint').find((e) => e.name === 'first-contentful-paint');"
        " if (p) done(String(performance.timeOrigin + p.startTime)); else setTimeout(look, 10); }; look(); });");
    const double first_page_ms = std::strtod(painted.c_str(), nullptr) - asked;
    window.sign_in();
    // The launcher at rest: signed in, its library's index read and in place, no list built yet.
    if (!window.home().wait_for_log("matches.open: the library's index is read matches=", 1, std::chrono::seconds(300)))
        fail("the library", "its index was not read");
    window.text("return new Promise((done) => setTimeout(() => done(''), 1000));");
    const double at_rest_mb = status_mb(window.launcher_pid(), "VmRSS");
    std::printf("%d matches: the launcher at rest after its start %.0f MB\n", count, at_rest_mb);
    // The first visit of the Matches page, once signed in: complete when it draws the library's every match (a page
    // drawn while the library is still read loads again once it is).
    window.open("/dashboard/matches");
    must("the Matches page complete",
         desktop::testing::wait_until("the Matches page complete", 300s, [&]() -> WebDriverResult<bool> {
             auto seen = TRY(window.session().execute(
                 "const page = document.querySelector('[data-matches]');"
                 " if (!page || page.hasAttribute('data-opening') || document.readyState !== 'complete') return '-1';"
                 " return String(document.querySelectorAll('.match-row').length + " + std::string(carried_rows) +
                 ");"));
             const auto* rows = seen.get_if<std::string>();
             if (rows != nullptr && std::atoi(rows->c_str()) >= count)
                 return true;
             std::this_thread::sleep_for(20ms);
             return base::unexpected(desktop::testing::WebDriverError{"not yet"});
         }));
    const double matches_complete_ms = epoch_ms() - asked;
    std::printf("%d matches: the start to the first page drawn %.0f ms, to the Matches page complete (past the "
                "sign-in) %.0f ms\n",
                count, first_page_ms, matches_complete_ms);
    window.print_log_lines("matches.", {"matches.open", "matches.list"});
    window.print_log_lines("latency_ms", {"path=/dashboard/matches ", "path=/dashboard/matches/rows",
                                          "path=/dashboard/matches/status"});
    std::fflush(stdout);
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
        // Each visit as it is taken: a later part that fails leaves these figures told.
        std::printf("%d matches: visit %d: server %.1f ms, drawn %.1f ms, the launcher %.0f MB (at its most %.0f MB)\n",
                    count, i + 1, load.server_ms, load.drawn_ms, load.launcher_mb,
                    status_mb(window.launcher_pid(), "VmHWM"));
        std::fflush(stdout);
        loads.push_back(load);
    }
    // What the launcher holds after the list filtered by a map, the whole list again (as the player narrows the list
    // and widens it) and a search, each back on the dashboard.
    auto after_visit = [&](const std::string& path) {
        window.open(path);
        Load load = measure(window);
        window.open("/dashboard");
        window.text("return new Promise((done) => setTimeout(() => requestAnimationFrame(() => done('')), 1000));");
        const double launcher_mb = status_mb(window.launcher_pid(), "VmRSS");
        std::printf("%d matches: %s: drawn %.1f ms, %d rows, the launcher %.0f MB\n", count, path.c_str(),
                    load.drawn_ms, load.rows, launcher_mb);
        std::fflush(stdout);
        return launcher_mb;
    };
    const double filtered_mb = after_visit("/dashboard/matches?map=de_dust2");
    after_visit("/dashboard/matches");
    const double searched_mb = after_visit("/dashboard/search?q=dust");
    std::printf("%d matches: the launcher after a map filter %.0f MB, after a search %.0f MB (at its most %.0f MB)\n",
                count, filtered_mb, searched_mb, status_mb(window.launcher_pid(), "VmHWM"));
    std::fflush(stdout);
    Seen seen;
    seen.at_rest_mb = at_rest_mb;
    seen.filtered_mb = filtered_mb;
    seen.searched_mb = searched_mb;
    seen.first_page_ms = first_page_ms;
    seen.matches_complete_ms = matches_complete_ms;
    // BENCH_NO_CHANGE=1: the sizes alone, without the change a player makes.
    if (const char* same = std::getenv("BENCH_NO_CHANGE"); same != nullptr && std::string_view(same) == "1") {
        std::printf("\n");
        seen.loads = std::move(loads);
        return seen;
    }
    // The change: the demo dropped in the replays folder and the Matches page's scan button pressed; the page the
    // button lands on is the visit right after it.
    drop_demo(window.install() / "game" / "csgo" / "replays");
    window.open("/dashboard/matches");
    // The page counts the player's match history from the web service beside the library's own matches.
    const int before = measure(window).rows;
    std::printf("%d matches: the rows before the scan: %s\n", count, row_states(window).c_str());
    window.text("window.benchBefore = true; return '';");
    std::optional<Recording> recording;
    recording.emplace(window.launcher_pid(), "scan", count);
    window.click("form[action$='/dashboard/matches/scan'] button");
    must("the page after the scan",
         desktop::testing::wait_until("the page after the scan", 90s, [&]() -> WebDriverResult<bool> {
             auto at = TRY(window.session().execute("return window.benchBefore ? 'before' : location.pathname;"));
             const auto* path = at.get_if<std::string>();
             if (path != nullptr && *path == "/dashboard/matches")
                 return true;
             return base::unexpected(desktop::testing::WebDriverError{path != nullptr ? *path : "no path"});
         }));
    // `unread`: the page after the read must not show the row still waiting for it.
    auto after_change = [&](std::string_view what, bool unread) {
        Load load = measure(window);
        load.redirect_ms = std::strtod(window.text("const n = performance.getEntriesByType('navigation')[0];"
                                                   " return (n.redirectEnd - n.redirectStart).toFixed(1);")
                                           .c_str(),
                                       nullptr);
        load.resident_mb = status_mb(window.web_process(), "VmRSS");
        recording.reset();
        load.found = dropped_row(window);
        std::printf("%d matches: the rows %.*s: %s\n", count, static_cast<int>(what.size() - 9), what.data() + 9,
                    row_states(window).c_str());
        // A row named in a chunk not yet asked for is looked for where the list puts a match found an hour after
        // the others, at its end, scrolled there once the figures are taken.
        if (load.found == "keys")
            load.found = window.text(
                "return new Promise((done) => { const chunks = document.querySelectorAll('.match-chunk');"
                " chunks[chunks.length - 1].scrollIntoView({ block: 'end', behavior: 'instant' });"
                " const start = performance.now(); const look = () => {"
                " const row = [...document.querySelectorAll('.match-row')].find((r) =>"
                "   r.textContent.includes('" + dropped_name + "'));"
                " if (row) { done('end ' + row.dataset.state); return; }"
                " if (performance.now() - start > 20000) { done('keys'); return; }"
                " setTimeout(look, 50); }; look(); });");
        const bool shown = (load.found.starts_with("row") || load.found.starts_with("end")) &&
                           (unread || !load.found.ends_with(" reading"));
        if (load.rows != before + 1 || !shown)
            fail(what, "it shows " + std::to_string(load.rows) + " of " + std::to_string(before + 1) +
                           " matches, the dropped demo's row: " + load.found + "\n" +
                           window.text("return [...document.querySelectorAll('.match-row')].map((r) =>"
                                       " r.dataset.state + ' ' + r.innerText.replace(/\\s+/g, ' ')).join('\\n');"));
        window.open("/dashboard");
        load.launcher_mb = status_mb(window.launcher_pid(), "VmRSS");
        return load;
    };
    seen.scanned = after_change("the page after the scan", true);
    // The reading pass the scan started reads the demo; once the library has nothing left to do, the visit from
    // the dashboard is the one after the read changed the row.
    must("the dropped demo read",
         desktop::testing::wait_until("the dropped demo read", 300s, [&]() -> WebDriverResult<bool> {
             auto busy = TRY(window.session().execute(
                 "return fetch('/dashboard/matches/status').then((r) => r.json()).then((s) => String(s.busy));"));
             const auto* text = busy.get_if<std::string>();
             if (text != nullptr && *text == "false")
                 return true;
             std::this_thread::sleep_for(200ms);
             return base::unexpected(desktop::testing::WebDriverError{text != nullptr ? *text : "no status"});
         }));
    recording.emplace(window.launcher_pid(), "read", count);
    window.open("/dashboard/matches");
    seen.read = after_change("the page after the read", false);

    // The shell logs a load once it has finished; the last one may be a moment behind the page's own figures.
    window.home().wait_for_log("path=/dashboard\n", static_cast<std::size_t>(later + 4), std::chrono::seconds(10));
    // The shell's lines: the later loads', the page the scan button was pressed on, then the two after a change.
    auto lengths = shell_lengths(window.home().log(), "/dashboard/matches");
    for (std::size_t i = 0; i < loads.size() && i < lengths.size(); ++i)
        loads[i].shell_ms = lengths[i];
    if (lengths.size() >= loads.size() + 3) {
        seen.scanned.shell_ms = lengths[loads.size() + 1];
        seen.read.shell_ms = lengths[loads.size() + 2];
    }
    std::printf("%d matches: the launcher's lines about its web process\n", count);
    window.print_log_lines("shell.memory:");
    // The launcher's own time for each answer of the page and of the scan, beside the page's server part (which
    // also holds the engine's way to the launcher and back).
    std::printf("%d matches: the launcher's answers of the page and the scan\n", count);
    window.print_log_lines("latency_ms", {"path=/dashboard/matches ", "path=/dashboard/matches/scan "});
    std::printf("\n");
    std::fflush(stdout);
    seen.loads = std::move(loads);
    return seen;
}

} // namespace

int main(int argc, char** argv)
{
    const int later = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const std::vector<int> sizes = library_sizes(argc > 2 ? argv[2] : nullptr);
    std::map<int, Seen> each;
    std::map<int, std::vector<Load>> seen;
    for (int count : sizes) {
        each[count] = visits(count, later);
        seen[count] = each[count].loads;
    }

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

    // The start of each size, beside the smallest's.
    std::printf("\n%-8s | %12s %10s | %16s\n", "matches", "first page", "/smallest", "Matches complete");
    const double smallest = each.begin()->second.first_page_ms;
    for (const auto& [count, one] : each)
        std::printf("%-8d | %12.0f %10.2f | %16.0f\n", count, one.first_page_ms,
                    smallest > 0 ? one.first_page_ms / smallest : 0.0, one.matches_complete_ms);
    std::printf("\nthe start to the first page drawn (the sign-in page's first contentful paint) and to the first "
                "visit of the Matches page drawn with every match, past the sign-in road, in ms after the launcher "
                "was asked for\n");

    // The launcher's resident size along the visits, beside the smallest library's.
    std::printf("\n%-8s | %8s %8s %8s %8s | %10s\n", "matches", "at rest", "page", "map", "search",
                "KB a match");
    const Seen& least = each.begin()->second;
    for (const auto& [count, one] : each) {
        const double page = one.loads.back().launcher_mb;
        const double extra = count > each.begin()->first
                                 ? (std::max(page, one.searched_mb) - std::max(least.loads.back().launcher_mb,
                                                                               least.searched_mb)) *
                                       1024.0 / (count - each.begin()->first)
                                 : 0.0;
        std::printf("%-8d | %8.0f %8.0f %8.0f %8.0f | %10.2f\n", count, one.at_rest_mb, page, one.filtered_mb,
                    one.searched_mb, extra);
    }
    std::printf("\nthe launcher's resident MB: at rest after its start (the index read, no list built), on the "
                "dashboard after the last later visit of the Matches page, after the list filtered by a map, after a "
                "search; KB a match: the most of the last two over the smallest library's, a match\n");

    // The visits after a change, each beside the size's later loads with nothing changed.
    std::printf("\n%-8s | %8s %8s | %8s %8s %8s %8s %-10s | %8s %8s %8s %-10s | %s\n", "matches", "server", "drawn",
                "scan", "server", "drawn", "shell", "row", "server", "drawn", "shell", "row",
                "rss MB after the scan / after the read: the page's / the launcher's");
    for (const auto& [count, one] : each) {
        std::vector<double> drawn;
        std::vector<double> server;
        for (std::size_t i = 1; i < one.loads.size(); ++i) {
            drawn.push_back(one.loads[i].drawn_ms);
            server.push_back(one.loads[i].server_ms);
        }
        std::printf("%-8d | %8.1f %8.1f | %8.1f %8.1f %8.1f %8.1f %-10s | %8.1f %8.1f %8.1f %-10s | %d/%d %d/%d\n",
                    count, median(server), median(drawn), one.scanned.redirect_ms, one.scanned.server_ms,
                    one.scanned.drawn_ms, one.scanned.shell_ms, one.scanned.found.c_str(), one.read.server_ms,
                    one.read.drawn_ms, one.read.shell_ms, one.read.found.c_str(),
                    static_cast<int>(one.scanned.resident_mb), static_cast<int>(one.scanned.launcher_mb),
                    static_cast<int>(one.read.resident_mb), static_cast<int>(one.read.launcher_mb));
    }
    std::printf("\nfirst the later loads' medians (nothing changed); then the page the scan button landed on with "
                "the dropped demo just entered (scan: the form's answer before it, in the drawn figure too), and a "
                "visit from the dashboard once the demo was read; row: the dropped demo's row drawn with its state "
                "(end: in the last chunk, scrolled to after the figures were taken)\n");
    return 0;
}
