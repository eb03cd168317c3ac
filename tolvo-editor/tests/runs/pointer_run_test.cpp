// The pointer the window system shows over the 3D view of the real editor, read from its virtual display as the
// display draws it (the X server's current cursor image): the placing tools aim with a crosshair, the Select tool
// points with the arrow. The cursor images stay in the build folder's artifacts for a person to look at.
#include "run_text.h"
// After the others: the display's header defines names (Bool) that theirs use.
#include "editor_display.h"

#include <gtest/gtest.h>
#include <png.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The cursor image as the display shows it: its pixels (non-premultiplied RGBA, rows top to bottom) and hot spot.
struct CursorImage {
    int width = 0, height = 0, hot_x = 0, hot_y = 0;
    std::vector<std::uint8_t> rgba;

    bool opaque(int x, int y) const
    {
        return x >= 0 && y >= 0 && x < width && y < height && rgba[(std::size_t(y) * width + x) * 4 + 3] > 128;
    }
    // Whether the hot spot's row and column both reach far out to either side: a "+", where the arrow has nothing
    // left of or above its tip and a diagonal cross has only its middle on them.
    bool is_crosshair() const
    {
        const auto reach = [&](int dx, int dy) {
            int far = 0;
            for (int step = 1; step < std::max(width, height); ++step)
                if (opaque(hot_x + dx * step, hot_y + dy * step))
                    far = step;
            return far;
        };
        const int across = std::max(width, height) / 4;
        return reach(-1, 0) >= across && reach(1, 0) >= across && reach(0, -1) >= across && reach(0, 1) >= across;
    }
};


void write_png(const fs::path& file, const CursorImage& image)
{
    png_image out{};
    out.version = PNG_IMAGE_VERSION;
    out.width = static_cast<png_uint_32>(image.width);
    out.height = static_cast<png_uint_32>(image.height);
    out.format = PNG_FORMAT_RGBA;
    EXPECT_TRUE(png_image_write_to_file(&out, file.c_str(), 0, image.rgba.data(), 0, nullptr)) << file;
}

// The editor's virtual display, opened as the editor opened it: the pointer moved over its window and the cursor
// the display draws there.
class Display {
public:
    Display(const std::string& name, const std::string& authority)
    {
        display_ = editor::testing::open_editor_display(name, authority);
        int error_base = 0;
        if (display_ && !XFixesQueryExtension(display_, &fixes_event_, &error_base)) {
            XCloseDisplay(display_);
            display_ = nullptr;
        }
    }
    ~Display()
    {
        if (display_)
            XCloseDisplay(display_);
    }
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;
    bool open() const { return display_ != nullptr; }

    // The largest window mapped on the screen (the editor's, with no window manager) and its place: x, y, width,
    // height in the screen's pixels.
    std::optional<std::array<int, 4>> editor_window()
    {
        const auto placed = editor::testing::largest_mapped_window(display_);
        if (!placed)
            return std::nullopt;
        return std::array<int, 4>{placed->x, placed->y, placed->width, placed->height};
    }

    // Moves the pointer to (x, y) of the screen, a pixel beside it first, so that the window sees it move.
    void move_pointer(int x, int y)
    {
        const Window root = DefaultRootWindow(display_);
        XWarpPointer(display_, 0, root, 0, 0, 0, 0, x - 1, y);
        XSync(display_, False);
        XWarpPointer(display_, 0, root, 0, 0, 0, 0, x, y);
        XSync(display_, False);
    }

    std::optional<CursorImage> cursor()
    {
        XFixesCursorImage* shown = XFixesGetCursorImage(display_);
        if (!shown)
            return std::nullopt;
        CursorImage image{shown->width, shown->height, shown->xhot, shown->yhot, {}};
        image.rgba.reserve(std::size_t(image.width) * image.height * 4);
        for (int i = 0; i < image.width * image.height; ++i) {
            // Premultiplied ARGB, 32 bits in each long.
            const auto argb = static_cast<std::uint32_t>(shown->pixels[i]);
            const std::uint32_t a = argb >> 24;
            const auto unmultiply = [&](std::uint32_t c) -> std::uint8_t {
                return a ? static_cast<std::uint8_t>(std::min<std::uint32_t>(255, c * 255 / a)) : std::uint8_t(0);
            };
            image.rgba.insert(image.rgba.end(), {unmultiply((argb >> 16) & 0xff), unmultiply((argb >> 8) & 0xff),
                                                 unmultiply(argb & 0xff), static_cast<std::uint8_t>(a)});
        }
        XFree(shown);
        return image;
    }

private:
    ::Display* display_ = nullptr;
    int fixes_event_ = 0;
};

