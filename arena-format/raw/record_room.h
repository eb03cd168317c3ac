#pragma once
// The room a document's typed records may take while they are read. An element of the text may be a few bytes while
// the record read from it is hundreds (a bot of six values is a record of nearly a kilobyte), so lists of the
// smallest records in the longest document would take gigabytes before validation could count them. Each list
// charges its records to the room of the read it belongs to before they are made; a read with no room (the writer's
// own round trips, the editor's value reads) charges nothing.
#include "base/json/raw_error.h"
#include "base/json/raw_value.h"
#include "base/json/value.h"
#include "base/memory_budget.h"
#include "base/result.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace arena::raw {

// The records of one document read: far above the largest honest arena's (4096 bots, each with its variants and
// keys), far below what the longest document of the smallest records would ask.
inline constexpr std::uint64_t most_record_bytes = std::uint64_t{256} << 20;
inline constexpr const char* record_room_name = "the arena's records";

// Makes `budget` the room of the records read on this thread, and on the helper threads of the pieces it hands out,
// while it lives; a null budget is no room (a piece of a read that has none).
class RecordRoom {
public:
    explicit RecordRoom(base::MemoryBudget* budget);
    ~RecordRoom();
    RecordRoom(const RecordRoom&) = delete;
    RecordRoom& operator=(const RecordRoom&) = delete;

    // The room of this thread's read, or null.
    static base::MemoryBudget* current();

private:
    base::MemoryBudget* was_;
};

// Charges `count` records of `each` bytes to this thread's room, if any; fails with the room's text.
base::Result<void, base::BudgetExceeded> charge_records(std::uint64_t count, std::uint64_t each);
// The same for the elements of `list`, an array of the document's tree: fails at `list`.
base::Result<void, base::json::RawError> charge_records(const base::json::RawValue& list, std::uint64_t each);

// What one value of a member kept as a general value takes at most: an object's member (a value and a name), twice
// over as the list that holds it grows by doubling, with its places in the object's index of names. A kept member of
// two bytes of text takes some two hundred, so the longest document of them would take gigabytes.
inline constexpr std::uint64_t kept_value_bytes = 2 * sizeof(base::json::Object::Member) + 4 * sizeof(std::size_t);
// The texts written from a document's text: its pretty text and the text its revision is taken of.
inline constexpr std::uint64_t written_texts = 2;
// What `text` takes again, at most, in the texts written from it, each escaping it (a '<' becomes six bytes).
std::uint64_t written_text_bytes(std::string_view text);
// Charges what is written again of `value`, a string of the document read into a record, to this thread's room, if
// any; fails with the room's text, at `value`. A string of the longest document's length of characters escaped in six
// bytes would otherwise take some 1.6 GB in the texts written from it.
base::Result<void, base::json::RawError> charge_text(const base::json::RawValue& value);
// Charges the values of `value`, which is to become a general value, with what is written again of its strings and
// names, to this thread's room, if any; fails with the room's text, at `value`.
base::Result<void, base::json::RawError> charge_json_value(const base::json::RawValue& value);
// Keeps `member`, which no row of its record names, in `kept` as a general value, once its values, its name and what
// is written again of its texts are charged to this thread's room; fails with the room's text, at the member's value.
base::Result<void, base::json::RawError> keep_member_in_room(
    const base::json::RawMember& member, base::json::Object& kept);

// Runs `read` within this thread's room, or within a room of its own when the thread has none.
template <typename Read> auto within_record_room(Read&& read)
{
    if (RecordRoom::current() != nullptr)
        return read();
    base::MemoryBudget budget(record_room_name, most_record_bytes);
    RecordRoom room(&budget);
    return read();
}

} // namespace arena::raw
