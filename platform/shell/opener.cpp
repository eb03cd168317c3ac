#include "platform/shell/opener.h"

#include "platform/shell/program_search.h"

#include "base/url.h"

#include <cerrno>
#include <fcntl.h>
#include <spdlog/spdlog.h>
#include <thread>
#include <unistd.h>

namespace platform::shell {

namespace {

namespace fs = std::filesystem;

// Control characters and edge spaces: the URL parser would skip them, so the checked text and the one handed over
// would differ, and a handler that reads its argument as a file name would see another name.
bool has_unsafe_bytes(std::string_view text)
{
    if (!text.empty() && (text.front() == ' ' || text.back() == ' '))
        return true;
    for (unsigned char c : text) {
        if (c < 0x20 || c == 0x7f)
            return true;
    }
    return false;
}

bool scheme_fits(const std::string& scheme, LinkKind kind)
{
    switch (kind) {
    case LinkKind::web:
        return scheme == "http" || scheme == "https";
    case LinkKind::steam:
        return scheme == "steam";
    }
    return false;
}

// The handler's error stream: a file with no name, so that the programs it starts (a browser that gio handed the
// link to) keep a stream to write to for as long as they run, after the handler and even the launcher are gone. A
// pipe whose reader went away would kill them with SIGPIPE at their first warning. The file's disk space goes back
// when the last of them ends. Where no such file can be made, the stream is /dev/null and a failure has no detail.
UniqueFd open_error_stream()
{
    std::error_code ec;
    const fs::path folder = fs::temp_directory_path(ec);
    if (!ec) {
        UniqueFd file(::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600));
        if (file.valid())
            return file;
    }
    return UniqueFd(::open("/dev/null", O_WRONLY | O_CLOEXEC));
}

// The first line the handler wrote to its error stream, read from the stream's start.
std::string first_line_of(const UniqueFd& fd)
{
    std::string text;
    char buffer[1024];
    ssize_t got;
    while (text.size() < 4096 && (got = ::pread(fd.get(), buffer, sizeof buffer, off_t(text.size()))) > 0)
        text.append(buffer, size_t(got));
    return text.substr(0, text.find('\n'));
}

} // namespace

std::string OpenerFailed::to_string() const
{
    std::string text = "the opener ended with " + status.to_string();
    if (!detail.empty())
        text += ": " + detail;
    return text;
}

std::string to_string(const OpenError& error)
{
    return std::visit([](const auto& kind) { return kind.to_string(); }, error);
}

base::Result<OpenerProgram, OpenError> find_system_opener()
{
    auto xdg_open = find_program("xdg-open");
    if (auto gio = find_program("gio"))
        return OpenerProgram{*gio, {"open"}, xdg_open};
    if (xdg_open)
        return OpenerProgram{*xdg_open, {}};
    return base::unexpected(NoOpener{});
}

base::Result<std::vector<std::string>, OpenError> Opener::url_arguments(std::string_view url, LinkKind kind) const
{
    if (url.empty() || has_unsafe_bytes(url))
        return base::unexpected(NotAnAddress{"white space or control characters around or inside it"});
    auto parsed = base::Url::parse(url);
    if (!parsed)
        return base::unexpected(NotAnAddress{parsed.error().to_string()});
    if (!scheme_fits(parsed->scheme(), kind))
        return base::unexpected(RefusedScheme{parsed->scheme()});
    std::vector<std::string> args = program_.leading_args;
    // The caller's own text, not the parser's rewrite of it.
    args.emplace_back(url);
    return args;
}

base::Result<std::vector<std::string>, OpenError> Opener::path_arguments(const fs::path& path) const
{
    // Absolute, so it can never be read as an option of the handler program.
    if (!path.is_absolute())
        return base::unexpected(NotAPath{path, "the path is not absolute"});
    std::error_code ec;
    if (!fs::exists(path, ec))
        return base::unexpected(NotAPath{path, ec ? ec.message() : "there is no such file or folder"});
    std::vector<std::string> args = program_.leading_args;
    args.push_back(path.string());
    return args;
}

base::Result<void, OpenError> Opener::open_url(std::string_view url, LinkKind kind) const
{
    return run(TRY(url_arguments(url, kind)));
}

base::Result<void, OpenError> Opener::open_path(const fs::path& path) const
{
    return run(TRY(path_arguments(path)));
}

base::Result<void, OpenError> Opener::run(std::vector<std::string> args) const
{
    if (!program_.fallback)
        return run_program(program_.program, std::move(args));
    // The fallback takes the target without the first program's own leading words.
    std::vector<std::string> target(args.begin() + static_cast<std::ptrdiff_t>(program_.leading_args.size()),
                                    args.end());
    auto opened = run_program(program_.program, std::move(args));
    if (opened)
        return opened;
    spdlog::info("shell.open: the opener failed, trying the next one error={} next={}", to_string(opened.error()),
                 program_.fallback->string());
    return run_program(*program_.fallback, std::move(target));
}

base::Result<void, OpenError> Opener::run_program(const fs::path& program, std::vector<std::string> args) const
{
    const UniqueFd error_stream = open_error_stream();
    auto started = Process::start(program, {.args = std::move(args),
                                            .stdin_mode = Stdio::null,
                                            .stdout_mode = Stdio::null,
                                            .stderr_mode = error_stream.valid() ? Stdio::descriptor : Stdio::null,
                                            .stderr_descriptor = error_stream.get()});
    if (!started)
        return base::unexpected(OpenerNotStarted{started.error()});
    Process process = std::move(started).value();
    auto status = process.wait_for(wait_);
    if (!status)
        return base::unexpected(OpenerNotStarted{status.error()});
    if (!status->has_value()) {
        // Still running: some handlers stay until the program they opened ends. Reap it when it ends.
        std::thread([process = std::move(process)]() mutable {
            auto ended = process.wait();
            if (ended && !ended->success())
                spdlog::warn("shell.open: the opener ended with a failure status={}", ended->to_string());
        }).detach();
        return {};
    }
    if (!(*status)->success())
        return base::unexpected(OpenerFailed{**status, first_line_of(error_stream)});
    return {};
}

} // namespace platform::shell
