#pragma once
// The match file `match.json.zst`: a converted match stored as one zstd frame per record (the header, then each
// round) behind an index in a skippable frame, so that one round can be read without decoding the others, and the
// whole file run through any zstd decoder gives the records as JSON lines.
#include "replay/match_header.h"
#include "replay/round_data.h"

#include "base/io_error.h"
#include "base/json/parse.h"
#include "base/result.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

namespace replay {

// What a conversion gives and the writer stores: the header and one round record per entry of its `rounds`.
struct ConvertedMatch {
    MatchHeader header;
    std::vector<RoundData> rounds;
    bool operator==(const ConvertedMatch&) const = default;
};

namespace match_file_error {
// Opening, sizing, seeking or reading the file failed.
struct Io {
    std::error_code code;
};
struct Damaged {
    std::string text;
};
struct Newer {
    std::uint32_t version = 0;
};
struct Older {
    std::uint32_t version = 0;
};
struct NoSuchRound {
    std::uint64_t position = 0;
};
} // namespace match_file_error

using MatchFileError = std::variant<match_file_error::Io, match_file_error::Damaged, match_file_error::Newer,
    match_file_error::Older, match_file_error::NoSuchRound>;

// "the match file is damaged: no index frame", "the match file has no round at 4", ...
std::string describe_match_file_error(const MatchFileError& error);

} // namespace replay

namespace replay::store {

// The largest number of rounds a match file holds.
inline constexpr std::size_t most_rounds = 10000;
// What one record's frame may unpack to. A 45-minute match of 24 rounds has a header of 9 KB and rounds of 420 KB
// at most; a header of 10000 rounds stays under 4 MB, and a round holds hours of samples before its limit.
inline constexpr std::uint64_t most_header_bytes = std::uint64_t{16} << 20;
inline constexpr std::uint64_t most_round_bytes = std::uint64_t{64} << 20;
// A frame is written at level 7, whose window is 2 MiB at most; one whose header asks for more than
// `unpack::zstd_window_limit` is refused as the demos' are, "<the header | round k> needs a zstd window of more than
// 8388608 bytes", before its window is made.
// What one read of a match file (its header, or one round) takes of the heap at most: the index and the frame as
// stored, at most the file twice over (`read_heap_ratio`), and its text unpacked with the record parsed from it,
// which the longest text a frame may unpack to bounds (`read_heap_floor`): the text is parsed whole before the record
// is read from it, some 9 to 14 times the text in all (14 MB of a 60-minute round took 132 MB).
inline constexpr std::uint64_t read_heap_ratio = 2;
inline constexpr std::uint64_t read_heap_floor = 16 * most_round_bytes;
// The most one read takes whatever the file says: the longest text a frame unpacks to, the JSON reader's ceiling for
// it at the record reader's count of values, and the record made of those values (some 24 bytes a value at the
// most, in the event rows); the frame as stored, at most zstd's bound of that text, is let go before the parse.
inline constexpr std::uint64_t read_heap_ceiling = most_round_bytes
    + base::json::parse_heap_ceiling(most_round_bytes, base::json::most_values) + 24 * base::json::most_values;
static_assert(read_heap_ceiling <= std::uint64_t { 1 } << 30, "one read of a match file stays under 1 GiB");

namespace write_error {
// The match cannot be stored as it is; nothing was written.
struct InvalidMatch {
    std::string text;
};
// A record could not be encoded; nothing was written.
struct EncodeFailed {
    std::string text;
};
} // namespace write_error
using WriteError = std::variant<write_error::InvalidMatch, write_error::EncodeFailed, base::IoError>;
std::string describe_write_error(const WriteError& error);

// The threads, the writer's included, that make one match file's frames at once; also the most frame threads the
// process keeps, the writer's own aside, fewer where it may use fewer cores (`base::usable_cores` less the writer's).
// Each keeps its zstd context and its room for a frame from file to file, and the writers at once share them: a
// writer takes its own records too and never waits for a busy frame thread. The writers' own contexts are kept beside
// them, as many at most.
inline constexpr std::size_t most_frame_threads = 8;
// A frame thread that has had no file to help with for this long ends, with its context and room.
inline constexpr std::chrono::milliseconds frame_threads_rest { 1000 };
// Ends the frame threads now, those idle at once and the others as their file is done, with the contexts and rooms
// they and the writers keep: for the end of a batch of writes, so that its memory goes back with the rest.
void end_frame_threads();

// Stores `match` at `path` through "<name>.tmp-<process id>" in the same folder, flushed to disk and renamed over
// the target. Fails before anything is written when the header's rounds and the round records differ in number,
// there are more than 10000 rounds, a round disagrees with its counts or its header (`round_mismatch`), a record
// cannot be encoded or is larger than its reader takes
// (`most_header_bytes`, `most_round_bytes`) or the path names no file; a failed write or rename
// leaves the target as it was and removes the temporary file.
base::Result<void, WriteError> write_match_file(const std::filesystem::path& path, const ConvertedMatch& match);

// The header, after the index and the header frame are checked (version 1 only). No round frame is read.
base::Result<MatchHeader, MatchFileError> open_match_file(const std::filesystem::path& path);

// The round stored at `position` in the header's `rounds` (from 0): reads the index, checks the header frame and
// decodes that one round's frame; NoSuchRound before any frame is read when the file holds fewer rounds, Damaged
// naming the mismatch when the round disagrees with its own sample count or with the header.
base::Result<RoundData, MatchFileError> read_round(const std::filesystem::path& path, std::uint64_t position);

} // namespace replay::store