TEST(PointerRun, ThePlacingToolsAimWithTheCrosshairAndSelectPointsWithTheArrow)
{
    const fs::path folder = editor::testing::fresh_test_folder(EDITOR_ARTIFACTS);
    editor::testing::use_launchers_cs2(folder);
    // Each tool's frame is shot once it is in force; the run goes on when the test has seen the pointer. Select
    // points with the arrow and Move with its own pointer; every tool that places something aims.
    struct ToolCase {
        std::string name;
        std::string step;
        bool aims;
    };
    const std::vector<ToolCase> cases = {{"bot", "tool:bot", true},     {"zone", "tool:zone", true},
                                         {"select", "tool:select", false}, {"smoke", "ext:Smoke", true},
                                         {"move", "tool:move", false},   {"point", "tool:point", true}};
    std::string script = "wait:2;template:blank";
    for (const ToolCase& tool : cases)
        script += ";" + tool.step + ";wait:2;shot:" + (folder / (tool.name + ".png")).string() + ";waitfile:" +
                  (folder / (tool.name + ".seen")).string();
    script += ";quit";
    auto child = editor::testing::start_editor(HEADLESS_SCRIPT, EDITOR_PROGRAM, folder, {},
                                               {{"TOLVO_EDITOR_SCRIPT", script}});
    ASSERT_TRUE(child.has_value()) << child.error().to_string();
    editor::testing::StopAtEnd stop{*child};

    ASSERT_TRUE(editor::testing::wait_for_file(folder / (cases.front().name + ".png"), 90s))
        << editor::testing::read_all(folder / "stderr.txt");
    const auto shown_on = editor::testing::editor_display_name(child->pid());
    ASSERT_TRUE(shown_on.has_value()) << "no editor, or no display named in its environment";
    // Closed before the run is let go to its end: the display goes with the editor.
    std::optional<Display> display(std::in_place, shown_on->name, shown_on->authority);
    ASSERT_TRUE(display->open()) << "the editor's display " << shown_on->name << " does not open with XFixes";
    const auto window = display->editor_window();
    ASSERT_TRUE(window.has_value());
    // The middle of the window, a little above its centre: the 3D view, between the dock's panels and above the
    // timeline.
    const int x = (*window)[0] + (*window)[2] / 2;
    const int y = (*window)[1] + (*window)[3] * 2 / 5;

    for (const ToolCase& tool : cases) {
        SCOPED_TRACE(tool.name);
        ASSERT_TRUE(editor::testing::wait_for_file(folder / (tool.name + ".png"), 60s))
            << editor::testing::read_all(folder / "stderr.txt");
        // The pointer is moved onto the view until the display shows the tool's shape there, or 5 s have gone.
        std::optional<CursorImage> shown;
        const auto end = std::chrono::steady_clock::now() + 5s;
        do {
            display->move_pointer(x, y);
            std::this_thread::sleep_for(200ms);
            shown = display->cursor();
        } while (shown && shown->is_crosshair() != tool.aims && std::chrono::steady_clock::now() < end);
        ASSERT_TRUE(shown.has_value());
        write_png(folder / (tool.name + "-pointer.png"), *shown);
        EXPECT_EQ(shown->is_crosshair(), tool.aims)
            << shown->width << "x" << shown->height << " hot spot " << shown->hot_x << "," << shown->hot_y;
        if (&tool == &cases.back())
            display.reset();
        std::ofstream(folder / (tool.name + ".seen")) << "seen\n";
    }
    auto ended = child->wait_for(60s);
    ASSERT_TRUE(ended && *ended) << "the editor did not end";
    EXPECT_EQ((*ended)->code().value_or(-1), 0) << editor::testing::read_all(folder / "stderr.txt");
}

} // namespace
