#include "cs2-demo/parser/string_tables.h"

#include "cs2-demo/container.h"
#include "cs2-demo/wire/bit_reader.h"

#include <algorithm>
#include <deque>

namespace {

constexpr std::size_t max_entries = 1 << 16;
constexpr std::size_t max_value_bytes = 1 << 24;

// Room for the entry at `at`, charged before it is made: the table grows by doubling up to its last index, each step
// charged as a whole.
std::optional<std::string> make_room(cs2_demo::parser::StringTable& table, std::size_t at)
{
    auto& entries = table.entries;
    if (at < entries.capacity())
        return std::nullopt;
    std::size_t room = std::min(std::max(entries.capacity() * 2, at + 1), max_entries);
    if (auto charged = table.held.grow(base::bytes_for(room - entries.capacity(), sizeof(entries[0]))); !charged)
        return charged.error().to_string();
    entries.reserve(room);
    return std::nullopt;
}

// Puts `text` in place of `kept`, the table's charge following the difference; the new text was charged already.
void replace(cs2_demo::parser::StringTable& table, std::string& kept, std::string&& text)
{
    (void)table.held.hold(table.held.bytes() - std::min<std::uint64_t>(kept.size(), table.held.bytes()));
    kept = std::move(text);
}

} // namespace

std::optional<std::string> cs2_demo::parser::read_string_table_entries(
    StringTable& table, std::span<const std::uint8_t> data, std::int32_t count, std::vector<std::size_t>& changed)
{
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
            if (auto refused = make_room(table, at))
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
            if (auto charged = table.held.grow(key.size()); !charged)
                return charged.error().to_string();
            replace(table, entry.key, std::move(key));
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
            // The value is charged as it is sent while it is read, and a packed one for what it unpacks to (twice
            // while it is copied out), before each is made; what it holds in the end stays with the table.
            base::BudgetCharge sent(*table.budget);
            if (auto charged = sent.grow((bits + 7) / 8); !charged)
                return charged.error().to_string();
            std::string value((bits + 7) / 8, '\0');
            for (std::size_t i = 0; i < bits / 8; ++i)
                value[i] = static_cast<char>(r.read_bits(8));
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
            }
            // What was charged while the value was made goes over to the table: given back, then taken again.
            sent.reset();
            if (auto charged = table.held.grow(value.size()); !charged)
                return charged.error().to_string();
            replace(table, entry.value, std::move(value));
        }
        if (r.overflowed())
            return "a string table runs past its message";
        changed.push_back(at);
    }
    return std::nullopt;
}
