#pragma once
// The lines a run reports on the standard error for whoever started it: the command line's refusals, the scripted
// steps and what they print, and the game server's news in a scripted run. They go through a logger of their own,
// which writes each line as it is, whatever the log levels say.
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>

namespace spdlog {
class logger;
}

namespace editor::report {

spdlog::logger& lines();
// One line, without its newline.
void line(std::string_view text);

// A stream whose every finished line goes to `lines()`, for code that writes its report with <<; what is left
// without a newline goes out when the stream goes.
class LineStream final : public std::ostream {
public:
    LineStream();
    ~LineStream() override;

private:
    // Unbuffered: every character comes through overflow or xsputn, and each newline ends a line.
    class Buffer final : public std::streambuf {
    public:
        ~Buffer() override;

    protected:
        int_type overflow(int_type c) override;
        std::streamsize xsputn(const char* text, std::streamsize count) override;

    private:
        std::string pending_;
    };
    Buffer buffer_;
};

} // namespace editor::report
