#pragma once
// Demos whose few bytes ask the reader to keep far more than they hold: the inputs that the reader's memory budget
// must refuse. Each is a small match (two players, one round) with the hostile part in the middle of its round, so
// that a reader without a budget reads it to its end.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace demo_writer {

// `tables` CreateStringTable messages in one packet, each a table of one entry at `index`: every table is as large
// as its highest index.
std::vector<std::uint8_t> many_string_tables(std::size_t tables = 1000, std::uint32_t index = 65535);
// One string table whose `values` entries are each a snappy stream unpacking to `unpacked` bytes, one a tick; with
// `one_entry`, each value replaces the one before in the table's first entry.
std::vector<std::uint8_t> large_table_values(std::size_t values = 240, std::size_t unpacked = std::size_t(16) << 20,
                                             bool one_entry = false);
// The class list sent `frames` times, each time with `classes` classes: every list replaces the one before.
std::vector<std::uint8_t> many_class_lists(std::size_t frames = 500, std::uint32_t classes = 10000);

} // namespace demo_writer
