#include "cs2-render/helper/process/process.h"

#include "cs2-render/helper/process/exit.h"

#include "cs2-render/gfx/device.h"

#include "base/ascii.h"
#include "base/log_entry.h"
#include "base/utf8.h"

#include <spdlog/sinks/base_sink.h>
#include <spdlog/spdlog.h>

#include <csignal>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <mutex>
#include <thread>

namespace {

using namespace render::helper;

// The longest input line kept: a job line holds four paths and an id, far below it. The rest of a longer line is
// skipped, so that a line without an end cannot take the helper's memory.
constexpr std::size_t longest_line = 1 << 20;

// One line of standard input as the stdin thread read it; `cut` when it was longer than `longest_line` and only
// its beginning was kept.
struct InputLine {
    std::string text;
    bool cut = false;
};

// The stdin thread's lines, handed to the input thread.
class LineChannel {
public:
    void push(InputLine line)
    {
        std::lock_guard lock(mutex_);
        lines_.push_back(std::move(line));
        changed_.notify_all();
    }
    InputLine pop()
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return !lines_.empty(); });
        InputLine line = std::move(lines_.front());
        lines_.pop_front();
        return line;
    }

private:
    std::mutex mutex_; // guards `lines_`
    std::condition_variable changed_;
    std::deque<InputLine> lines_;
};

// The next line without its line feed, at most `longest_line` bytes of it; false at the end of the input. A last
// line without a line feed still counts.
bool next_line(std::streambuf& in, InputLine& line)
{
    line.text.clear();
    line.cut = false;
    bool any = false;
    for (int c; (c = in.sbumpc()) != std::char_traits<char>::eof();) {
        any = true;
        if (c == '\n')
            return true;
        if (line.text.size() < longest_line)
            line.text.push_back(char(c));
        else
            line.cut = true;
    }
    return any;
}

// Ends the process at the end of standard input, even while a job draws: the launcher closing the helper's input
// is how it stops a helper.
[[noreturn]] void pump_stdin(LineChannel& lines)
{
    InputLine line;
    while (next_line(*std::cin.rdbuf(), line)) {
        if (!line.cut && !line.text.empty() && line.text.back() == '\r')
            line.text.pop_back();
        // A cut line may end inside a character; it is dropped whatever it holds.
        if (!line.cut && !base::is_valid_utf8(line.text))
            break;
        lines.push(std::move(line));
    }
    end_process(0);
}

void read_inputs(LineChannel& lines, JobQueue& queue, CancelCell& cancel)
{
    for (;;) {
        InputLine input_line = lines.pop();
        if (input_line.cut) {
            std::string start = input_line.text.substr(0, 200);
            while (!start.empty() && !base::is_valid_utf8(start))
                start.pop_back();
            spdlog::get("cs2_render::helper")
                ->warn("render helper: a line it cannot read (longer than {} bytes): {}...", longest_line, start);
            continue;
        }
        const std::string& line = input_line.text;
        if (base::is_ascii_blank(line, " \t\r\n"))
            continue;
        auto input = read_input(line);
        if (input) {
            if (const auto* c = std::get_if<Cancel>(&*input)) {
                cancel.store(c->job);
                continue;
            }
            if (!queue.push(std::make_unique<Job>(std::move(std::get<Job>(*input)))))
                return;
            continue;
        }
        if (auto note = parse_input_line(line, input.error())) {
            if (!queue.push(std::move(*note)))
                return;
            continue;
        }
        spdlog::get("cs2_render::helper")->warn("render helper: a line it cannot read ({}): {}", input.error(), line);
    }
}

// One line per record: the level in capitals, the target (the logger's name), a colon and the message.
class HelperLog : public spdlog::sinks::base_sink<std::mutex> {
protected:
    void sink_it_(const spdlog::details::log_msg& msg) override
    {
        const char* level = msg.level == spdlog::level::err    ? "ERROR"
                            : msg.level == spdlog::level::warn ? "WARN"
                            : msg.level == spdlog::level::info ? "INFO"
                                                               : "DEBUG";
        std::string line = fmt::format("{} {}: {}\n", level, std::string_view(msg.logger_name.data(), msg.logger_name.size()),
                                       std::string_view(msg.payload.data(), msg.payload.size()));
        std::fwrite(line.data(), 1, line.size(), stderr);
    }
    void flush_() override {}
};

