#pragma once
// The match library's index, "index.json": every match with its demo and reading state, the library's settings,
// the ids of forgotten matches, the last known player and the matches whose source no longer offers a demo. Read
// leniently at start (a broken or newer file is kept aside and the library starts empty), written whole and
// pretty-printed through a temporary file.
#include "core/matches/entry.h"

#include "base/file.h"
#include "base/io_error.h"
#include "base/json/parse.h"
#include "base/json/raw_value.h"
#include "base/log_repeats.h"
#include "base/result.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace matches {

// The version of the demo reader that makes match files; entries read by an older one are read again at start.
inline constexpr std::uint32_t READER_VERSION = 5;
// 10 GiB.
inline constexpr std::uint64_t default_budget_bytes = 10737418240ULL;
inline constexpr std::uint32_t index_version = 1;
// The most matches a library holds: a demo past them is not entered (the player is told the library is full), and
// an index read with more keeps the first ones. Twice the largest libraries seen; every other limit of the index
// follows from it.
inline constexpr std::size_t most_matches = 100000;
// Forgotten ids, and the matches whose source no longer offers a demo, are kept for as many: past them one id (the
// oldest mark) goes, whose demo a scan may find again, or whose download is tried again.
inline constexpr std::size_t most_forgotten = most_matches;
inline constexpr std::size_t most_source_gone = most_matches;
// An entry's text in the file without its texts' (members, numbers at their longest, indentation, the separator
// before it), then with every text at its limit; a mark of a source gone and a forgotten id likewise.
inline constexpr std::size_t entry_frame_bytes = 768;
inline constexpr std::size_t most_entry_bytes = entry_frame_bytes + most_id_bytes + most_name_bytes +
                                                most_source_match_id_bytes + most_map_bytes + most_path_bytes +
                                                most_error_bytes;
inline constexpr std::size_t most_source_gone_bytes = 128 + most_source_match_id_bytes + 32;
inline constexpr std::size_t most_forgotten_bytes = 8 + most_id_bytes;
// The largest "index.json" read: the largest the library writes, every entry, mark and forgotten id at its longest,
// and the settings and brackets around them (some 270 MB; a real entry takes some 800 bytes, so a library of
// 100,000 real matches writes 80 MB). A damaged or planted file past it is kept aside unread, as a broken one is.
inline constexpr std::uintmax_t index_file_limit =
    4096 + most_matches * most_entry_bytes + most_source_gone * most_source_gone_bytes +
    most_forgotten * most_forgotten_bytes;
// The JSON values of the largest index: an entry's object with its 20 members, the demo's object with 4 and the
// score's two numbers; a mark's object with 3; a forgotten id. Past the parser's usual limit, which a library of
// some 150,000 matches would meet.
inline constexpr std::size_t entry_values = 1 + 20 + 4 + 2;
inline constexpr std::size_t index_most_values =
    16 + most_matches * entry_values + most_source_gone * 4 + most_forgotten;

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

// Whole seconds of a file's write time (base::write_time_of) in UTC; before 1970 or beyond year 9999, which no
// entry's time is written as: 1970-01-01.
base::Timestamp file_time_of(base::Timestamp written);

// One entry from a raw value; a value that does not read gives none and is added to `unreadable`, which logs the
// first of a file's unreadable entries with its reason and counts the rest.
std::optional<Entry> entry_from_value(const base::json::RawValue& value, base::RepeatedEvent& unreadable);

// How far a read of the index has come, for a page shown while it goes on: the entries gone through so far, of those
// the file holds (both 0 while the file is read and parsed). Written by the reader, read by anyone.
struct IndexReading {
    std::atomic<std::uint64_t> read{0};
    std::atomic<std::uint64_t> total{0};
};
// Never fails: a missing file is the empty index; an unreadable one is logged and left; a broken or newer one is
// moved aside as "index.json.broken-<unix seconds>" and the library starts empty. Entries that do not read are
// left out, with one log line for the first and one for the count of the others, however many there are. A given
// `reading` is told how far the read has come.
Index read_index(const std::filesystem::path& folder, IndexReading* reading = nullptr);
// The heap of reading the index from a file of that size: the file's text, its JSON tree, and the entries made of
// it (an entry of some 500 bytes with its texts, from some 50 bytes of text or more).
inline constexpr std::uint64_t read_index_heap_ratio = 1 + base::json::parse_heap_ratio + 16;
inline constexpr std::uint64_t read_index_heap_floor = base::json::parse_heap_floor + (std::uint64_t{256} << 10);
// What the ratio comes to at most: the largest file's text with its strings' copies in the tree (the text goes
// before the entries are made of the tree), and some 64 bytes for each of the values it may hold. The largest
// index the library writes took 512 MB to read, one string as long as the file 525 MB.
inline constexpr std::uint64_t read_index_heap_ceiling = 2 * index_file_limit + 64 * index_most_values;
static_assert(read_index_heap_ceiling <= std::uint64_t{1} << 30);

// A demo path that is not UTF-8 text cannot be written.
struct SerializeError {
    std::string text;
    std::string to_string() const { return "the index could not be written as JSON: " + text; }
};
using SaveError = std::variant<SerializeError, base::IoError>;
std::string to_string(const SaveError& error);

