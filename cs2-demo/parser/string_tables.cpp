#include "cs2-demo/parser/string_tables.h"

#include "cs2-demo/container.h"
#include "cs2-demo/wire/bit_reader.h"

#include <algorithm>
#include <deque>

namespace {

using cs2_demo::parser::StringTable;

constexpr std::size_t max_entries = 1 << 16;
constexpr std::size_t max_value_bytes = 1 << 24;

// What one message's entries take, charged to their table ahead in steps: the many small keys and values of a table
// are not each a charge of their own. Each step is charged before what it pays for is made, and what is left of the
// steps goes back once the message is read.
class Charges {
public:
    explicit Charges(StringTable& table) : table_(table) {}
    ~Charges() { (void)table_.held.hold(table_.held.bytes() - std::min(credit_, table_.held.bytes())); }
    Charges(const Charges&) = delete;
    Charges& operator=(const Charges&) = delete;

    // Pays for `bytes` about to be made; the budget's refusal when the table would pass it.
    std::optional<std::string> take(std::uint64_t bytes)
    {
        if (bytes > credit_) {
            const std::uint64_t missing = bytes - credit_;
            // A step that does not fit may leave room for what is asked.
            auto charged = table_.held.grow(std::max(missing, step_bytes));
            if (charged)
                credit_ += std::max(missing, step_bytes);
            else if (charged = table_.held.grow(missing); charged)
                credit_ += missing;
            else
                return charged.error().to_string();
        }
        credit_ -= bytes;
        return std::nullopt;
    }
    // What was paid for and is gone (a value replaced, a buffer read through).
    void give_back(std::uint64_t bytes) { credit_ += bytes; }

private:
    static constexpr std::uint64_t step_bytes = std::uint64_t(64) << 10;

    StringTable& table_;
    std::uint64_t credit_ = 0;
};

// Room for the entry at `at`, paid for before it is made: the table grows by doubling up to its last index.
std::optional<std::string> make_room(StringTable& table, Charges& charges, std::size_t at)
{
    auto& entries = table.entries;
    if (at < entries.capacity())
        return std::nullopt;
    std::size_t room = std::min(std::max(entries.capacity() * 2, at + 1), max_entries);
    if (auto refused = charges.take(base::bytes_for(room - entries.capacity(), sizeof(entries[0]))))
        return refused;
    entries.reserve(room);
    return std::nullopt;
}

// Puts `text`, paid for already, in place of `kept`.
void replace(Charges& charges, std::string& kept, std::string&& text)
{
    charges.give_back(kept.size());
    kept = std::move(text);
}

} // namespace

std::optional<std::string> cs2_demo::parser::read_string_table_entries(
    StringTable& table, std::span<const std::uint8_t> data, std::int32_t count, std::vector<std::size_t>& changed)
{
    Charges charges(table);
    wire::BitReader r(data);
    std::int64_t index = -1;
    std::deque<std::string> history;
    for (std::int32_t n = 0; n < count; ++n) {
        if (r.read_bit())
            ++index;
        else
            index += static_cast<std::int64_t>(r.read_varuint32()) + 2;
        if (index < 0 || static_cast<std::size_t>(index) >= max_entries)
            return "a string table entry lies beyond the table";
        auto at = static_cast<std::size_t>(index);
        if (table.entries.size() <= at) {
            if (auto refused = make_room(table, charges, at))
                return refused;
            table.entries.resize(at + 1);
        }
        auto& entry = table.entries[at];
        if (r.read_bit()) {
            std::string key;
            if (r.read_bit()) {
                auto position = r.read_bits(5);
                auto length = r.read_bits(5);
                if (position < history.size())
                    key = history[position].substr(0, length);
                key += r.read_string();
            } else {
                key = r.read_string();
            }
            history.push_back(key);
            if (history.size() > 32)
                history.pop_front();
            if (auto refused = charges.take(key.size()))
                return refused;
            replace(charges, entry.key, std::move(key));
        }
        if (r.read_bit()) {
            std::size_t bits = 0;
            bool compressed = false;
            if (table.fixed_size) {
                bits = static_cast<std::size_t>(std::max(table.size_bits, 0));
            } else {
                if (table.flags & 1)
                    compressed = r.read_bit();
                bits = table.varint_bitcounts ? static_cast<std::size_t>(r.read_ubitvar()) * 8
                                              : static_cast<std::size_t>(r.read_bits(17)) * 8;
            }
            if (bits > r.bits_left())
                return "a string table value runs past its message";
            // The value as sent, and a packed one then for what it unpacks to (twice while it is copied out), is
            // paid for before it is made; the table keeps paying for what it holds in the end.
            const std::size_t sent = (bits + 7) / 8;
            if (auto refused = charges.take(sent))
                return refused;
            std::string value(sent, '\0');
            r.read_bytes(bits / 8, value.data()); // within the bits left, as looked at above
            if (bits % 8)
                value[bits / 8] = static_cast<char>(r.read_bits(static_cast<unsigned>(bits % 8)));
            if (compressed) {
                auto packed = std::span(reinterpret_cast<const std::uint8_t*>(value.data()), value.size());
                base::BudgetCharge unpacked(*table.budget);
                if (auto refused = charge_unsnappy(unpacked, packed, max_value_bytes))
                    return refused;
                if (auto charged = unpacked.grow(unpacked.bytes()); !charged)
                    return charged.error().to_string();
                {
                    auto plain = unsnappy(packed, max_value_bytes);
                    if (!plain)
                        return "a string table value: " + plain.error();
                    value.assign(reinterpret_cast<const char*>(plain->data()), plain->size());
                }
                // The table pays for the value as it is now: the packed bytes and the copies are gone.
                charges.give_back(sent);
                unpacked.reset();
                if (auto refused = charges.take(value.size()))
                    return refused;
            }
            replace(charges, entry.value, std::move(value));
        }
        if (r.overflowed())
            return "a string table runs past its message";
        changed.push_back(at);
    }
    return std::nullopt;
}
