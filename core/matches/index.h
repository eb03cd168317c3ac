#pragma once
// The match library's index, "index.json": every match with its demo and reading state, the library's settings,
// the ids of forgotten matches, the last known player and the matches whose source no longer offers a demo. Read
// leniently at start (a broken or newer file is kept aside and the library starts empty), written whole and
// pretty-printed through a temporary file.
#include "core/matches/entry.h"

#include "base/io_error.h"
#include "base/json/parse.h"
#include "base/json/raw_value.h"
#include "base/log_repeats.h"
#include "base/result.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace matches {

// The version of the demo reader that makes match files; entries read by an older one are read again at start.
inline constexpr std::uint32_t READER_VERSION = 5;
// 10 GiB.
inline constexpr std::uint64_t default_budget_bytes = 10737418240ULL;
inline constexpr std::uint32_t index_version = 1;
// The largest "index.json" read. An entry takes under 1 KB, so this holds some 40,000 matches, more than any
// player keeps; a damaged or planted file past it is kept aside unread, as a broken one is.
inline constexpr std::uintmax_t index_file_limit = 32 * 1024 * 1024;

struct Settings {
    std::uint64_t budget_bytes = default_budget_bytes; // 0: no limit
    bool watch_downloads = true;
    bool operator==(const Settings&) const = default;
};

struct Index {
    std::uint32_t version = index_version;
    Settings settings;
    std::vector<Entry> matches; // in library order: new entries at the end
    std::set<std::string> forgotten; // ids the player removed; the scan does not take them back
    std::optional<std::uint64_t> player;
    std::vector<SourceGone> source_gone;
    bool operator==(const Index&) const = default;
};

// True for exactly 32 characters, each 0-9 or a-f.
bool is_match_id(std::string_view text);

// Whole seconds of a file's modification time in UTC; before 1970 or beyond what a time stamp holds: 1970-01-01.
base::Timestamp file_time_of(std::filesystem::file_time_type time);

// One entry from a raw value; a value that does not read gives none and is added to `unreadable`, which logs the
// first of a file's unreadable entries with its reason and counts the rest.
std::optional<Entry> entry_from_value(const base::json::RawValue& value, base::RepeatedEvent& unreadable);

// Never fails: a missing file is the empty index; an unreadable one is logged and left; a broken or newer one is
// moved aside as "index.json.broken-<unix seconds>" and the library starts empty. Entries that do not read are
// left out, with one log line for the first and one for the count of the others, however many there are.
Index read_index(const std::filesystem::path& folder);
// The heap of reading the index from a file of that size: the file's text, its JSON tree, and the entries made of
// it (an entry of some 500 bytes with its texts, from some 50 bytes of text or more).
inline constexpr std::uint64_t read_index_heap_ratio = 1 + base::json::parse_heap_ratio + 16;
inline constexpr std::uint64_t read_index_heap_floor = base::json::parse_heap_floor + (std::uint64_t{256} << 10);

// A demo path that is not UTF-8 text cannot be written.
struct SerializeError {
    std::string text;
    std::string to_string() const { return "the index could not be written as JSON: " + text; }
};
using SaveError = std::variant<SerializeError, base::IoError>;
std::string to_string(const SaveError& error);

// The texts of entries as the last write of the index made them, each beside a copy of the entry it was made from.
// A write serialises again only the entries that differ from their copy (a changed entry, a new one) and joins the
// kept texts of the others, so that a change to one match of thousands costs one entry's text, not the whole
// file's. Entries no longer in the index are forgotten at each write. Not thread-safe: whoever guards the index
// guards these too.
class EntryTexts {
public:
    // The texts of the index's entries in its order, each at the depth it takes in the file; `total` is their
    // length added up. A refused entry (a path that is not UTF-8) fails the whole and keeps nothing new.
    base::Result<std::vector<std::string_view>, SerializeError> texts_of(const std::vector<Entry>& entries,
                                                                        std::size_t& total);

private:
    struct Kept {
        Entry entry;
        std::string text;
    };
    // In the order of the last write: most writes find each entry where it was, so only a moved, removed or added
    // entry makes the writer look by id.
    std::vector<Kept> kept_;
};

// The pretty text of the whole index; the entries' texts are taken from `texts` where they did not change.
base::Result<std::string, SerializeError> serialize_index(const Index& index, EntryTexts& texts);
base::Result<std::string, SerializeError> serialize_index(const Index& index);

// Serialises, creates the folder with its parents and writes "index.json" through "index.json.tmp-<pid>".
base::Result<void, SaveError> save_index(const std::filesystem::path& folder, const Index& index);

} // namespace matches