// What changed among an index's entries since the texts of its last write were made, as whoever changes them notes
// it: entries changed where they stand, at the places noted, and entries added at the end. Any other change (an
// entry removed or moved, or one whose place was not noted) makes it `everything`, and then the next write compares
// every entry with its kept copy, as one without notes does. A long run of notes turns into `everything` as well.
struct EntryChanges {
    bool everything = true; // nothing is known until a write of the index took these notes
    std::vector<std::size_t> at;
    std::uint64_t unknowns = 0; // rises with every change that was not noted, and stays when a write takes the notes
    void changed(std::size_t place)
    {
        if (everything)
            return;
        if (at.size() >= 256)
            unknown();
        else
            at.push_back(place);
    }
    void unknown()
    {
        everything = true;
        at.clear();
        ++unknowns;
    }
};

// The texts of entries as the last write of the index made them, each beside the digest of the entry it was made
// from. A write serialises again only the entries whose digest differs (a changed entry, a new one) and joins the
// kept texts of the others, so that a change to one match of thousands costs one entry's text, not the whole
// file's. Entries no longer in the index are forgotten at each write. Not thread-safe: whoever guards the index
// guards these too.
class EntryTexts {
public:
    // The texts of the index's entries in its order, each at the depth it takes in the file; `total` is their
    // length added up. A refused entry (a path that is not UTF-8) fails the whole and keeps nothing new.
    // With `changes` (none: anything may have changed) only the entries noted there are compared with their kept
    // copies; the notes are taken (made empty, and known) when the texts are made, and `everything` when they fail.
    base::Result<std::vector<std::string_view>, SerializeError> texts_of(const std::vector<Entry>& entries,
                                                                        std::size_t& total,
                                                                        EntryChanges* changes = nullptr);

    // After serialize_index made a text with these texts: true when that text is the one the call before made.
    bool repeats_last() const { return repeats_last_; }
    // The first of the entries given to the last texts_of whose text may not be the one the text before had at
    // its place (an entry changed, added, moved or removed there); their count when none.
    std::size_t first_changed() const { return first_changed_; }
    // Called by serialize_index once the whole text is made, with the index it was made from, the text before the
    // first entry's, and the text's length from its start to the first byte that may differ from the text made
    // before (valid when that text began with the same `head`). The text's number and what it shares with the
    // one before, for the file's writer.
    base::ContentsLineage made(const Index& index, std::string_view head, std::size_t unchanged);
    // Called when a text could not be made after texts_of: the next is said to share nothing with any before.
    void failed() { last_number_ = 0; }
    // No text was made yet: nothing for a write to build on, nor for a text made ahead to replace.
    bool holds_none() const { return kept_.empty() && last_number_ == 0; }

private:
    // Each entry's text beside the digests of its id and of the whole entry it was made from (a copy of the entry
    // took as much again as the text).
    struct Kept {
        std::uint64_t id = 0;
        EntryDigest digest;
        std::string text;
    };
    // What the file holds besides the entries, as the last text made it.
    struct Rest {
        Settings settings;
        std::set<std::string> forgotten;
        std::optional<std::uint64_t> player;
        std::vector<SourceGone> source_gone;
        bool operator==(const Rest&) const = default;
    };
    // In the order of the last write: most writes find each entry where it was, with new ones after them or the
    // last ones gone, so only an entry moved, or removed from before the end, makes the writer look by id.
    std::vector<std::string_view> kept_texts(std::size_t& total) const;
    base::Result<std::vector<std::string_view>, SerializeError> texts_of_noted(const std::vector<Entry>& entries,
                                                                              std::size_t& total,
                                                                              const EntryChanges* changes);

    std::vector<Kept> kept_;
    std::optional<Rest> rest_; // none until a whole text was made
    bool entries_in_place_ = false; // the last texts_of kept every entry's text at its place, and no more
    bool repeats_last_ = false;
    std::size_t first_changed_ = 0;
    std::string head_; // the last text's up to its first entry
    std::uint64_t last_number_ = 0; // the last text's; 0 when there is none to build on
    base::ContentsLineage last_lineage_;
};

// The whole text of an index in pieces, to be written one after another: the entries' texts as `texts` keeps them,
// between the parts made around them, so that no copy of the whole is made. Good while `texts` is left alone.
struct IndexText {
    std::string frame; // the text without the entries'
    std::vector<std::pair<std::size_t, std::string_view>> entries; // (where in `frame` it goes, the entry's text)
    base::ContentsLineage lineage; // its number, and how much of it is the text made before it
    std::vector<std::string_view> pieces() const;
    std::string joined() const;
};
base::Result<IndexText, SerializeError> serialize_index_text(const Index& index, EntryTexts& texts,
                                                             EntryChanges* changes = nullptr);

// The pretty text of the whole index; the entries' texts are taken from `texts` where they did not change.
base::Result<std::string, SerializeError> serialize_index(const Index& index, EntryTexts& texts);
base::Result<std::string, SerializeError> serialize_index(const Index& index);

// Serialises, creates the folder with its parents and writes "index.json" through "index.json.tmp-<pid>".
base::Result<void, SaveError> save_index(const std::filesystem::path& folder, const Index& index);

} // namespace matches
