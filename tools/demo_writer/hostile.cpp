#include "tools/demo_writer/hostile.h"

#include "tools/demo_writer/bits.h"
#include "tools/demo_writer/match.h"

#include <snappy.h>

#include <functional>
#include <string>

namespace demo_writer {

namespace {

constexpr std::uint32_t create_string_table = 44;
constexpr std::uint32_t update_string_table = 45;
// The tables the writer's sign-on makes come first: "instancebaseline", then "userinfo".
constexpr std::uint32_t first_own_table = 2;

// Alice (T) and Kim (CT) play one round; `middle` writes its hostile part, ticks included, from tick 3 on, and
// gives the tick after its last.
std::vector<std::uint8_t> round_around(const std::function<std::uint32_t(Match&, std::uint32_t)>& middle)
{
    Match m;
    m.setup({{"Alice", 76561198000000001ull, 2}, {"BOT Kim", 0, 3}}, {{0, 0, 64}, {300, 0, 64}});
    m.tick(1);
    m.event("round_prestart", {});
    m.event("round_start", {{"timelimit", std::int64_t {115}}});
    m.tick(2);
    m.event("round_freeze_end", {});
    auto tick = middle(m, 3);
    m.move(0, {40, 0, 64});
    m.tick(tick);
    m.kill(1, 0);
    m.tick(tick + 1);
    m.event("round_end", {{"winner", std::int64_t {2}}});
    m.score(2, 1);
    m.tick(tick + 2);
    return m.finish();
}

// One entry at `index` of a table whose entries start before index 0: a jump to it, no key, no value.
std::string entry_at(std::uint32_t index)
{
    BitWriter entries;
    entries.bit(false);
    entries.varuint(index - 1);
    entries.bit(false);
    entries.bit(false);
    return entries.str();
}

std::string packed(const std::string& plain)
{
    std::string out;
    snappy::Compress(plain.data(), plain.size(), &out);
    return out;
}

} // namespace

std::vector<std::uint8_t> many_string_tables(std::size_t tables, std::uint32_t index)
{
    return round_around([&](Match& m, std::uint32_t tick) {
        const std::string entries = entry_at(index);
        for (std::size_t i = 0; i < tables; ++i)
            m.writer().raw_message(create_string_table,
                ProtoWriter().bytes(1, "t").varint(2, 1).bytes(7, entries).str());
        m.tick(tick);
        return tick + 1;
    });
}

std::vector<std::uint8_t> large_table_values(std::size_t values, std::size_t unpacked, bool one_entry)
{
    return round_around([&](Match& m, std::uint32_t tick) {
        // Values may be packed (flag 1) and give their lengths in bytes as variable-length numbers.
        m.writer().raw_message(create_string_table,
            ProtoWriter().bytes(1, "values").varint(2, 0).varint(6, 1).bytes(7, "").varint(10, 1).str());
        m.tick(tick++);
        const std::string value = packed(std::string(unpacked, '\0'));
        for (std::size_t i = 0; i < values; ++i) {
            BitWriter entry;
            if (i == 0 || one_entry) {
                entry.bit(true);
            } else {
                entry.bit(false);
                entry.varuint(i - 1);
            }
            entry.bit(false); // no key
            entry.bit(true); // a value
            entry.bit(true); // packed
            entry.ubitvar(static_cast<std::uint32_t>(value.size()));
            entry.raw(value);
            m.writer().raw_message(update_string_table,
                ProtoWriter().varint(1, first_own_table).varint(2, 1).bytes(3, entry.str()).str());
            m.tick(tick++);
        }
        return tick;
    });
}

std::vector<std::uint8_t> many_class_lists(std::size_t frames, std::uint32_t classes)
{
    return round_around([&](Match& m, std::uint32_t tick) {
        // The demo's own classes come first, so that its entities are still made from what they name.
        for (std::size_t i = 0; i < frames; ++i) {
            m.writer().classes_again(classes);
            m.tick(tick++);
        }
        return tick;
    });
}

} // namespace demo_writer
