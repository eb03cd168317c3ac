/*
 * Runs marrowfin_devapi as a child process and learns its address from what it prints. start()
 * collects both output streams in a ChildOutput and polls that text until the serving line holds a
 * whole address; only then does a DevApi exist. The object owns the process and its output
 * together, and destroying it stops the process.
 */
#include "desktop/tests/gui/dev_api.h"

#include "desktop/tests/gui/polling.h"
#include "platform/tests/stop_process.h"

#include <csignal>

namespace {

// The line the program prints once it listens: "marrowfin_devapi: serving http://127.0.0.1:<port> (fixtures ...)".
constexpr std::string_view serving = "marrowfin_devapi: serving ";

std::optional<std::string> served_origin(const std::string& output)
{
    auto at = output.find(serving);
    if (at == std::string::npos)
        return std::nullopt;
    at += serving.size();
    auto end = output.find_first_of(" \n", at);
    if (end == std::string::npos)
        return std::nullopt;
    return output.substr(at, end - at);
}

} // namespace

desktop::testing::DevApi::DevApi(platform::Process process, std::unique_ptr<ChildOutput> output, std::string origin)
    : process_(std::move(process)), output_(std::move(output)), origin_(std::move(origin))
{
}

desktop::testing::DevApi::~DevApi()
{
    // A moved-from DevApi has a null output_, so only the object that took the process over stops
    // it.
    if (output_)
        (void)platform::testing::stop(process_, std::chrono::seconds(5));
}

// A stopped process does not act on SIGTERM until it is continued; SIGKILL still ends it.
void desktop::testing::DevApi::pause()
{
    ::kill(process_.pid(), SIGSTOP);
}

void desktop::testing::DevApi::resume()
{
    ::kill(process_.pid(), SIGCONT);
}

std::filesystem::path desktop::testing::DevApi::default_fixtures()
{
    return DEVAPI_FIXTURES_DIR;
}

base::Result<desktop::testing::DevApi, std::string>
desktop::testing::DevApi::start(std::chrono::milliseconds timeout, const std::optional<std::filesystem::path>& fixtures)
{
    // Port 0: the program takes a free port itself and names it, so two tests never race for one.
    std::vector<std::string> args{"--port", "0"};
    if (fixtures) {
        args.push_back("--fixtures");
        args.push_back(fixtures->string());
    }
    auto process = platform::Process::start(DEVAPI_PROGRAM, {.args = std::move(args),
                                                             .stdin_mode = platform::Stdio::null,
                                                             .stdout_mode = platform::Stdio::pipe,
                                                             .stderr_mode = platform::Stdio::pipe});
    if (!process)
        return base::unexpected("marrowfin_devapi did not start: " + process.error().to_string());
    auto output = std::make_unique<ChildOutput>(std::move(process->stdout_pipe()), std::move(process->stderr_pipe()));
    std::optional<std::string> origin;
    bool ended = false;
    poll_until(
        [&] {
            origin = served_origin(output->text());
            // An address wins over an exit. An error from try_wait counts as still running, so
            // polling goes on.
            ended = !origin && process->try_wait().value_or(std::nullopt).has_value();
            return origin || ended;
        },
        timeout);
    if (!origin) {
        std::string reason = ended ? "ended" : "named no address in time";
        (void)platform::testing::stop(*process, std::chrono::seconds(5));
        // The text is read after the stop, so it can include what the program wrote while ending.
        return base::unexpected("marrowfin_devapi " + reason + ":\n" + output->text());
    }
    return DevApi(std::move(*process), std::move(output), std::move(*origin));
}

std::string desktop::testing::DevApi::output() const
{
    return output_ ? output_->text() : std::string();
}
