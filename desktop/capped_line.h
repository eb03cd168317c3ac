#pragma once
// Reading a pipe line by line with a cap on what one line may hold, so that a process that writes without line
// ends cannot make its reader hold more than the cap: the line is cut, and the rest of it is read in small pieces
// and thrown away or left for the next read.
#include "platform/unique_fd.h"

#include "base/io_error.h"
#include "base/result.h"

#include <atomic>
#include <cstddef>
#include <optional>
#include <string>

namespace desktop::render_helper {

// A source of bytes read up to line feeds, as a buffered reader gives them.
class ByteReader {
public:
    virtual ~ByteReader() = default;
    // Appends to `into` the bytes up to and including the next line feed, but at most `most` bytes; appends nothing
    // at the end of input. A read that the system interrupts is repeated.
    virtual base::Result<void, base::IoError> read_until_line_feed(std::string& into, std::size_t most) = 0;
};

struct CappedLine {
    std::string text;  // UTF-8, an invalid sequence replaced by U+FFFD; the line end removed
    bool cut = false;  // the line was longer than the limit and only its first bytes are in `text`
};

// The next line of at most `limit` bytes, or nothing at the end of input; the reader's error as it came (the bytes
// read are dropped with it). With `skip_rest`, the rest of a cut line is read and thrown away, at most 65,536
// bytes at a time; without, the reader stays after the first `limit` + 1 bytes of the line.
base::Result<std::optional<CappedLine>, base::IoError> read_capped_line(ByteReader& reader, std::size_t limit,
                                                                      bool skip_rest);

// A pipe as a ByteReader. While `stopping` is set, or once the writer closed the pipe, it is at its end.
class PipeReader final : public ByteReader {
public:
    PipeReader(const platform::UniqueFd& fd, const std::atomic<bool>& stopping) : fd_(fd), stopping_(stopping) {}
    base::Result<void, base::IoError> read_until_line_feed(std::string& into, std::size_t most) override;

private:
    const platform::UniqueFd& fd_;
    const std::atomic<bool>& stopping_;
    std::string buffer_;
    std::size_t taken_ = 0; // how much of the buffer was handed out
};

} // namespace desktop::render_helper
