/*
 * Cuts a byte stream into lines of bounded length. read_capped_line asks its ByteReader for one
 * byte more than the limit and judges by the last byte whether the line fitted. PipeReader answers
 * from a buffer that it refills once used up, so bytes after a line feed wait there for the next
 * call.
 */
#include "desktop/capped_line.h"

#include "base/utf8.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <limits>

namespace {

// The most the rest of a cut line takes at a time while it is thrown away.
constexpr std::size_t skip_piece = 65536;

} // namespace

base::Result<std::optional<desktop::render_helper::CappedLine>, base::IoError>
desktop::render_helper::read_capped_line(ByteReader& reader, std::size_t limit, bool skip_rest)
{
    std::string bytes;
    // The extra byte leaves room for the line feed: with limit 4, "abcd\n" comes whole, while
    // "abcde" is cut to "abcd". Adding 1 to the largest value would wrap to 0.
    std::size_t most = limit == std::numeric_limits<std::size_t>::max() ? limit : limit + 1;
    TRY(reader.read_until_line_feed(bytes, most));
    if (bytes.empty())
        return std::nullopt;
    bool cut = false;
    if (bytes.back() != '\n' && bytes.size() > limit) {
        bytes.resize(limit);
        cut = true;
        if (skip_rest) {
            std::string rest;
            do {
                rest.clear();
                TRY(reader.read_until_line_feed(rest, skip_piece));
            } while (!rest.empty() && rest.back() != '\n');
        }
    }
    // An empty line becomes an empty text here; only a read without a single byte counts as the
    // end.
    while (!bytes.empty() && (bytes.back() == '\n' || bytes.back() == '\r'))
        bytes.pop_back();
    return CappedLine{base::utf8_replace_invalid(bytes), cut};
}

base::Result<void, base::IoError> desktop::render_helper::PipeReader::read_until_line_feed(std::string& into,
                                                                                         std::size_t most)
{
    std::size_t appended = 0;
    while (appended < most) {
        if (taken_ < buffer_.size()) {
            // With "ab\ncd" buffered and `most` 2, "ab" is handed out and the line feed stays for
            // the next call.
            auto end = std::min(buffer_.size(), taken_ + (most - appended));
            auto line_feed = buffer_.find('\n', taken_);
            bool ends_line = line_feed != std::string::npos && line_feed < end;
            if (ends_line)
                end = line_feed + 1;
            into.append(buffer_, taken_, end - taken_);
            appended += end - taken_;
            taken_ = end;
            if (ends_line)
                return {};
            continue;
        }
        buffer_.clear();
        taken_ = 0;
        // Polled in short steps, so that a reader told to stop does not wait for a writer that never writes.
        pollfd ready{fd_.get(), POLLIN, 0};
        int got = ::poll(&ready, 1, 100);
        // Reached only with the buffer used up, so bytes already read are still handed out after a
        // stop.
        if (stopping_.load())
            return {};
        if (got < 0 && errno != EINTR)
            return base::unexpected(base::IoError{"poll", {}, std::error_code(errno, std::generic_category())});
        if (got <= 0)
            continue;
        char chunk[8192];
        auto count = ::read(fd_.get(), chunk, sizeof chunk);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return base::unexpected(base::IoError{"read", {}, std::error_code(errno, std::generic_category())});
        // A last line without a line feed is returned as it is; the next call then appends
        // nothing.
        if (count == 0)
            return {};
        buffer_.assign(chunk, static_cast<std::size_t>(count));
    }
    return {};
}
