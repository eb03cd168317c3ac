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

// A class of the demo's own, sent with the send tables and the class list again, whose fields are a vector of
// booleans and one of texts: any element index names a field, and each element the class's entities set is a slot
// of every one of them.
struct VectorEntities {
    // The vector's elements that one update of the class's first entity (created with it) names: slots of the class.
    std::uint32_t elements = 999'999;
    // The class's entities, at indices 400 on (after the match's), each created with one field.
    std::uint32_t entities = 15'984;
    // The entities created first and the update numbering the elements after them, then an update of each entity
    // that names its first element.
    bool elements_last = false;
    // The entities created again at the same indices so many times, every other time deleted first and else each
    // created over the one before it.
    std::uint32_t waves = 1;
    // Texts of 4,000 letters in the class's baseline, as elements of its vector of texts, sent packed before the
    // entities are made: each entity starts from them.
    std::uint32_t baseline_texts = 0;
    // After the entities, an update of the first that names so many elements more than `elements`, and then one of
    // each entity naming them all: every table grows past the slots it was made with.
    std::uint32_t grown_by = 0;
};
std::vector<std::uint8_t> vector_entities(const VectorEntities& shape = {});
// One entity of the vector class above, created with its length and its first element, then updated `updates` times
// by an update that names `times` paths: the length, then the first element again and again.
std::vector<std::uint8_t> repeated_path(std::uint32_t times = 999'999, std::uint32_t updates = 3);

} // namespace demo_writer
