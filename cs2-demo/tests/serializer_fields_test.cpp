// The field kinds of the game's send tables that the synthetic demos do not carry: a polymorphic pointer, whose fields
// below it follow the serializer its last update chose; a binary block, sent as its length and its bytes; and the
// times that only the variable's serializer marks as ticks; and the eye angles with components left out.
#include "cs2-demo/parser/serializers.h"

#include "tools/demo_writer/bits.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <map>
#include <string>

namespace {

using cs2_demo::parser::Decoder;
using cs2_demo::parser::FieldPath;
using cs2_demo::parser::FlattenedSerializer;
using cs2_demo::parser::SerializerEntry;
using cs2_demo::parser::SerializerField;
using cs2_demo::parser::Serializers;

// A decoder of `kind` with no parameters.
Decoder of_kind(Decoder::Kind kind)
{
    Decoder d;
    d.kind = kind;
    return d;
}

// The serializers of `m`, built under a budget far beyond what a test's take.
base::Result<std::unique_ptr<Serializers>, std::string> build(const FlattenedSerializer& m)
{
    static base::MemoryBudget budget("the test's serializers", std::uint64_t(1) << 30);
    base::BudgetCharge held(budget);
    return Serializers::build(m, held);
}

struct Choices final : cs2_demo::parser::PointerChoices {
    std::uint32_t held = 0;
    std::uint32_t chosen(const FieldPath&) const override { return held; }
};

// One value as the parser decodes it into an entity's slot.
cs2_demo::parser::Value decoded(const Decoder* decoder, cs2_demo::wire::BitReader& r)
{
    cs2_demo::parser::Value v;
    decoder->decode_into(r, v);
    return v;
}

FieldPath path_of(std::initializer_list<std::int32_t> indices)
{
    FieldPath path;
    for (auto i : indices)
        path.index[path.size++] = i;
    return path;
}

// CRules { m_pMode: CMode* that may hold CMode_A or CMode_B; m_blob; m_flSimulationTime }, CMode {},
// CMode_A { m_a: int32 }, CMode_B { m_b: float32, m_c: bool }.
FlattenedSerializer rules()
{
    FlattenedSerializer m;
    m.symbols = {"CRules", "CMode", "CMode_A", "CMode_B", "CMode*", "m_pMode", "int32", "m_a", "float32", "m_b",
        "bool", "m_c", "CUtlBinaryBlock", "m_blob", "m_flSimulationTime", "simulationTimeSerializer"};
    auto field = [&](std::int32_t type, std::int32_t name) {
        SerializerField f;
        f.var_type_sym = type;
        f.var_name_sym = name;
        return f;
    };
    auto pointer = field(4, 5);
    pointer.field_serializer_name_sym = 1;
    pointer.polymorphic_types = {{2, 0}, {3, 0}};
    auto time = field(8, 14);
    time.var_serializer_sym = 15;
    m.fields = {pointer, field(6, 7), field(8, 9), field(10, 11), field(12, 13), time};
    m.serializers = {SerializerEntry {1, 0, {}}, SerializerEntry {2, 0, {1}}, SerializerEntry {3, 0, {2, 3}},
        SerializerEntry {0, 0, {0, 4, 5}}};
    return m;
}

TEST(SerializerFields, BelowAPolymorphicPointerThePathFollowsTheChosenSerializer)
{
    auto built = build(rules());
    ASSERT_TRUE(built.has_value()) << built.error();
    const auto& serializers = **built;
    const auto* root = serializers.find("CRules");
    ASSERT_NE(root, nullptr);
    struct Case {
        const char* name;
        std::uint32_t held;
        FieldPath path;
        std::optional<Decoder::Kind> kind; // none: the path leaves the tree
    };
    Case cases[] = {
        {"the pointer itself: present, then which", 0, path_of({0}), Decoder::Kind::polymorphic},
        {"the declared serializer has no field", 0, path_of({0, 0}), std::nullopt},
        {"the first of the list", 1, path_of({0, 0}), Decoder::Kind::signed32},
        {"the second of the list", 2, path_of({0, 0}), Decoder::Kind::float_noscale},
        {"the second of the list, its second field", 2, path_of({0, 1}), Decoder::Kind::boolean},
        {"beyond the first's fields", 1, path_of({0, 1}), std::nullopt},
        {"a choice beyond the list", 3, path_of({0, 0}), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Choices choices;
        choices.held = c.held;
        const auto* decoder = serializers.resolve(*root, c.path, choices);
        if (!c.kind) {
            EXPECT_EQ(decoder, nullptr);
            continue;
        }
        ASSERT_NE(decoder, nullptr);
        EXPECT_EQ(decoder->kind, *c.kind);
    }
}

TEST(SerializerFields, APointerNamesASerializerTheTableDoesNotHaveIsRefused)
{
    auto m = rules();
    m.fields[0].polymorphic_types.push_back({0, 7}); // CRules of version 7
    auto built = build(m);
    ASSERT_FALSE(built.has_value());
    EXPECT_EQ(built.error(), "a field may hold a serializer that the table does not have");
}

TEST(SerializerFields, APolymorphicPointerABinaryBlockAndATimeDecodeAsTheGameSendsThem)
{
    auto built = build(rules());
    ASSERT_TRUE(built.has_value()) << built.error();
    const auto& serializers = **built;
    const auto* root = serializers.find("CRules");
    Choices none;
    // Present (1), then the second of the list in the message type's variable form (2 = 000010), then a block of
    // two bytes (0x02, 'h', 'i'), then the time: 130 ticks as a varint (0x82 0x01).
    demo_writer::BitWriter out;
    out.bits(1, 1);
    out.bits(2, 6);
    out.bits(2, 8);
    out.bits('h', 8);
    out.bits('i', 8);
    out.bits(0x82, 8);
    out.bits(0x01, 8);
    out.bits(0, 1); // to the byte
    cs2_demo::wire::BitReader r(out.bytes());

    auto pointer = decoded(serializers.resolve(*root, path_of({0}), none), r);
    EXPECT_TRUE(pointer.boolean);
    EXPECT_EQ(pointer.unsigned_integer, 2u);
    auto blob = decoded(serializers.resolve(*root, path_of({1}), none), r);
    EXPECT_EQ(blob.text, "hi");
    auto time = decoded(serializers.resolve(*root, path_of({2}), none), r);
    EXPECT_FLOAT_EQ(time.floats[0], 130.0f / 64.0f);
    EXPECT_FALSE(r.overflowed());
    EXPECT_EQ(r.bits_left(), 1u);

    // A block longer than what is left is no block: the reader runs out instead of reading past its data.
    std::vector<std::uint8_t> short_block {0x7F, 'x'};
    cs2_demo::wire::BitReader cut(short_block);
    auto none_read = decoded(serializers.resolve(*root, path_of({1}), none), cut);
    EXPECT_TRUE(none_read.text.empty());
    EXPECT_TRUE(cut.overflowed());
}

// The kinds of most fields of a repeated update are read from a word at a position the update loop keeps (decode_as):
// each value, and the position after it, is what the reader's own reads make of the same bits, from every bit of
// two bytes over bits of every kind (numbers of one to five bytes, flags set and clear), into a slot that held a
// value of another kind or one of its own kind read from bits all set before (a decoder that leaves a part of the
// value it does not send as it was keeps that), and never more bits than the kind's most.
TEST(SerializerFields, EveryKindReadFromAWordDecodesAsTheReaderDoes)
{
    std::vector<std::pair<std::string, Decoder>> decoders {{"flag", of_kind(Decoder::Kind::boolean)},
        {"signed", of_kind(Decoder::Kind::signed32)}, {"unsigned", of_kind(Decoder::Kind::unsigned32)},
        {"float", of_kind(Decoder::Kind::float_noscale)}, {"time", of_kind(Decoder::Kind::float_simtime)},
        {"angles", of_kind(Decoder::Kind::angle_precise)}};
    for (std::uint32_t flags : {0u, 1u, 2u, 4u, 7u}) {
        auto q = of_kind(Decoder::Kind::float_quantized);
        q.quantized.low = -100.0f;
        q.quantized.high = 300.0f;
        q.quantized.bits = flags == 7 ? 31 : 12;
        q.quantized.flags = flags;
        q.quantized.dec_mul = 1.0f / static_cast<float>((std::uint64_t(1) << q.quantized.bits) - 1);
        decoders.emplace_back("quantized, flags " + std::to_string(flags), q);
    }
    // Bytes of every sort: continuation bits set and clear, runs of ones and of zeros.
    std::vector<std::vector<std::uint8_t>> patterns {std::vector<std::uint8_t>(24, 0x00),
        std::vector<std::uint8_t>(24, 0xFF), std::vector<std::uint8_t>(24, 0x81)};
    std::uint64_t seed = 0x9E3779B97F4A7C15ull;
    for (int n = 0; n < 16; ++n) {
        std::vector<std::uint8_t> bytes(24);
        for (auto& b : bytes) {
            seed = seed * 6364136223846793005ull + 1442695040888963407ull;
            b = static_cast<std::uint8_t>(seed >> 56);
        }
        patterns.push_back(bytes);
    }
    for (const auto& [name, d] : decoders) {
        ASSERT_NE(d.word_bits(), 0u) << name;
        for (std::size_t p = 0; p < patterns.size(); ++p) {
            for (std::size_t at = 0; at < 32; ++at) {
                const auto offset = at % 16;
                const bool own_kind = at >= 16;
                SCOPED_TRACE(name + ", bytes " + std::to_string(p) + ", from bit " + std::to_string(offset)
                    + (own_kind ? ", over a value of its kind" : ", over a value of another kind"));
                const auto& bytes = patterns[p];
                ASSERT_GE(bytes.size() * 8, offset + d.word_bits() + 64);
                cs2_demo::wire::BitReader r(bytes);
                r.skip_bits(offset);
                cs2_demo::parser::Value read;
                cs2_demo::parser::Value from_word;
                for (auto* v : {&read, &from_word}) {
                    if (own_kind) {
                        // The value of all ones bits, as an earlier update left it: every part of it sent.
                        cs2_demo::wire::BitReader earlier(patterns[1]);
                        d.decode_into(earlier, *v);
                    } else {
                        v->kind = d.kind == Decoder::Kind::unsigned32 ? cs2_demo::parser::Value::Kind::f32
                                                                      : cs2_demo::parser::Value::Kind::u32;
                        v->unsigned_integer = 0xFFFFFFFFFFFFFFFFull;
                        v->boolean = true;
                    }
                }
                d.decode_into(r, read);
                const auto after = d.decode_as(d.kind, bytes.data(), offset, from_word);
                EXPECT_EQ(after, r.position());
                EXPECT_LE(after - offset, d.word_bits());
                EXPECT_EQ(from_word.kind, read.kind);
                EXPECT_EQ(from_word.boolean, read.boolean);
                EXPECT_EQ(std::memcmp(from_word.floats.data(), read.floats.data(), sizeof read.floats), 0);
            }
        }
    }
}

// A repeated update's values are read by a list of ops made from its steps (value_ops), runs of plain floats and of
// numbers without a loop over their ops: what they read into the slots, and the position after them, is what the
// reader's own reads of each value in turn make of the same bits, from every bit of two bytes, for lists of every
// shape (runs of floats and of numbers of every length from one to many, longer than a run holds, broken by values of
// other kinds, at the start and at the end, slots in no order; a position's cells and offsets and a time with its
// number and eye angles, which one op reads with the runs after them; numbers of one byte all, of several among
// them, and of two, three or four bytes all) into slots that held values of other kinds, and again into the slots as
// they left them, where the ops are told that the slots hold their kinds. A list with a value no op reads from a word
// is no list: its values are read one by one.
TEST(SerializerFields, TheOpsOfARepeatedUpdateReadItsValuesAsTheReaderDoes)
{
    using cs2_demo::parser::FieldStep;
    using cs2_demo::parser::Value;
    using cs2_demo::parser::ValueOp;
    const auto flag = of_kind(Decoder::Kind::boolean);
    const auto number = of_kind(Decoder::Kind::unsigned32);
    const auto signed_number = of_kind(Decoder::Kind::signed32);
    const auto plain = of_kind(Decoder::Kind::float_noscale);
    const auto time = of_kind(Decoder::Kind::float_simtime);
    const auto angles = of_kind(Decoder::Kind::angle_precise);
    auto quantized = of_kind(Decoder::Kind::float_quantized);
    quantized.quantized.low = -100.0f;
    quantized.quantized.high = 300.0f;
    quantized.quantized.bits = 12;
    quantized.quantized.flags = 1;
    quantized.quantized.dec_mul = 1.0f / 4095.0f;
    auto vector = of_kind(Decoder::Kind::float_noscale);
    vector.components = 3;
    struct Case {
        const char* name;
        std::vector<const Decoder*> decoders;
        bool from_words;
    };
    std::vector<const Decoder*> many(300, &plain);
    many.insert(many.begin() + 7, &flag);
    // Runs of every length a run of numbers holds, and of floats up to two blocks of four and more, each apart.
    std::vector<const Decoder*> every_length;
    for (std::size_t length = 1; length <= 9; ++length) {
        every_length.insert(every_length.end(), length, length % 2 ? &number : &signed_number);
        every_length.push_back(&flag);
        every_length.insert(every_length.end(), length, &plain);
        every_length.push_back(&time);
    }
    const Case cases[] = {
        {"one float", {&plain}, true},
        {"a player's update", {&time, &number, &number, &number, &number, &plain, &plain, &plain, &angles}, true},
        {"floats first and last", {&plain, &plain, &flag, &signed_number, &plain, &plain, &plain, &plain}, true},
        {"runs broken by every kind", {&plain, &quantized, &plain, &plain, &time, &plain, &angles, &plain, &plain,
                                          &flag, &plain, &signed_number, &plain}, true},
        {"a run longer than one op holds", many, true},
        {"runs of numbers", {&number, &number, &number, &number, &number, &number, &number, &number, &number, &flag,
                                &signed_number, &signed_number, &signed_number, &plain, &signed_number,
                                &signed_number, &number}, true},
        {"runs of every length", every_length, true},
        // The list's last run read whole, or one by one where its bytes are not all numbers of one byte.
        {"a run of numbers last", {&time, &plain, &number, &number, &number}, true},
        {"a run of signed numbers last", {&angles, &signed_number, &signed_number, &signed_number, &signed_number,
                                             &signed_number, &signed_number, &signed_number}, true},
        {"a run of numbers longer than one op holds last", std::vector<const Decoder*>(9, &number), true},
        // A position's cells and offsets, and a time with the number after it, each read by one op with the run
        // after them where their numbers are of one byte, else run by run; among other runs, and last.
        {"a moving pawn's update", {&number, &number, &number, &plain, &plain, &plain, &time, &number, &angles}, true},
        {"a position last", {&angles, &number, &number, &number, &plain, &plain, &plain}, true},
        {"a time and its number last", {&plain, &number, &number, &number, &plain, &plain, &plain, &time, &number},
            true},
        {"a time, its number and angles among others", {&plain, &time, &number, &angles, &plain, &time, &number,
                                                            &number, &angles}, true},
        {"runs of other lengths after cells and a time", {&number, &number, &number, &plain, &plain, &plain, &plain,
                                                              &time, &number, &number, &signed_number}, true},
        {"a vector among them", {&plain, &vector, &plain}, false},
    };
    std::uint64_t seed = 0x2545F4914F6CDD1Dull;
    for (const auto& c : cases) {
        // Slots in no order: the steps' slots run backwards, every other one left out.
        std::vector<FieldStep> steps;
        std::size_t most_bits = 0;
        for (std::size_t i = 0; i < c.decoders.size(); ++i) {
            steps.push_back({c.decoders[i], static_cast<std::int32_t>(2 * (c.decoders.size() - i))});
            most_bits += c.decoders[i]->word_bits();
        }
        std::vector<ValueOp> ops;
        const auto bits = cs2_demo::parser::value_ops(steps, ops);
        if (!c.from_words) {
            EXPECT_EQ(bits, 0u) << c.name;
            EXPECT_TRUE(ops.empty()) << c.name;
            continue;
        }
        ASSERT_EQ(bits, most_bits) << c.name;
        ASSERT_EQ(ops.size(), steps.size() + 1) << c.name;
        EXPECT_EQ(ops.back().code, ValueOp::Code::end) << c.name;
        for (int pattern = 0; pattern < 9; ++pattern) {
            std::vector<std::uint8_t> bytes((bits + 64) / 8 + 17);
            for (std::size_t i = 0; i < bytes.size(); ++i) {
                auto& b = bytes[i];
                seed = seed * 6364136223846793005ull + 1442695040888963407ull;
                // Bytes of every sort: numbers of one byte mostly, then of several, then all bits set, then
                // numbers of two, three and four bytes each, wherever a value begins on a byte.
                b = static_cast<std::uint8_t>(seed >> 56);
                if (pattern < 2)
                    b &= 0x7F;
                else if (pattern == 5)
                    b = 0xFF;
                else if (pattern > 5) {
                    const auto length = static_cast<std::size_t>(pattern - 4);
                    b = static_cast<std::uint8_t>((b & 0x7F) | ((i + 1) % length != 0 ? 0x80 : 0));
                }
            }
            for (std::size_t offset = 0; offset < 16; ++offset) {
                SCOPED_TRACE(std::string(c.name) + ", bytes " + std::to_string(pattern) + ", from bit "
                    + std::to_string(offset));
                std::vector<Value> read(2 * steps.size() + 1);
                for (auto& v : read) {
                    v.kind = Value::Kind::text;
                    v.unsigned_integer = 0xFFFFFFFFFFFFFFFFull;
                    v.boolean = true;
                }
                auto from_ops = read;
                // Twice: into the slots of other kinds, and again from the next bit into the slots as the first
                // read left them, where the ops are told that the slots hold their kinds and do not look.
                for (const bool kinds_held : {false, true}) {
                    SCOPED_TRACE(kinds_held ? "again, the kinds held" : "the first time");
                    const auto from = offset + (kinds_held ? 1 : 0);
                    cs2_demo::wire::BitReader r(bytes);
                    r.skip_bits(from);
                    for (const auto& step : steps)
                        step.decoder->decode_into(r, read[static_cast<std::size_t>(step.slot)]);
                    ASSERT_FALSE(r.overflowed());
                    const auto after = cs2_demo::parser::read_value_ops(ops.data(), bytes.data(), from,
                                                                        from_ops.data(), kinds_held);
                    EXPECT_EQ(after, r.position());
                    for (std::size_t slot = 0; slot < read.size(); ++slot) {
                        EXPECT_EQ(from_ops[slot].kind, read[slot].kind) << "slot " << slot;
                        EXPECT_EQ(from_ops[slot].boolean, read[slot].boolean) << "slot " << slot;
                        EXPECT_EQ(std::memcmp(from_ops[slot].floats.data(), read[slot].floats.data(),
                                              sizeof read[slot].floats), 0)
                            << "slot " << slot;
                    }
                }
            }
        }
    }
}

// Eye angles: three presence bits first, then 20 bits for each component present; a component left out is zero, even
// in a slot that held a number of another kind before. Read both near the end of the data and far from it, where the
// reader takes its bits from whole words, and from every bit of a byte: the 63 bits of all three components reach
// past what one word loaded from the byte of a later bit holds. Far from the end, the ops of a repeated update read
// them alike, for every set of components present (the pitch and the yaw, a player's on nearly every tick, among
// them), into a slot of another kind and into one of their own.
TEST(SerializerFields, PreciseAnglesReadOnlyTheComponentsPresent)
{
    Decoder angles;
    angles.kind = Decoder::Kind::angle_precise;
    angles.components = 3;
    struct Case {
        const char* name;
        unsigned present; // bit i: component i
        std::array<std::uint32_t, 3> raw;
        std::array<float, 3> expected;
        std::size_t bits;
    };
    const float step = 360.0f / float(1 << 20);
    const Case cases[] = {
        {"all three", 7, {0, 1 << 19, (1 << 20) - 1}, {-180.0f, 0.0f, float((1 << 20) - 1) * step - 180.0f}, 63},
        {"only the second", 2, {0, 3 << 18, 0}, {0.0f, 90.0f, 0.0f}, 23},
        {"the first and the third", 5, {1 << 18, 0, 1 << 20 >> 1}, {-90.0f, 0.0f, 0.0f}, 43},
        {"none", 0, {}, {0.0f, 0.0f, 0.0f}, 3},
        {"the pitch and the yaw", 3, {(1 << 19) + 1, (1 << 20) - 1, 0},
            {float((1 << 19) + 1) * step - 180.0f, float((1 << 20) - 1) * step - 180.0f, 0.0f}, 43},
        {"only the first", 1, {3 << 18, 0, 0}, {90.0f, 0.0f, 0.0f}, 23},
        {"only the third", 4, {0, 0, 3 << 18}, {0.0f, 0.0f, 90.0f}, 23},
        {"the second and the third", 6, {0, 1, 3 << 18}, {0.0f, step - 180.0f, 90.0f}, 43},
    };
    std::vector<cs2_demo::parser::ValueOp> ops;
    ASSERT_EQ(cs2_demo::parser::value_ops({{&angles, 0}}, ops), 63u);
    for (const std::size_t room : {std::size_t(0), std::size_t(32)}) {
        for (unsigned offset = 0; offset < 8; ++offset) {
            for (const auto& c : cases) {
                SCOPED_TRACE(std::string(c.name) + ", bytes after the angles: " + std::to_string(room)
                    + ", bits before them: " + std::to_string(offset));
                demo_writer::BitWriter out;
                out.bits(0x55, offset);
                out.bits(c.present, 3);
                for (unsigned i = 0; i < 3; ++i)
                    if (c.present & (1u << i))
                        out.bits(c.raw[i], 20);
                out.bits(0, static_cast<unsigned>(8 - out.size_bits() % 8)); // to the byte
                std::vector<std::uint8_t> bytes = out.bytes();
                bytes.resize(bytes.size() + room);
                cs2_demo::wire::BitReader r(bytes);
                r.skip_bits(offset);
                cs2_demo::parser::Value slot;
                slot.kind = cs2_demo::parser::Value::Kind::u32;
                slot.unsigned_integer = 0xFFFFFFFFFFFFFFFFull;
                angles.decode_into(r, slot);
                EXPECT_EQ(slot.kind, cs2_demo::parser::Value::Kind::vec3);
                for (std::size_t i = 0; i < 3; ++i)
                    EXPECT_EQ(slot.floats[i], c.expected[i]) << "component " << i;
                EXPECT_EQ(r.position(), offset + c.bits);
                EXPECT_FALSE(r.overflowed());
                if (room == 0)
                    continue;
                for (const bool kinds_held : {false, true}) {
                    SCOPED_TRACE(kinds_held ? "by the ops, into a slot of their kind" : "by the ops");
                    cs2_demo::parser::Value by_ops;
                    if (kinds_held) {
                        by_ops.kind = cs2_demo::parser::Value::Kind::vec3;
                        by_ops.floats = {1.0f, 2.0f, 3.0f};
                    } else {
                        by_ops.kind = cs2_demo::parser::Value::Kind::u32;
                        by_ops.unsigned_integer = 0xFFFFFFFFFFFFFFFFull;
                    }
                    EXPECT_EQ(cs2_demo::parser::read_value_ops(ops.data(), bytes.data(), offset, &by_ops, kinds_held),
                              offset + c.bits);
                    EXPECT_EQ(by_ops.kind, cs2_demo::parser::Value::Kind::vec3);
                    for (std::size_t i = 0; i < 3; ++i)
                        EXPECT_EQ(by_ops.floats[i], c.expected[i]) << "component " << i;
                }
            }
        }
    }
}

} // namespace

// The ops that read a position's cells with its offsets, and a time with its number and eye angles, each in one go,
// are written here value by value: cells, times and numbers of every length from one byte to five (a time's three
// bytes with a number of one, as most of a match's updates send them, among them), every set of angle components
// (the pitch and the yaw alone among them), from every bit of two bytes, in lists where those runs come first, last
// and among others. What the ops read into the slots, and the position after them, is what the reader's own reads
// of each value make of the same bits.
TEST(SerializerFields, APawnsPositionTimeAndAnglesReadByOneOpAsTheReaderDoes)
{
    using cs2_demo::parser::FieldStep;
    using cs2_demo::parser::Value;
    using cs2_demo::parser::ValueOp;
    const auto number = of_kind(Decoder::Kind::unsigned32);
    const auto plain = of_kind(Decoder::Kind::float_noscale);
    const auto time = of_kind(Decoder::Kind::float_simtime);
    const auto angles = of_kind(Decoder::Kind::angle_precise);
    struct Case {
        const char* name;
        std::vector<const Decoder*> decoders;
    };
    const Case cases[] = {
        {"a moving pawn's update", {&number, &number, &number, &plain, &plain, &plain, &time, &number, &angles}},
        {"a time, its number and angles alone", {&time, &number, &angles}},
        {"a time and its number last", {&plain, &time, &number}},
        {"a time and a run of numbers last", {&plain, &time, &number, &number}},
        {"a time and its number before floats", {&time, &number, &plain, &plain}},
        {"among others", {&plain, &time, &number, &angles, &number, &number, &number, &plain, &plain, &plain, &plain}},
    };
    struct Lengths {
        unsigned cells[3];
        unsigned time;
        unsigned number;
    };
    std::vector<Lengths> shapes;
    for (unsigned t = 1; t <= 5; ++t)
        for (unsigned n : {1u, 2u, 5u})
            shapes.push_back({{1, 1, 1}, t, n});
    for (unsigned c = 0; c < 3; ++c)
        for (unsigned l : {2u, 5u}) {
            Lengths shape {{1, 1, 1}, 3, 1};
            shape.cells[c] = l;
            shapes.push_back(shape);
        }
    std::uint64_t seed = 0x9E3779B97F4A7C15ull;
    const auto random = [&seed] {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<std::uint32_t>(seed >> 32);
    };
    // A number of `length` bytes (one to five), any of them.
    const auto of_length = [&random](unsigned length) {
        const auto least = length == 1 ? 0 : std::uint64_t(1) << (7 * (length - 1));
        const auto past = length == 5 ? std::uint64_t(1) << 32 : std::uint64_t(1) << (7 * length);
        return least + random() % (past - least);
    };
    for (const auto& c : cases) {
        std::vector<FieldStep> steps;
        for (std::size_t i = 0; i < c.decoders.size(); ++i)
            steps.push_back({c.decoders[i], static_cast<std::int32_t>(c.decoders.size() - i)});
        std::vector<ValueOp> ops;
        const auto bits = cs2_demo::parser::value_ops(steps, ops);
        ASSERT_NE(bits, 0u) << c.name;
        for (const auto& shape : shapes) {
            for (unsigned present = 0; present < 8; ++present) {
                for (unsigned offset = 0; offset < 16; ++offset) {
                    SCOPED_TRACE(std::string(c.name) + ", cells of " + std::to_string(shape.cells[0])
                        + std::to_string(shape.cells[1]) + std::to_string(shape.cells[2]) + " bytes, a time of "
                        + std::to_string(shape.time) + ", a number of " + std::to_string(shape.number)
                        + ", angles present " + std::to_string(present) + ", from bit " + std::to_string(offset));
                    demo_writer::BitWriter out;
                    out.bits(random(), offset);
                    unsigned cell = 0;
                    bool after_time = false;
                    for (const auto* d : c.decoders) {
                        if (d == &number) {
                            // A number after a time is its flags; the others are cells, or numbers of one byte.
                            const auto length = after_time ? shape.number : cell < 3 ? shape.cells[cell++] : 1;
                            out.varuint(of_length(length));
                        } else if (d == &plain) {
                            out.bits(random(), 32);
                        } else if (d == &time) {
                            out.varuint(of_length(shape.time));
                        } else {
                            out.bits(present, 3);
                            for (unsigned i = 0; i < 3; ++i)
                                if (present & (1u << i))
                                    out.bits(random(), 20);
                        }
                        after_time = d == &time;
                    }
                    const auto written = out.size_bits();
                    // Bits after the values, as the next update's, and the room a load past them takes.
                    out.bits(random(), 32);
                    std::vector<std::uint8_t> bytes = out.bytes();
                    bytes.resize(std::max(bytes.size(), (offset + bits + 64) / 8 + 1));
                    std::vector<Value> read(c.decoders.size() + 1);
                    auto from_ops = read;
                    cs2_demo::wire::BitReader r(bytes);
                    r.skip_bits(offset);
                    for (const auto& step : steps)
                        step.decoder->decode_into(r, read[static_cast<std::size_t>(step.slot)]);
                    ASSERT_FALSE(r.overflowed());
                    ASSERT_EQ(r.position(), written);
                    for (const bool kinds_held : {false, true}) {
                        SCOPED_TRACE(kinds_held ? "again, the kinds held" : "the first time");
                        EXPECT_EQ(cs2_demo::parser::read_value_ops(ops.data(), bytes.data(), offset, from_ops.data(),
                                                                   kinds_held),
                                  written);
                        for (std::size_t slot = 0; slot < read.size(); ++slot) {
                            EXPECT_EQ(from_ops[slot].kind, read[slot].kind) << "slot " << slot;
                            EXPECT_EQ(std::memcmp(from_ops[slot].floats.data(), read[slot].floats.data(),
                                                  sizeof read[slot].floats), 0)
                                << "slot " << slot;
                        }
                    }
                }
            }
        }
    }
}
