// Letters typed into the real editor as on-screen keyboards, remote desktops and typing tools send them: each
// letter a key whose keymap entry is set just before it is pressed and taken back after (`xdotool type`), one every
// 30 ms, quicker than the software driver draws a frame. The box keeps every letter, in the order typed.
#include "run_text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using editor::testing::lines_with;
using editor::testing::read_all;

// 300 letters of many scripts, most of them on no key of the display's keymap.
std::string mixed_letters()
{
    const std::vector<std::string> pool = {
        "\u03A9",
        "m",
        "e",
        "g",
        "a",
        "-",
        "\u03AC",
        "\u03B2",
        "\u672C",
        "\u65E5",
        "\u30C8",
        "\u30AD",
        "\uAD6D",
        "\uD55C",
        "\u0416",
        "\u0438",
        "\u0437",
        "\u00E9",
        "\u00DF",
        "\u0161",
        "\u0639",
        "\u0645",
        "\u05E9",
        "\u05DC",
        "Z",
        "7",
        "\u00F1",
        "\u011F",
        "\u0E01",
        "\u4E2D",
    };
    std::string out;
    for (std::size_t i = 0; i < 300; ++i)
        out += pool[(i * 7 + i / pool.size()) % pool.size()];
    return out;
}

TEST(KeymapTypingRun, LettersTypedThroughKeymapChangesAreKeptInTheOrderTyped)
{
    const fs::path folder = editor::testing::fresh_test_folder(EDITOR_ARTIFACTS);
    editor::testing::use_launchers_cs2(folder);
    const fs::path arena = folder / "arena.json";
    std::ofstream(arena) << R"({"Id":"a","Map":"mf_synthetic","Name":"Typed","Format":2,)"
                            R"("Player":{"Spawns":[{"Id":"s","Pos":{"X":-200,"Y":-100,"Z":0},"Yaw":90}]}})";
    const std::string typed = mixed_letters();
    std::ofstream(folder / "typed.txt") << typed;
    // The Brief box of Arena settings takes the keyboard, a picture says it is ready, and the run waits for the
    // typing to end, and for the frames to take what the window system still holds of it (one press of the spare
    // key a frame), before the arena is printed.
    const std::string script = "wait:3; arenafile:" + arena.string()
        + "; settings:general; wait:3; guiclick:801,429;"
          " wait:3; shot:"
        + (folder / "ready.png").string() + "; waitfile:" + (folder / "typed.done").string()
        + "; wait:10; shot:" + (folder / "typed.png").string() + "; dump; quit";
    const std::string typist = R"(
"$TEST_EDITOR" & editor=$!
window=$(timeout 60 xdotool search --sync --onlyvisible --name 'Arena Editor' | head -n1)
for _ in $(seq 1 600); do [ -s "$OUT/ready.png" ] && break; sleep 0.1; done
timeout 30 xdotool windowfocus --sync "$window"
timeout 120 xdotool type --delay 30 --file "$OUT/typed.txt"
sleep 8
touch "$OUT/typed.done"
wait "$editor"
)";
    auto child = editor::testing::start_editor(HEADLESS_SCRIPT, "/bin/sh", folder, { "-c", typist },
        { { "TEST_EDITOR", std::string(EDITOR_PROGRAM) }, { "OUT", folder.string() },
            { "TOLVO_EDITOR_SCRIPT", script },
            // The software driver draws on two threads, as a slow machine's frames come: its own threads on every
            // core would hold up the typing tool and the window system between a letter's keymap entry and its
            // press, which no frame of the editor's has a part in.
            { "LP_NUM_THREADS", "2" } });
    ASSERT_TRUE(child) << child.error().to_string();
    using namespace std::chrono_literals;
    auto ended = child->wait_for(170s);
    if (!ended || !*ended) {
        (void)platform::testing::stop(*child, 2s);
        FAIL() << "the editor did not end within 170 s";
    }
    const std::string err = read_all(folder / "stderr.txt");
    ASSERT_EQ((*ended)->code(), 0) << err;
    const std::vector<std::string> dumped = lines_with(err, "arena: ");
    ASSERT_EQ(dumped.size(), 1u) << err;
    const std::string& text = dumped.front();
    const std::string key = "\"Brief\":\"";
    const auto at = text.find(key);
    ASSERT_NE(at, std::string::npos) << text;
    const std::string brief = text.substr(at + key.size(), text.find('"', at + key.size()) - at - key.size());
    EXPECT_EQ(brief, typed);
}

} // namespace
