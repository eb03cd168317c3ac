/*
 * Text written to a LineStream is cut at its newlines and handed line by line to one shared logger
 * on the standard error, while an unfinished end waits in the buffer for the next write.
 */
#include "tolvo-editor/services/report_lines.h"

#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include <memory>

namespace editor::report {

spdlog::logger& lines()
{
    // Kept out of the registry, so that SPDLOG_LEVEL never silences the report.
    static const std::shared_ptr<spdlog::logger> logger = [] {
        auto made = std::make_shared<spdlog::logger>("report", std::make_shared<spdlog::sinks::stderr_sink_mt>());
        made->set_pattern("%v");
        made->set_level(spdlog::level::trace);
        made->flush_on(spdlog::level::trace);
        return made;
    }();
    return *logger;
}

// The text goes in as an argument, not as the format, so braces in it print as they are.
void line(std::string_view text) { lines().info("{}", text); }

LineStream::LineStream() : std::ostream(&buffer_) {}

LineStream::~LineStream() = default;

LineStream::Buffer::~Buffer()
{
    if (!pending_.empty())
        line(pending_);
}

LineStream::Buffer::int_type LineStream::Buffer::overflow(int_type c)
{
    // There is no character to write; a value other than eof tells the stream that nothing failed.
    if (traits_type::eq_int_type(c, traits_type::eof()))
        return traits_type::not_eof(c);
    const char ch = traits_type::to_char_type(c);
    xsputn(&ch, 1);
    return c;
}

std::streamsize LineStream::Buffer::xsputn(const char* text, std::streamsize count)
{
    const std::string_view written(text, static_cast<std::size_t>(count));
    std::size_t start = 0;
    // With "ab" pending, writing "c\nd" sends "abc" and leaves "d" pending.
    for (std::size_t end = written.find('\n'); end != std::string_view::npos; end = written.find('\n', start)) {
        pending_.append(written.substr(start, end - start));
        line(pending_);
        pending_.clear();
        start = end + 1;
    }
    pending_.append(written.substr(start));
    return count;
}

} // namespace editor::report
