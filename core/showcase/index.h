#pragma once
// The showcase cache's own list of what it holds ("index.json" at the top of the showcase folder): the entries that
// have pictures with their size and the stamp of their last rendering or ask, the entries whose preparation failed,
// and the last stamp given.
#include "core/showcase/entry_state.h"

#include "base/json/parse_error.h"
#include "base/result.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace showcase {

// The entries the cache keeps at most: past it a trim deletes the least recently shown, as past its byte budget.
// Counted apart from their bytes, which pictures small enough would let grow past what the index's reader takes.
inline constexpr std::size_t most_index_entries = 50'000;
// The entries whose preparation failed that the index remembers; one more forgets the first in key order, which is
// tried again when next asked.
inline constexpr std::size_t most_failed_entries = 10'000;
// The longest an entry or a failure takes in the index's text: its key at its longest, numbers of 20 digits or a
// reason, the quotes and punctuation.
inline constexpr std::size_t longest_entry_key = 64 + 11 + 32 + 11 + 39 + 4;
inline constexpr std::size_t longest_index_member = longest_entry_key + 64;
// The most read of the index: twice the entries a trim leaves (the ones it keeps besides, the job's and those asked
// within the last minute, are far fewer), and the failures, each at its longest.
inline constexpr std::uintmax_t index_file_limit =
    (2 * std::uintmax_t{most_index_entries} + most_failed_entries) * longest_index_member + 64;

struct IndexEntry {
    std::uint64_t bytes = 0; // all files below the entry's folder
    std::uint64_t shown = 0; // the stamp of its last rendering or ask
    friend bool operator==(const IndexEntry&, const IndexEntry&) = default;
};

struct ShowcaseIndex {
    std::map<std::string, IndexEntry> entries;      // by entry key, in byte order
    std::map<std::string, ShowcaseReason> failed;   // by entry key
    std::uint64_t seq = 0;
    friend bool operator==(const ShowcaseIndex&, const ShowcaseIndex&) = default;

    // The next stamp (seq + 1, staying at the largest value once there), which becomes seq.
    std::uint64_t new_stamp();
    // Remembers the entry's failure, forgetting the first one in key order when most_failed_entries are held.
    void note_failed(const std::string& entry, ShowcaseReason reason);
};

// The reason from its JSON name; none for any other text.
std::optional<ShowcaseReason> reason_from_text(std::string_view text);

// The index from its JSON text: missing members take their empty values; null, a wrong type, a number out of
// range, an entry without `bytes` or `shown` and an unknown reason are refused with the reader's message.
base::Result<ShowcaseIndex, std::string> parse_index(std::string_view text);
// Compact JSON: {"entries":{...},"failed":{...},"seq":n}, each entry {"bytes":n,"shown":n}.
std::string index_json(const ShowcaseIndex& index);

namespace cache {

// The folder's "index.json", without the members whose keys are not entry keys; fails with the reading or
// parsing message.
base::Result<ShowcaseIndex, std::string> read_index(const std::filesystem::path& root);
// Writes the folder's "index.json" atomically; a failure is logged, not returned.
void write_index(const ShowcaseIndex& index, const std::filesystem::path& root);

} // namespace cache
} // namespace showcase
