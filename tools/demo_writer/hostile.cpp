#include "tools/demo_writer/hostile.h"

#include "tools/demo_writer/bits.h"
#include "tools/demo_writer/match.h"

#include <snappy.h>

#include <algorithm>
#include <functional>
#include <string>

namespace demo_writer {

namespace {

constexpr std::uint32_t create_string_table = 44;
constexpr std::uint32_t update_string_table = 45;
// The tables the writer's sign-on makes come first: "instancebaseline", then "userinfo".
constexpr std::uint32_t instance_baseline_table = 0;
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

constexpr std::uint32_t packet_entities = 55;
constexpr std::uint32_t entity_table = 16384;
constexpr std::uint32_t first_vector_entity = 400;
constexpr const char* vector_class = "CPropVectorList";
// The demo's classes and the one after them are told in as many bits as the server info's count of classes asks.
constexpr unsigned class_bits = 4;

// The entity data of one message, with its count of changes.
class EntityData {
public:
    // The head of a change of the entity at `index` (after the one before): 0 an update, 2 a creation, 3 a deletion.
    void head(std::uint32_t index, unsigned command)
    {
        bits.ubitvar(static_cast<std::uint32_t>(static_cast<std::int64_t>(index) - last_ - 1));
        last_ = index;
        bits.bits(command, 2);
        ++changes_;
    }
    void create(std::uint32_t index, std::uint32_t class_id)
    {
        head(index, 2);
        bits.bits(class_id, class_bits);
        bits.bits(1, 17); // the serial
        bits.varuint(0);
    }
    std::string message() const
    {
        return ProtoWriter().varint(1, entity_table).varint(2, changes_).varint(3, 1).bytes(7, bits.str()).str();
    }

    BitWriter bits;

private:
    std::int64_t last_ = -1;
    std::uint32_t changes_ = 0;
};

// The paths of a vector's length and its first `elements` elements, the vector reached from the path before the
// first by `to_vector`.
void vector_paths(BitWriter& w, PathOp to_vector, std::uint32_t elements)
{
    path_op(w, to_vector);
    if (elements > 0)
        path_op(w, PathOp::push_one_left_delta_zero_right_zero);
    for (std::uint32_t i = 1; i < elements; ++i)
        path_op(w, PathOp::plus_one);
    path_op(w, PathOp::finish);
}

// The fields of a change: the vector's length, `elements`, then its first `elements` elements, each true.
void vector_fields(BitWriter& w, std::uint32_t elements)
{
    vector_paths(w, PathOp::plus_one, elements);
    w.varuint(elements);
    for (std::uint32_t i = 0; i < elements; ++i)
        w.bit(true);
}

// The class's baseline of `texts` texts of 4,000 letters, the elements of its second vector, as an entry of the
// baseline table far after the demo's own: its key the class's id, its value packed.
std::string baseline_of_texts(std::uint32_t class_id, std::uint32_t texts)
{
    BitWriter fields;
    vector_paths(fields, PathOp::plus_two, texts);
    fields.varuint(texts);
    const std::string text(4000, 'a');
    for (std::uint32_t i = 0; i < texts; ++i)
        fields.text(text);
    const std::string value = packed(fields.str());
    BitWriter entry;
    entry.bit(false);
    entry.varuint(999); // index 1000
    entry.bit(true); // a key
    entry.bit(false); // not from the history
    entry.text(std::to_string(class_id));
    entry.bit(true); // a value
    entry.bit(true); // packed
    entry.ubitvar(static_cast<std::uint32_t>(value.size()));
    entry.raw(value);
    return ProtoWriter().varint(1, instance_baseline_table).varint(2, 1).bytes(3, entry.str()).str();
}

} // namespace

std::vector<std::uint8_t> vector_entities(const VectorEntities& shape)
{
    return round_around([&](Match& m, std::uint32_t tick) {
        const auto class_id = m.writer().vector_class_again(vector_class, "m_values", "m_names");
        if (shape.baseline_texts > 0) {
            m.writer().raw_message(update_string_table, baseline_of_texts(class_id, shape.baseline_texts));
            m.tick(tick++);
        }
        const auto send = [&](const EntityData& data) {
            m.writer().raw_message(packet_entities, data.message());
            m.tick(tick++);
        };
        const auto numbering = [&] {
            EntityData data;
            data.create(first_vector_entity, class_id);
            vector_fields(data.bits, shape.elements);
            send(data);
        };
        if (!shape.elements_last)
            numbering();
        const auto first = first_vector_entity + (shape.elements_last ? 0 : 1);
        const auto end = std::min(first_vector_entity + shape.entities, entity_table);
        for (std::uint32_t wave = 0; wave < shape.waves; ++wave) {
            if (wave % 2 == 1) {
                EntityData gone;
                for (auto index = first; index < end; ++index)
                    gone.head(index, 3);
                send(gone);
            }
            EntityData made;
            for (auto index = first; index < end; ++index) {
                made.create(index, class_id);
                vector_fields(made.bits, 0);
            }
            send(made);
        }
        if (shape.grown_by > 0) {
            const auto all = shape.elements + shape.grown_by;
            EntityData update;
            update.head(first_vector_entity, 0);
            vector_fields(update.bits, all);
            send(update);
            EntityData each;
            for (auto index = first; index < end; ++index) {
                each.head(index, 0);
                vector_fields(each.bits, all);
            }
            send(each);
        }
        if (shape.elements_last) {
            // The update numbers the elements for the first entity; each then sets its first element, past the
            // slot its creation set.
            EntityData update;
            update.head(first_vector_entity, 0);
            vector_fields(update.bits, shape.elements);
            send(update);
            EntityData each;
            for (auto index = first; index < end; ++index) {
                each.head(index, 0);
                vector_fields(each.bits, 1);
            }
            send(each);
        }
        return tick;
    });
}

std::vector<std::uint8_t> repeated_path(std::uint32_t times, std::uint32_t updates)
{
    return round_around([&](Match& m, std::uint32_t tick) {
        const auto class_id = m.writer().vector_class_again(vector_class, "m_values", "m_names");
        EntityData made;
        made.create(first_vector_entity, class_id);
        vector_fields(made.bits, 1);
        m.writer().raw_message(packet_entities, made.message());
        m.tick(tick++);
        for (std::uint32_t u = 0; u < updates; ++u) {
            EntityData update;
            update.head(first_vector_entity, 0);
            auto& w = update.bits;
            path_op(w, PathOp::plus_one);
            path_op(w, PathOp::push_one_left_delta_zero_right_zero);
            // The same path again: no index of the two changes.
            for (std::uint32_t i = 2; i < times; ++i) {
                path_op(w, PathOp::non_topo_complex_pack4);
                w.bits(0, 2);
            }
            path_op(w, PathOp::finish);
            w.varuint(1);
            // The last value written to the element is the update's last: true for the last update alone.
            for (std::uint32_t i = 1; i < times; ++i)
                w.bit(u + 1 == updates && i + 1 == times);
            m.writer().raw_message(packet_entities, update.message());
            m.tick(tick++);
        }
        return tick;
    });
}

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
