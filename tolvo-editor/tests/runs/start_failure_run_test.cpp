// The real editor on a computer whose only GPU is the software one, which this build refuses unless told otherwise:
// started as from a menu, it says so in a window of its own (the only one it shows) and ends once that window is
// closed; with no display for
// any window, or as an unattended scripted run, it ends at once with the line on its standard error. So does a start
// with no folder for its settings.
#include "run_text.h"

#include "platform/process.h"
#include "platform/tests/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using editor::testing::read_all;

constexpr std::string_view refused = "Error: the GPU could not be opened: Software(\"llvmpipe";

class StartFailureRun : public ::testing::Test {
protected:
    void SetUp() override { folder_ = editor::testing::fresh_test_folder(EDITOR_ARTIFACTS); }

    // Runs `program` with `args` through `runner` with software drawing not allowed; its exit code, or -1 when it
    // did not end within 120 s.
    int run(const fs::path& runner, const fs::path& program, const std::vector<std::string>& args,
            std::vector<platform::EnvChange> extra)
    {
        extra.push_back({"MARROWFIN_GPU_SOFTWARE", std::nullopt});
        auto child = editor::testing::start_editor(runner, program, folder_, args, extra);
        if (!child) {
            ADD_FAILURE() << child.error().to_string();
            return -1;
        }
        auto ended = child->wait_for(120s);
        if (!ended || !*ended) {
            ADD_FAILURE() << "it did not end within 120 s\n" << err();
            (void)child->kill();
            (void)child->wait();
            return -1;
        }
        return (*ended)->code().value_or(-1);
    }

    std::string err() const { return read_all(folder_ / "stderr.txt"); }
    std::string file(const char* name) const { return read_all(folder_ / name); }

    fs::path folder_;
};

TEST_F(StartFailureRun, StartedAsFromAMenuTheEditorShowsItsFailureInAWindowAndWaitsForIt)
{
    // The player's side, on the editor's display: the window that comes up, whether the editor still runs while it
    // is shown, and the Escape key that closes it.
    const std::string player = R"(
"$TEST_EDITOR" & editor=$!
window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Marrowfin: Arena Editor$' | head -n1)
[ -n "$window" ] || { kill "$editor"; wait "$editor"; echo none > "$OUT/window.txt"; exit 3; }
xdotool getwindowname "$window" > "$OUT/window.txt"
xprop -id "$window" _NET_WM_WINDOW_TYPE > "$OUT/window-type.txt"
sleep 2
kill -0 "$editor" && echo yes > "$OUT/waiting.txt"
import -window "$window" "$OUT/failure-window.png" || true
timeout 30 xdotool windowfocus --sync "$window" key Escape
wait "$editor"
)";
    int code = run(HEADLESS_SCRIPT, "/bin/sh", {"-c", player},
                   {{"TEST_EDITOR", std::string(EDITOR_PROGRAM)}, {"OUT", folder_.string()}});
    EXPECT_EQ(file("window.txt"), "Marrowfin: Arena Editor\n") << err();
    // The first window of the editor's name the player sees is the one that says why: the editor's own window is
    // never shown on a GPU it can't draw on.
    EXPECT_NE(file("window-type.txt").find("_NET_WM_WINDOW_TYPE_DIALOG"), std::string::npos) << file("window-type.txt");
    EXPECT_EQ(file("waiting.txt"), "yes\n") << "the editor waits for the player to close the window";
    EXPECT_EQ(code, 1) << err();
    EXPECT_NE(err().find(refused), std::string::npos) << err();
}

TEST_F(StartFailureRun, WithoutADisplayOrAsAScriptedRunTheEditorEndsAtOnceWithItsLine)
{
    struct Case {
        const char* name;
        fs::path runner;
        std::vector<platform::EnvChange> extra;
        std::string_view said;
    };
    // Started without the virtual display, the editor has no runtime folder from it either: one of the test's own,
    // or it makes one in the temporary folder that outlives the test.
    platform::testing::TempFolder runtime;
    const Case cases[] = {
        {"NoDisplay", "/usr/bin/env",
         {{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}, {"XDG_RUNTIME_DIR", runtime.path().string()}},
         "Error: "},
        {"Scripted", HEADLESS_SCRIPT, {{"TOLVO_EDITOR_SCRIPT", "quit"}}, refused},
        // No folder for the settings, before anything else: the run would otherwise keep them wherever it was started.
        {"NoSettingsFolder",
         HEADLESS_SCRIPT,
         {{"TOLVO_EDITOR_SCRIPT", "quit"},
          {"HOME", std::nullopt},
          {"APPDATA", std::nullopt},
          {"XDG_CONFIG_HOME", std::nullopt},
          {"USERPROFILE", std::nullopt}},
         "tolvo-editor: the arena editor has no folder for its settings (no application data folder: none of "
         "APPDATA, XDG_CONFIG_HOME, HOME is set); set HOME, or TOLVO_EDITOR_CONFIG to a folder, and start it again"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(run(c.runner, EDITOR_PROGRAM, {}, c.extra), 1) << err();
        EXPECT_NE(err().find(c.said), std::string::npos) << err();
    }
}

} // namespace
