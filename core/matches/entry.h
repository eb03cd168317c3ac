#pragma once
// The records of the match library's index as they are read back from "index.json": one entry per match with its
// demo file, and the marker of a match whose source no longer offers its demo. Each reader takes an already parsed
// value, so that one unreadable entry can be left out without losing the rest of the index.
#include "replay/enums.h"

#include "base/json/raw_error.h"
#include "base/json/raw_value.h"
#include "base/result.h"
#include "base/time.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace matches {

// The longest texts an entry holds, each measured as "index.json" holds it: its quotes and escapes counted. The
// largest entry, and with it the largest index, follow from them; a demo whose name or path is longer is not
// entered, and a longer map or match id from a demo is not kept.
inline constexpr std::size_t most_id_bytes = 34; // 32 hexadecimal digits
inline constexpr std::size_t most_name_bytes = 320; // a file's name: 255 bytes on the usual file systems
inline constexpr std::size_t most_path_bytes = 1024;
inline constexpr std::size_t most_source_match_id_bytes = 64; // a share code, a service's match id
inline constexpr std::size_t most_map_bytes = 128; // "workshop/<id>/<name>" at its longest
inline constexpr std::size_t most_error_bytes = 64; // the library's own codes: "demo.unknown_build" and the like

// How far the reading of an entry's demo has come.
enum class State : std::uint8_t {
    queued, // waiting to be read
    reading, // a reading has started
    ready, // the match file exists and is usable
    failed, // the reading failed; the entry's `error` says why
};

// "queued", "reading", "ready" or "failed".
std::string_view wire_name(State state);

struct DemoFile {
    std::string path; // the library's own copy in the match folder, or the file where the player keeps it
    bool ours = false; // true when `path` is the library's own copy
    std::uint64_t bytes = 0;
    bool gone = false; // the file is no longer there
    bool operator==(const DemoFile&) const = default;
};

struct SourceGone {
    replay::Source source = replay::Source::other;
    std::string source_match_id;
    base::Timestamp at; // when the source was found to no longer offer the demo
    bool operator==(const SourceGone&) const = default;
};

struct Entry {
    std::string id;
    std::string name; // the demo file's name when it was added
    replay::Source source = replay::Source::other;
    std::optional<std::string> source_match_id;
    std::optional<std::string> map;
    base::Timestamp added_at;
    base::Timestamp file_time; // the demo file's last modification
    DemoFile demo;
    State state = State::queued;
    std::optional<std::string> error; // the code of the last reading failure
    std::optional<std::uint32_t> reader; // version of the demo reader that made the match file
    std::uint32_t attempts = 0; // readings started since the last one that came to an end
    std::optional<std::uint64_t> read_for; // the player for whom the match file was made
    bool mine = false;
    std::optional<bool> won; // none for a draw or when the file does not tell
    std::optional<std::array<std::uint32_t, 2>> score; // the player's team, then the opponents
    std::optional<std::uint32_t> rounds;
    std::optional<std::uint32_t> kills;
    std::optional<std::uint32_t> deaths;
    std::optional<std::uint32_t> assists;
    bool operator==(const Entry&) const = default;
};

// A digest of everything an entry holds, each member in turn, keyed by this run's secret: what tells an entry changed
// from the copy it was once, kept in the copy's place (an entry with its texts is some 600 bytes, its digest 16).
// Chosen bytes in a demo's name or map cannot make it meet the digest of the entry it is to replace.
struct EntryDigest {
    std::uint64_t low = 0;
    std::uint64_t high = 0;
    bool operator==(const EntryDigest&) const = default;
};
EntryDigest digest_of(const Entry& entry);

// A digest of the id alone, to look an entry's kept copy up by (its entry's digest then tells whether it is that one).
std::uint64_t id_digest(std::string_view id);

// The length of the text as the index writes it: between quotes, with a quote, a backslash or a control character
// escaped.
std::size_t written_size(std::string_view text);

// Which of the entry's texts is longer than its limit ("name", "demo.path", ...); none when all fit.
std::optional<std::string_view> text_over_limit(const Entry& entry);
std::optional<std::string_view> text_over_limit(const SourceGone& gone);

// The state named by a wire name; another text fails with "unknown variant `x`, expected one of ...".
base::Result<State, base::json::RawError> read_state(const base::json::RawValue& value);

// The records from an object (members in any order, unknown ones skipped) or from an array holding the members in
// their written order. A member named twice, a missing required member, a value of another JSON type or beyond its
// integer's range, an unknown state or source and a time stamp that does not parse fail the whole record with the
// JSON layer's text ("missing field `id`", "duplicate field `id`", "invalid type: ...").
base::Result<DemoFile, base::json::RawError> read_demo_file(const base::json::RawValue& value);
base::Result<SourceGone, base::json::RawError> read_source_gone(const base::json::RawValue& value);
base::Result<Entry, base::json::RawError> read_entry(const base::json::RawValue& value);

} // namespace matches
