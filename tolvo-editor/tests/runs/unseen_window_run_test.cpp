// The real editor with the run preview playing while nobody sees its window: unmapped, and left mapped but marked
// minimised (as a window manager marks a window it minimises; the virtual display has none), it draws no frame,
// while the preview's clock runs on with the wall clock as it does while seen; seen again, the window draws.
#include "run_text.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <X11/Xatom.h>

// Last: the window system's names (None, Bool) would stand in for the project's.
#include "editor_display.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using editor::testing::lines_with;
using editor::testing::read_all;

// The editor's virtual display, where the test hides and shows the editor's window as another client can.
class Display {
public:
    Display(const std::string& name, const std::string& authority)
        : display_(editor::testing::open_editor_display(name, authority), XCloseDisplay)
    {
    }
    bool open() const { return display_ != nullptr; }

    std::optional<Window> editor_window() const
    {
        const auto placed = editor::testing::largest_mapped_window(display_.get());
        return placed ? std::optional<Window>(placed->window) : std::nullopt;
    }

    void unmap(Window window)
    {
        XUnmapWindow(display_.get(), window);
        XSync(display_.get(), False);
    }
    void map(Window window)
    {
        XMapWindow(display_.get(), window);
        XSync(display_.get(), False);
    }
    // The window state a window manager keeps on a client's window (1 normal, 3 minimised), as it writes it.
    void set_state(Window window, long state)
    {
        const Atom wm_state = XInternAtom(display_.get(), "WM_STATE", False);
        const long value[2] = {state, static_cast<long>(None)};
        XChangeProperty(display_.get(), window, wm_state, wm_state, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(value), 2);
        XSync(display_.get(), False);
    }

private:
    std::unique_ptr<::Display, int (*)(::Display*)> display_;
};

// The run's "drawn:" and "preview: seed" lines once there are at least `count` "drawn:" lines, each followed by its
// dump; empty when they do not come within 60 s.
std::vector<std::string> lines_after(const fs::path& folder, std::size_t count)
{
    const auto end = std::chrono::steady_clock::now() + 60s;
    for (;;) {
        const std::string err = read_all(folder / "stderr.txt");
        std::vector<std::string> out;
        for (const std::string& line : lines_with(err, ""))
            if (line.starts_with("drawn: ") || line.starts_with("preview: seed "))
                out.push_back(line);
        if (lines_with(err, "drawn: ").size() >= count && !out.empty() && out.back().starts_with("preview: seed "))
            return out;
        if (std::chrono::steady_clock::now() > end)
            return {};
        std::this_thread::sleep_for(50ms);
    }
}

// "drawn: <n> view=<m> seen=<yes|no> at=<s>": the window's frames drawn, the 3D view's, whether the window was seen,
// and the editor's monotonic clock in seconds.
struct Drawn {
    std::uint64_t frames = 0;
    std::uint64_t views = 0;
    bool seen = false;
    double at = -1;
};
Drawn drawn_of(const std::string& line)
{
    Drawn drawn;
    std::istringstream in(line.substr(std::string_view("drawn: ").size()));
    std::string view, seen, at;
    in >> drawn.frames >> view >> seen >> at;
    drawn.views = view.starts_with("view=") ? std::stoull(view.substr(5)) : 0;
    drawn.seen = seen == "seen=yes";
    drawn.at = at.starts_with("at=") ? std::stod(at.substr(3)) : -1;
    return drawn;
}

// The preview's clock in a dump: "preview: seed 42 t <seconds> ...".
double clock_of(const std::string& line)
{
    const std::size_t at = line.find(" t ");
    return at == std::string::npos ? -1.0 : std::stod(line.substr(at + 3));
}

double seconds_since(std::chrono::steady_clock::time_point from, std::chrono::steady_clock::time_point to)
{
    return std::chrono::duration<double>(to - from).count();
}

