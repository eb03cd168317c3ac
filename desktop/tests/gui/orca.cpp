#include "desktop/tests/gui/orca.h"

#include "base/file.h"

#include <thread>

using namespace std::chrono_literals;

namespace desktop::testing {

namespace {

constexpr const char* orca_program = "/usr/bin/orca";
// Orca writes some hundred lines an event; a test's walk stays well under this.
constexpr std::uintmax_t longest_debug_output = 256ull << 20;

// Orca opens its debug file as Python opens any file, with a buffer of some kilobytes that it writes out as it fills:
// what it said a moment ago would reach the file only after some dozens of events more. This start-up hook of the
// interpreter opens that one file line by line instead; it changes nothing of what Orca does or says.
constexpr std::string_view line_by_line_hook = R"py(import builtins, os
_open = builtins.open
_debug_file = os.environ.get("MARROWFIN_ORCA_DEBUG_FILE")
def _open_line_by_line(file, mode="r", buffering=-1, *rest, **named):
    if _debug_file and mode == "w" and str(file) == _debug_file:
        buffering = 1
    return _open(file, mode, buffering, *rest, **named)
builtins.open = _open_line_by_line
)py";

// The utterances of Orca's debug output: "<time> - SPEECH OUTPUT: '<words>'<voice>" a line.
std::vector<std::string> utterances(const std::string& output)
{
    static constexpr std::string_view mark = "SPEECH OUTPUT: '";
    std::vector<std::string> said;
    std::size_t at = 0;
    while ((at = output.find(mark, at)) != std::string::npos) {
        const std::size_t begin = at + mark.size();
        const std::size_t line_end = std::min(output.find('\n', begin), output.size());
        // The words end where the voice the line names begins ("'{'established': False}"), else at the line's last quote.
        std::size_t end = output.find("'{", begin);
        if (end == std::string::npos || end > line_end)
            end = output.rfind('\'', line_end);
        if (end != std::string::npos && end >= begin)
            said.push_back(output.substr(begin, end - begin));
        at = line_end;
    }
    return said;
}

} // namespace

base::Result<Orca, std::string> Orca::start(const std::filesystem::path& folder)
{
    std::error_code failed;
    std::filesystem::create_directories(folder / "prefs", failed);
    std::filesystem::create_directories(folder / "config", failed);
    std::filesystem::create_directories(folder / "data", failed);
    std::filesystem::create_directories(folder / "python", failed);
    if (failed)
        return base::unexpected("Orca's folder could not be made: " + failed.message());
    if (!std::filesystem::exists(orca_program))
        return base::unexpected(std::string("Orca is not installed (scripts/setup installs the orca package)"));
    const auto debug_file = folder / "orca-debug.out";
    if (auto hook = base::write_file_atomic(folder / "python" / "sitecustomize.py", line_by_line_hook,
                                                "sitecustomize.py.new"); !hook)
        return base::unexpected("Orca's start-up hook could not be written: " + hook.error().to_string());
    auto process = platform::Process::start(
        orca_program, {.args = {"--replace", "--user-prefs", (folder / "prefs").string(),
                                "--debug-file=" + debug_file.string()},
                       .env = {{"XDG_CONFIG_HOME", (folder / "config").string()},
                               {"PYTHONPATH", (folder / "python").string()},
                               {"MARROWFIN_ORCA_DEBUG_FILE", debug_file.string()},
                               {"XDG_DATA_HOME", (folder / "data").string()},
                               {"NO_AT_BRIDGE", std::nullopt},
                               {"AT_SPI_BUS_ADDRESS", std::nullopt}},
                       .stdin_mode = platform::Stdio::null,
                       .stdout_mode = platform::Stdio::null,
                       .stderr_mode = platform::Stdio::null,
                       .ends_with_parent = true});
    if (!process)
        return base::unexpected("Orca did not start: " + process.error().to_string());
    Orca orca(std::move(*process), debug_file);
    // Orca says that it is on once it listens to the bus; what a page says before then would go unheard.
    if (!orca.wait_for([](const std::string& words) { return words.starts_with("Screen reader on"); }, 0, 60s)) {
        auto output = base::read_file(debug_file, longest_debug_output);
        std::string tail = output ? output->substr(output->size() - std::min<std::size_t>(output->size(), 4000)) : "";
        return base::unexpected("Orca did not say it was on within 60 s; its debug output ends:\n" + tail);
    }
    return orca;
}

Orca::Orca(platform::Process process, std::filesystem::path debug_file)
    : process_(std::make_unique<platform::Process>(std::move(process))), debug_file_(std::move(debug_file))
{
}

Orca::~Orca()
{
    if (!process_)
        return;
    (void)process_->kill();
    (void)process_->wait();
}

std::vector<std::string> Orca::spoken() const
{
    auto output = base::read_file(debug_file_, longest_debug_output);
    return output ? utterances(*output) : std::vector<std::string>{};
}

std::optional<std::string> Orca::wait_for(const std::function<bool(const std::string&)>& match, std::size_t from,
                                          std::chrono::milliseconds timeout) const
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        const auto said = spoken();
        for (std::size_t i = from; i < said.size(); ++i)
            if (match(said[i]))
                return said[i];
        if (std::chrono::steady_clock::now() >= deadline)
            return std::nullopt;
        std::this_thread::sleep_for(100ms);
    }
}

std::string Orca::log() const
{
    std::string all;
    for (const std::string& words : spoken())
        all += "  " + words + "\n";
    return all;
}

std::size_t times_said(const std::vector<std::string>& spoken, const std::string& words)
{
    std::size_t times = 0;
    for (const std::string& said : spoken)
        for (std::size_t at = said.find(words); at != std::string::npos; at = said.find(words, at + words.size()))
            ++times;
    return times;
}

} // namespace desktop::testing
