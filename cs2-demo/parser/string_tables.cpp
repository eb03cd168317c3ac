#include "cs2-demo/parser/string_tables.h"

#include "cs2-demo/container.h"
#include "cs2-demo/wire/bit_reader.h"

#include <deque>

std::optional<std::string> cs2_demo::parser::read_string_table_entries(
    StringTable& table, std::span<const std::uint8_t> data, std::int32_t count, std::vector<std::size_t>& changed)
{
    constexpr std::size_t max_entries = 1 << 16;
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
        if (table.entries.size() <= at)
            table.entries.resize(at + 1);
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
            entry.key = std::move(key);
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
            std::string value((bits + 7) / 8, '\0');
            for (std::size_t i = 0; i < bits / 8; ++i)
                value[i] = static_cast<char>(r.read_bits(8));
            if (bits % 8)
                value[bits / 8] = static_cast<char>(r.read_bits(static_cast<unsigned>(bits % 8)));
            if (compressed) {
                auto plain = unsnappy(
                    std::span(reinterpret_cast<const std::uint8_t*>(value.data()), value.size()), 1 << 24);
                if (!plain)
                    return "a string table value: " + plain.error();
                value.assign(plain->begin(), plain->end());
            }
            entry.value = std::move(value);
        }
        if (r.overflowed())
            return "a string table runs past its message";
        changed.push_back(at);
    }
    return std::nullopt;
}