TEST(UnseenWindowRun, AWindowNobodySeesDrawsNothingAndThePreviewsClockRunsOn)
{
    const fs::path folder = editor::testing::fresh_test_folder(EDITOR_ARTIFACTS);
    editor::testing::use_synthetic_map(folder);
    const fs::path arena = folder / "arena.json";
    std::ofstream(arena) << R"({"Id":"a","Map":"mf_synthetic","Name":"Unseen","Format":2,)"
                            R"("Player":{"Spawns":[{"Id":"s","Pos":{"X":-200,"Y":-100,"Z":0},"Yaw":90}]},)"
                            R"("Bots":[{"Id":"b1","Pos":{"X":200,"Y":150,"Z":0}},)"
                            R"({"Id":"b2","Pos":{"X":-100,"Y":250,"Z":0}}],)"
                            R"("Pacing":{"Order":"Listed","AtOnce":2}})";
    struct Hiding {
        std::string name;
        std::function<void(Display&, Window)> hide;
        std::function<void(Display&, Window)> show;
    };
    const std::vector<Hiding> hidings = {
        {"unmapped", [](Display& d, Window w) { d.unmap(w); }, [](Display& d, Window w) { d.map(w); }},
        {"minimised", [](Display& d, Window w) { d.set_state(w, 3); }, [](Display& d, Window w) { d.set_state(w, 1); }},
    };
    // Each way of hiding: the count and the clock once hidden, the count again a while later, and both once seen
    // again. The script goes on when the test has written the file it waits for.
    std::string script = "wait:2;arenafile:" + arena.string() + ";seed:+42;wait:20;drawn;pvdump";
    for (const Hiding& hiding : hidings) {
        const fs::path at = folder / hiding.name;
        script += ";waitfile:" + at.string() + ".hidden;drawn;pvdump;waitfile:" + at.string() + ".later;drawn;pvdump;" +
                  "waitfile:" + at.string() + ".shown;wait:10;drawn;pvdump";
    }
    script += ";quit";
    auto child = editor::testing::start_editor(HEADLESS_SCRIPT, EDITOR_PROGRAM, folder, {},
                                               {{"TOLVO_EDITOR_SCRIPT", script}});
    ASSERT_TRUE(child.has_value()) << child.error().to_string();
    editor::testing::StopAtEnd stop{*child};

    std::vector<std::string> lines = lines_after(folder, 1);
    ASSERT_EQ(lines.size(), 2u) << read_all(folder / "stderr.txt");
    ASSERT_TRUE(drawn_of(lines[0]).seen && drawn_of(lines[0]).frames > 0 && drawn_of(lines[0]).views > 0) << lines[0];
    const auto shown_on = editor::testing::editor_display_name(child->pid());
    ASSERT_TRUE(shown_on.has_value()) << "no editor, or no display named in its environment";
    std::optional<Display> display(std::in_place, shown_on->name, shown_on->authority);
    ASSERT_TRUE(display->open()) << "the editor's display " << shown_on->name << " does not open";
    const std::optional<Window> window = display->editor_window();
    ASSERT_TRUE(window.has_value());

    std::size_t seen_lines = 1;
    for (const Hiding& hiding : hidings) {
        SCOPED_TRACE(hiding.name);
        const fs::path at = folder / hiding.name;
        const auto hidden_at = std::chrono::steady_clock::now();
        hiding.hide(*display, *window);
        std::ofstream(at.string() + ".hidden") << "hidden\n";
        lines = lines_after(folder, ++seen_lines);
        ASSERT_FALSE(lines.empty()) << read_all(folder / "stderr.txt");
        const auto first_seen_at = std::chrono::steady_clock::now();
        const Drawn first = drawn_of(lines[lines.size() - 2]);
        const double first_clock = clock_of(lines.back());
        EXPECT_FALSE(first.seen) << lines[lines.size() - 2];
        std::this_thread::sleep_for(2s);
        const auto later_at = std::chrono::steady_clock::now();
        std::ofstream(at.string() + ".later") << "later\n";
        lines = lines_after(folder, ++seen_lines);
        ASSERT_FALSE(lines.empty()) << read_all(folder / "stderr.txt");
        const auto later_seen_at = std::chrono::steady_clock::now();
        const Drawn later = drawn_of(lines[lines.size() - 2]);
        const double later_clock = clock_of(lines.back());
        EXPECT_FALSE(later.seen) << lines[lines.size() - 2];
        // Not one frame drawn while hidden, nor the 3D view, however fast the playing preview and the script ask
        // for frames.
        EXPECT_EQ(later.frames, first.frames);
        EXPECT_EQ(later.views, first.views);

        // The clock ran on while hidden as it runs while seen, with the wall clock: between the two dumps taken
        // hidden it moved on by the editor's own time between them, less a frame either end (a paused clock would
        // have moved by a quarter of a second at most, and one held to a quarter of a second a frame by frames far
        // apart would fall behind), and no further than the wall clock from the hiding to the second dump.
        ASSERT_GE(first.at, 0) << lines[lines.size() - 2];
        const double editor_seconds = later.at - first.at;
        EXPECT_GE(editor_seconds, seconds_since(first_seen_at, later_at) - 0.5);
        EXPECT_GE(later_clock - first_clock, editor_seconds - 0.5) << lines.back();
        EXPECT_LE(later_clock - first_clock, seconds_since(hidden_at, later_seen_at) + 0.01) << lines.back();

        hiding.show(*display, *window);
        std::ofstream(at.string() + ".shown") << "shown\n";
        lines = lines_after(folder, ++seen_lines);
        ASSERT_FALSE(lines.empty()) << read_all(folder / "stderr.txt");
        const auto dumped_at = std::chrono::steady_clock::now();
        const Drawn shown = drawn_of(lines[lines.size() - 2]);
        EXPECT_TRUE(shown.seen) << lines[lines.size() - 2];
        EXPECT_GT(shown.frames, later.frames);
        EXPECT_GT(shown.views, later.views);
        // Seen again, the clock goes on from where it ran to, at the wall clock's pace at most.
        const double shown_clock = clock_of(lines.back());
        EXPECT_GT(shown_clock, later_clock) << lines.back();
        EXPECT_LE(shown_clock - later_clock, seconds_since(later_at, dumped_at) + 0.01) << lines.back();
    }
    display.reset();
    auto ended = child->wait_for(60s);
    ASSERT_TRUE(ended && *ended) << "the editor did not end";
    EXPECT_EQ((*ended)->code().value_or(-1), 0) << read_all(folder / "stderr.txt");
}

} // namespace