std::shared_ptr<spdlog::logger> make_logger(const char* target, const std::shared_ptr<HelperLog>& sink, LogLevel level)
{
    auto logger = std::make_shared<base::OneLineLogger>(target, spdlog::sinks_init_list{sink});
    switch (level) {
    case LogLevel::error:
        logger->set_level(spdlog::level::err);
        break;
    case LogLevel::warn:
        logger->set_level(spdlog::level::warn);
        break;
    case LogLevel::info:
        logger->set_level(spdlog::level::info);
        break;
    case LogLevel::debug:
        logger->set_level(spdlog::level::debug);
        break;
    }
    return logger;
}

void install_log(LogLevel level)
{
    auto sink = std::make_shared<HelperLog>();
    auto helper = make_logger("cs2_render::helper", sink, level);
    spdlog::register_logger(helper);
    spdlog::register_logger(make_logger("cs2_render::scene", sink, level));
    spdlog::set_default_logger(helper);
}

void write_stdout(std::string_view line)
{
    // A closed pipe loses the line; the helper goes on until its input ends.
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
}

} // namespace

LogLevel render::helper::log_level_from(const char* value)
{
    if (!value)
        return LogLevel::warn;
    const std::string_view v(value);
    if (v == "error")
        return LogLevel::error;
    if (v == "info")
        return LogLevel::info;
    if (v == "debug")
        return LogLevel::debug;
    return LogLevel::warn;
}

base::Result<gfx::DevicePtr, gfx::GpuError> render::helper::open_gpu()
{
    gfx::DeviceRequest request;
    request.label = "tolvo renderer";
    request.accept_software = gfx::software_adapter_allowed();
    request.require_block_compression = true;
    request.validation = gfx::validation_requested();
    return gfx::open_device(request);
}

render::helper::Hello render::helper::make_hello(const base::Result<gfx::DevicePtr, gfx::GpuError>& gpu)
{
    Hello hello{protocol_version, renderer_version, {}, {}, {}, {}};
    if (gpu) {
        hello.adapter = (*gpu)->adapter().name;
        hello.backend = (*gpu)->adapter().backend;
    } else {
        hello.error = "no_device";
        hello.detail = gfx::to_string(gpu.error());
    }
    return hello;
}

void render::helper::main()
{
    // A launcher that closed its end of the output pipe costs the helper its lines, not its life: writes then fail
    // with EPIPE, which the writer ignores. Ignored signals stay ignored in the threads started below.
    std::signal(SIGPIPE, SIG_IGN);
    std::set_terminate([] {
        std::string what = "an internal fault";
        if (auto current = std::current_exception()) {
            try {
                std::rethrow_exception(current);
            } catch (const std::exception& e) {
                what = std::string("an internal fault: ") + e.what();
            } catch (...) {
                what = "an internal fault of an unknown kind";
            }
        }
        fatal(101, what);
    });
    // Protocol lines are flushed one by one; a full buffer never holds a line back.
    std::setvbuf(stdout, nullptr, _IOFBF, 1 << 16);
    static LineChannel lines;
    static JobQueue queue;
    static CancelCell cancel;
    static HelperOutput output(write_stdout);
    std::thread(pump_stdin, std::ref(lines)).detach();
    install_log(log_level_from(std::getenv("TOLVO_RENDER_LOG")));
    std::thread([] {
        read_inputs(lines, queue, cancel);
        queue.close();
    }).detach();
    std::thread([] { output.keep_alive(); }).detach();

    auto gpu = open_gpu();
    output.send(message::HelloLine{make_hello(gpu)});
    static RendererState state;
    if (gpu) {
        state.device = *gpu;
        state.renderer = gpu::Renderer::create(state.device);
    }
    end_process(run_job(queue, state, output, cancel));
}
