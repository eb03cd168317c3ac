#pragma once
// Starting the real editor on a private virtual display, with its home in a folder of its own and a CS2 install
// for it to find there: what the scripted runs and the editor's benchmarks share.
#include "platform/process.h"
#include "platform/tests/stop_process.h"
#include "cs2-render/load/tests/synthetic_install.h"

#include "base/json/writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace editor::testing {

// A CS2 install under folder/games (its package and maps folder) that the launcher's setup file in the shared data
// folder names, so that the editor shows its frame with detection off.
inline void use_launchers_cs2(const std::filesystem::path& folder)
{
    const std::filesystem::path game = folder / "games" / "cs2";
    std::filesystem::create_directories(game / "game" / "csgo" / "maps");
    std::ofstream(game / "game" / "csgo" / "pak01_dir.vpk") << "vpk";
    const std::filesystem::path data = folder / "home" / "local" / "tolvo";
    std::filesystem::create_directories(data);
    std::ofstream(data / "setup-nightly.json") << R"({"version": 1, "cs2": {"root": ")" << game.string() << R"("}})";
}

// Starts the editor (`program` with `args`) on a private virtual display through `headless`, with its home in
// folder/home, its output in folder/stdout.txt and folder/stderr.txt, and `extra` on top of its environment.
inline base::Result<platform::Process, platform::ProcessError> start_editor(
    const std::filesystem::path& headless, const std::filesystem::path& program, const std::filesystem::path& folder,
    const std::vector<std::string>& args, const std::vector<platform::EnvChange>& extra)
{
    const std::filesystem::path out_file = folder / "stdout.txt";
    const std::filesystem::path err_file = folder / "stderr.txt";
    const int out_fd = ::open(out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const int err_fd = ::open(err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    platform::ProcessOptions options;
    options.args = {program.string()};
    options.args.insert(options.args.end(), args.begin(), args.end());
    const std::string home = (folder / "home").string();
    options.env = {
        {"HOME", home},
        {"LOCALAPPDATA", home + "/local"},
        {"APPDATA", home + "/roaming"},
        {"XDG_STATE_HOME", home + "/state"},
        {"MARROWFIN_GPU_SOFTWARE", "1"},
        {"VK_ICD_FILENAMES", "/usr/share/vulkan/icd.d/lvp_icd.x86_64.json"},
        {"VK_DRIVER_FILES", "/usr/share/vulkan/icd.d/lvp_icd.x86_64.json"},
        {"TOLVO_EDITOR_NO_DETECT", "1"},
        {"NO_COLOR", "1"},
        // The Vulkan loader unloads the software driver at exit, so the driver's own leftovers cannot be named
        // (or suppressed) by the leak checker; the editor's code is leak-checked by its unit tests.
        {"ASAN_OPTIONS", "detect_leaks=0"},
    };
    options.env.insert(options.env.end(), extra.begin(), extra.end());
    options.stdin_mode = platform::Stdio::null;
    options.stdout_mode = platform::Stdio::descriptor;
    options.stderr_mode = platform::Stdio::descriptor;
    options.stdout_descriptor = out_fd;
    options.stderr_descriptor = err_fd;
    options.new_session = true;
    auto child = platform::Process::start(headless, options);
    ::close(out_fd);
    ::close(err_fd);
    return child;
}

// A whole file; empty when it cannot be read.
// Stops the editor a run started when the test's scope ends, whichever way it ends.
struct StopAtEnd {
    platform::Process& process;
    ~StopAtEnd() { (void)platform::testing::stop(process, std::chrono::seconds(2)); }
};

inline std::string read_all(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The editor's own process below the virtual display's script that start_editor runs: the child of `parent` that
// runs the program.
inline std::optional<pid_t> editor_pid(pid_t parent)
{
    std::istringstream children(read_all("/proc/" + std::to_string(parent) + "/task/" + std::to_string(parent) +
                                         "/children"));
    for (pid_t child = 0; children >> child;)
        if (read_all("/proc/" + std::to_string(child) + "/comm").starts_with("tolvo_editor"))
            return child;
    return std::nullopt;
}

// Whether `file` appears within `limit`.
inline bool wait_for_file(const std::filesystem::path& file, std::chrono::seconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!std::filesystem::exists(file)) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

// The variables of a running process: the display it draws on and the key it opened it with.
inline std::optional<std::string> environment_of(pid_t pid, std::string_view name)
{
    const std::string text = read_all("/proc/" + std::to_string(pid) + "/environ");
    const std::string prefix = std::string(name) + "=";
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find('\0', at), text.size());
        const std::string_view entry(text.data() + at, end - at);
        if (entry.starts_with(prefix))
            return std::string(entry.substr(prefix.size()));
        at = end + 1;
    }
    return std::nullopt;
}

// The display the editor below `parent` (start_editor's child) draws on and the key it opened it with, as its own
// environment names them; none while the editor or either variable is not there.
struct EditorDisplayName {
    std::string name;
    std::string authority;
};
inline std::optional<EditorDisplayName> editor_display_name(pid_t parent)
{
    const std::optional<pid_t> editor = editor_pid(parent);
    if (!editor)
        return std::nullopt;
    auto name = environment_of(*editor, "DISPLAY");
    auto authority = environment_of(*editor, "XAUTHORITY");
    if (!name || !authority)
        return std::nullopt;
    return EditorDisplayName{std::move(*name), std::move(*authority)};
}

// The install's options with the sides' default agents added as copies of the synthetic agent, so that the bots'
// models load in the runs rather than fail with a toast over the view.
inline render::load::testing::InstallOptions with_default_agents(render::load::testing::InstallOptions options = {})
{
    const std::string agent = std::string(cs2_files::SyntheticNames::character_model) + "_c";
    for (const char* name : {"agents/models/tm_phoenix/tm_phoenix.vmdl_c", "agents/models/ctm_sas/ctm_sas.vmdl_c"})
        options.copies.emplace_back(agent, name);
    return options;
}

// The grid `arena_of` lays its bots on: 13 units apart, 72 to a row, from the room's south-west corner inward, so
// that up to 5,400 bots (and each one's key, 10 units east) stand on the synthetic room's floor, inside its walls.
// A bot placed beyond the floor would fall for the whole of its compile's follow, which no arena a player makes
// spends its compiles on.
inline constexpr int arena_grid_step = 13;
inline constexpr int arena_grid_row = 72;
inline constexpr int arena_grid_start = -468;

// An arena of `count` bots on a grid in the synthetic room, each with one variant of one position key, as a
// player's bots mostly are: what the editor's benchmarks open.
inline std::string arena_of(int count)
{
    base::json::Writer w;
    w.begin_object().key("Id").string("a1").key("Name").string("Many bots").key("Map").string("mf_synthetic");
    w.key("Format").integer(2).key("Player").begin_object().key("Spawns").begin_array();
    w.begin_object().key("Id").string("s1").key("Pos").begin_object().key("X").integer(0).key("Y").integer(-600);
    w.key("Z").integer(0).end_object().key("Yaw").integer(90).end_object().end_array().end_object();
    w.key("Bots").begin_array();
    for (int i = 0; i < count; ++i) {
        const int x = (i % arena_grid_row) * arena_grid_step + arena_grid_start;
        const int y = (i / arena_grid_row) * arena_grid_step + arena_grid_start;
        w.begin_object().key("Id").string("b" + std::to_string(i)).key("Name").string("Bot " + std::to_string(i));
        w.key("Pos").begin_object().key("X").integer(x).key("Y").integer(y).key("Z").integer(0).end_object();
        w.key("Yaw").integer(90).key("Variants").begin_array().begin_object().key("Id").string("v1");
        w.key("Name").string("Keys").key("Weight").integer(1).key("Timeline").begin_object().key("Pos").begin_array();
        w.begin_object().key("T").integer(1).key("V").begin_object().key("X").integer(x + 10).key("Y").integer(y);
        w.key("Z").integer(0).end_object().end_object();
        w.end_array().end_object().end_object().end_array().end_object();
    }
    w.end_array().end_object();
    return std::move(w).finish().value();
}

// A CS2 install holding the synthetic map, which the launcher's setup file names, and editor settings that open
// that map at start: the editor starts on it with detection off.
inline void use_synthetic_map(const std::filesystem::path& folder)
{
    namespace fs = std::filesystem;
    const fs::path game = folder / "games" / "cs2";
    render::load::testing::write_synthetic_install(game, with_default_agents());
    const fs::path data = folder / "home" / "local" / "tolvo";
    fs::create_directories(data);
    std::ofstream(data / "setup-nightly.json") << R"({"version": 1, "cs2": {"root": ")" << game.string() << R"("}})";
    const fs::path settings = folder / "home" / "roaming" / "TOLVOEditor" / "settings.json";
    fs::create_directories(settings.parent_path());
    std::ofstream(settings) << (std::getenv("NOMODELS") ? R"({"map": "mf_synthetic", "nav_hint": false, "bot_models": false})" : R"({"map": "mf_synthetic", "nav_hint": false})");
}

} // namespace editor::testing
