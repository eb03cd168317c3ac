// Entity lumps: the binary key values against hand-written byte tables, key readers, the lump walk with its draw
// items and interactive entities, and the light, sky, fog and post-processing classes.
#include "cs2-assets/map/entities.h"
#include "cs2-assets/tests/kv3_same.h"

#include "loose_files.h"
#include "test-support/weighing.h"
#include "tools/cs2_files/key_values_writer.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace {

using namespace kv3_build;
using assets::map::EntityKeyValues;
using assets::map::Vec3;
using cs2_files::Bytes;

// Version 1, A = 2 unnamed entries, B = 1 named entry.
const Bytes two_unnamed_one_named = {
    0x01, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, // header
    0xAA, 0xAA, 0xAA, 0xAA, 0x05, 0x00, 0x00, 0x00, 0x07, 0x00, 0x00, 0x00, // unnamed i32 7
    0xBB, 0xBB, 0xBB, 0xBB, 0x06, 0x00, 0x00, 0x00, 0x01,                   // unnamed bool
    0xCC, 0xCC, 0xCC, 0xCC, 'O',  'r',  'i',  'g',  'i',  'n',  0x00,       // hash, "Origin"
    0x09, 0x00, 0x00, 0x00,                                                 // type 9
    0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x00, 0x3F, 0x00, 0x00, 0x00, 0xC0, // 1, 0.5, -2
};

// A named Int, then type 26 (eight bytes skipped, not read), then type 4, which ends the decoding.
const Bytes skipped_then_unknown = {
    0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, //
    0x00, 0x00, 0x00, 0x00, 'h',  'p',  0x00, 0x05, 0x00, 0x00, 0x00, 0xFE, 0xFF, 0xFF, 0xFF, // hp = -2
    0x00, 0x00, 0x00, 0x00, 'i',  'd',  0x00, 0x1A, 0x00, 0x00, 0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88,
    0x00, 0x00, 0x00, 0x00, 'x',  0x00, 0x04, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00,
};

TEST(KeyValues, DecodesHandWrittenTables)
{
    auto keys = assets::map::decode_binary_key_values(two_unnamed_one_named);
    // The two unnamed entries leave no key, but they must be stepped over by their exact sizes,
    // four bytes and one, or the named entry after them would be misread. Its name is stored as
    // "Origin" and looked up in lower case.
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys.at("origin").as_text(), "1 0.5 -2");
    EXPECT_EQ(assets::map::value_vec3(keys.at("origin")), (Vec3{1, 0.5f, -2}));

    keys = assets::map::decode_binary_key_values(skipped_then_unknown);
    // `hp` and `id` remain and `x` does not. The skipped type 26 still leaves its key behind, as
    // an Int of 0, and `hp` shows that the sign of a 32-bit value is kept.
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys.at("hp").as_i64(), -2);
    EXPECT_EQ(keys.at("id").kind(), assets::kv3::Kind::Int);
    EXPECT_EQ(keys.at("id").as_i64(), 0);

    // The writer makes exactly the first table (the hashes aside).
    Bytes written = cs2_files::KeyValuesWriter().unnamed_i32(7).vec3("Origin", {1, 0.5f, -2}).build();
    // The decoded text is compared and not the bytes, since the two tables carry different hashes.
    EXPECT_EQ(assets::map::decode_binary_key_values(written).at("origin").as_text(), "1 0.5 -2");
}

// A colour under a name of its own takes some 14 bytes of blob and more than 200 in the table, and a blob may be as
// long as a block decodes to: the table stops at its ceiling, the entries past it dropped (16 MiB of them took
// 217 MB when every entry was kept).
TEST(KeyValues, ATableOfManyNamedColoursStopsAtItsCeiling)
{
    WEIGHS_MEMORY();
    // Each entry is 17 bytes long: 4 of hash, 5 of name with its terminator, 4 of type and 4 of
    // colour. So 16 MiB holds 986895 entries.
    constexpr std::uint32_t entries = (16u << 20) / 17;
    Bytes blob;
    blob.reserve(12 + std::size_t{entries} * 17);
    // The header is the version, the count of unnamed entries and the count of named ones, 12
    // bytes in all.
    cs2_files::put_u32(blob, 1);
    cs2_files::put_u32(blob, 0);
    cs2_files::put_u32(blob, entries);
    constexpr char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    for (std::uint32_t i = 0; i < entries; ++i) {
        cs2_files::put_u32(blob, 0);
        // Writes `i` as four base-36 digits, lowest first, so 0 becomes "0000" and 1 becomes
        // "1000". Four digits give 1679616 names, more than there are entries, so no two entries
        // share a key and the table has to grow with each one it keeps.
        for (std::uint32_t rest = i, k = 0; k < 4; ++k, rest /= 36)
            blob.push_back(static_cast<std::uint8_t>(digits[rest % 36]));
        blob.push_back(0);
        cs2_files::put_u32(blob, cs2_files::KeyValuesWriter::Colour);
        // Little-endian order stores this as the bytes C0 40 80 FF, which is the colour 192, 64,
        // 128, 255 checked below.
        cs2_files::put_u32(blob, 0xff8040c0u);
    }
    // Created after the blob is built, so that the measurement is about the decoding and not about
    // the 16 MiB of input.
    test_support::HeapTaken heap;
    {
        const EntityKeyValues keys = assets::map::decode_binary_key_values(blob);
        // The lower bound keeps the ceiling from cutting off tables of a reasonable size, and the
        // upper bound proves that entries were dropped at all.
        EXPECT_GT(keys.size(), 100000u);
        EXPECT_LT(keys.size(), entries);
        EXPECT_EQ(keys.at("0000").to_vec4(), (assets::map::Vec4{192, 64, 128, 255}));
    }
    // The table is already destroyed here, so the figure compared has to be the peak and not what
    // is still held.
    EXPECT_LT(heap.bytes(), assets::map::binary_key_values_heap_ceiling) << "bytes of heap at the peak";
}

// The reference definition's own check: keys {}, {0}, {0, 1} ... {0 .. 254} hashed with seeds 256 down to 1, their
// hashes hashed again with seed 0.
TEST(KeyValues, KeyHashIsMurmurHash2)
{
    std::array<std::uint8_t, 256> key{};
    Bytes hashes;
    for (int i = 0; i < 256; ++i) {
        // The byte at `i` is set before the hash of length `i` is taken, but lies just outside
        // that span. It first counts in the next round.
        key[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
        cs2_files::put_u32(hashes, assets::map::murmur_hash2(std::span(key.data(), static_cast<std::size_t>(i)),
                                                             static_cast<std::uint32_t>(256 - i)));
    }
    // The 256 hashes of four bytes each form a 1024-byte key, so one wrong hash of any length or
    // seed changes this final value.
    EXPECT_EQ(assets::map::murmur_hash2(hashes, 0), 0x27864c1eu);
    const std::string_view name = "classname";
    const std::uint32_t expected = assets::map::murmur_hash2(
        std::span(reinterpret_cast<const std::uint8_t*>(name.data()), name.size()), 0x31415926u);
    // The name hash is the same function with a fixed seed over the lower-case name, which is why
    // both spellings give one value.
    EXPECT_EQ(assets::map::key_name_hash("classname"), expected);
    EXPECT_EQ(assets::map::key_name_hash("ClassName"), expected);
}

// The type of the argument sets the size of the entry's value, so callers spell it out, as in
// `std::uint32_t{3}`. A wrong width would shift the entries that follow.
Bytes le_bytes(auto value)
{
    Bytes out;
    cs2_files::put_raw(out, value);
    return out;
}

// Entries of the game's own lumps: no names, the keys' hashes, the game's type codes and value sizes.
Bytes hashed_sun_blob()
{
    using W = cs2_files::KeyValuesWriter;
    // Eleven entries, ten with a known key. The unknown one sits in the middle with an eight-byte
    // value, so the entries after it are found only if it is stepped over by its proper size. The
    // text of `angles` must stay last, because a test below cuts into it.
    return W()
        .hashed_text("classname", "light_environment")
        .hashed_text("origin", "-100.000000 0.000000 0.000000")
        .hashed("spawnflags", W::HashedU32, le_bytes(std::uint32_t{3}))
        .hashed("brightness", W::HashedF32, le_bytes(2.5f))
        .hashed("directlight", W::HashedI32, le_bytes(std::int32_t{-2}))
        .hashed("startdisabled", W::HashedBool, {1})
        .hashed("color", W::HashedColour, {255, 128, 0, 255})
        .hashed("no_reader_knows_this_key", W::HashedI64, le_bytes(std::int64_t{-9}))
        .hashed("range", W::HashedF64, le_bytes(300.25))
        .hashed("hammeruniqueid", W::HashedI64, le_bytes(std::int64_t{1234567890123}))
        .hashed_text("angles", "45.000000 90.000000 0.000000")
        .build();
}

TEST(KeyValues, HashedEntriesOfTheGamesLumps)
{
    auto keys = assets::map::decode_binary_key_values(hashed_sun_blob());
    EXPECT_EQ(keys.size(), 10u) << "every entry read, to the last one; the unknown key is dropped";
    EXPECT_EQ(keys.at("classname").as_text(), "light_environment");
    EXPECT_EQ(assets::map::value_vec3(keys.at("origin")), (Vec3{-100, 0, 0}));
    // Compared as a whole value and not through a number reader, so that the unsigned kind is
    // checked too.
    EXPECT_TRUE(kv3_test::same_value(keys.at("spawnflags"), assets::kv3::Value(std::uint64_t{3})));
    EXPECT_EQ(assets::map::key_number(keys, "brightness"), 2.5f);
    EXPECT_EQ(keys.at("directlight").as_i64(), -2);
    EXPECT_TRUE(assets::map::key_flag(keys, "startdisabled"));
    // Colours keep their 0 to 255 range in the key values. Scaling to 0 to 1 is left to the code
    // that reads a light or a tint.
    EXPECT_EQ(assets::map::key_numbers(keys, "color"), (std::vector<float>{255, 128, 0, 255}));
    EXPECT_TRUE(kv3_test::same_value(keys.at("range"), assets::kv3::Value(300.25)));
    EXPECT_EQ(keys.at("hammeruniqueid").as_i64(), 1234567890123);
    EXPECT_EQ(assets::map::value_vec3(keys.at("angles")), (Vec3{45, 90, 0}));

    // An unnamed entry of a code only the named table knows is stepped over by that table's size.
    Bytes stepped = cs2_files::KeyValuesWriter().hashed("brightness", 2, le_bytes(1.5f)).text("model", "m.vmdl").build();
    keys = assets::map::decode_binary_key_values(stepped);
    // `brightness` is dropped although its hash is a known one. Finding `model` after it proves
    // that its four value bytes were stepped over.
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys.at("model").as_text(), "m.vmdl");

    // Cut inside the last text: the entries before it stay.
    Bytes cut = hashed_sun_blob();
    // Five bytes are the terminator and the last four zeros, so "0.000000" ends as "0.00".
    cut.resize(cut.size() - 5);
    keys = assets::map::decode_binary_key_values(cut);
    // The count is the same as for the whole blob: a text without its terminator is kept as far as
    // it goes, not thrown away.
    EXPECT_EQ(keys.size(), 10u);
    EXPECT_EQ(keys.at("angles").as_text(), "45.000000 90.000000 0.00");
}

TEST(KeyValues, RefusesOrStopsOnDamagedBlobs)
{
    const Bytes full = cs2_files::KeyValuesWriter()
                           .text("classname", "prop_static")
                           .colour("rendercolor", {255, 128, 0, 255})
                           .f32("scale", 2.5f)
                           .build();
    struct Case {
        const char* name;
        Bytes blob;
        std::size_t keys;
    };
    Bytes wrong_version = full;
    wrong_version[0] = 2;
    // Of the 20 bytes removed, 18 are the `scale` entry: 4 of hash, 6 of name, 4 of type and 4 of
    // value. The other two leave the colour with half of its four bytes.
    Bytes cut_in_colour(full.begin(), full.end() - 20); // the f32 entry gone (18 bytes), the colour cut short
    Bytes huge_counts = full;
    // Bytes 4 to 11 are the two entry counts, which become 0xFFFFFFFF each. The decoder must stop
    // at the end of the data and not trust them.
    for (int k = 4; k < 12; ++k)
        huge_counts[k] = 0xFF;
    // The header takes 12 bytes, so 11 are one too few. Damage never shows up as an error here:
    // the result is a table with fewer keys or none.
    const Case cases[] = {
        {"Whole", full, 3},
        {"WrongVersion", wrong_version, 0},
        {"ShorterThanHeader", Bytes(full.begin(), full.begin() + 11), 0},
        {"CutInsideAValue", cut_in_colour, 2},
        {"CountsPastTheEnd", huge_counts, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(assets::map::decode_binary_key_values(c.blob).size(), c.keys);
    }
    // The two colour bytes that survived, 255 and 128, must not show up in the result. The key
    // itself stays, with four zeros.
    auto cut = assets::map::decode_binary_key_values(cut_in_colour);
    // A cut value reads as zero.
    EXPECT_TRUE(kv3_test::same_value(cut.at("rendercolor"), arr({num(0), num(0), num(0), num(0)})));
}

TEST(KeyValues, KeyReaders)
{
    // The values cover the forms a reader has to tell apart: repeated [PR#] prefixes, a leading
    // space, a prefix in the middle of a list, flags as text and as a number, and an array with an
    // element that is no number.
    EntityKeyValues keys{{"a", text("[PR#][PR#]12.5")}, {"b", text(" 12.5")},    {"c", text("255 [PR#]128 x 0")},
                         {"t", text("True")},           {"one", text("1")},      {"two", num(2)},
                         {"arr", arr({num(1), real(2.5), text("x")})}};
    EXPECT_EQ(assets::map::key_number(keys, "a"), 12.5f);
    // Prefixes are stripped but a leading space is not, so " 12.5" is no number and the reader
    // returns no value.
    EXPECT_FALSE(assets::map::key_number(keys, "b"));
    // Four words give three numbers here, whereas the array below keeps a place for each of its
    // elements and puts 0 for the text.
    EXPECT_EQ(assets::map::key_numbers(keys, "c"), (std::vector<float>{255, 128, 0}));
    EXPECT_EQ(assets::map::key_numbers(keys, "arr"), (std::vector<float>{1, 2.5f, 0}));
    // The word "True" does not set a flag. The text "1" and a number other than zero do, and a
    // missing key counts as unset.
    EXPECT_FALSE(assets::map::key_flag(keys, "t"));
    EXPECT_TRUE(assets::map::key_flag(keys, "one"));
    EXPECT_TRUE(assets::map::key_flag(keys, "two"));
    EXPECT_FALSE(assets::map::key_flag(keys, "missing"));

    // The KV3 object wins over the blob.
    auto element = obj({{"keyValues3Data", obj({{"values", obj({{"ClassName", text("info_target")}})}})},
                        {"m_keyValuesData", blob(cs2_files::KeyValuesWriter().text("classname", "other").build())}});
    // Both sources name a class, so the value shows which one was used. The key was written as
    // "ClassName" and is found in lower case here as well.
    EXPECT_EQ(assets::map::decode_key_values(element).at("classname").as_text(), "info_target");

    // A missing value or a list that is too short reads as zeros, while a component that is not
    // finite gives no value at all. A caller can therefore tell an absent vector from a broken
    // one.
    EXPECT_EQ(assets::map::value_vec3_or_zero(nullptr), (Vec3{0, 0, 0}));
    auto short_list = arr({num(1), num(2)});
    EXPECT_EQ(assets::map::value_vec3_or_zero(&short_list), (Vec3{0, 0, 0}));
    auto infinite = text("1 inf 2");
    EXPECT_FALSE(assets::map::value_vec3_or_zero(&infinite));
}

// Compares by component, because the rotations go through sines and cosines and do not come out
// exact. The default tolerance suits values written with four decimals.
void expect_near(const Vec3& a, const Vec3& b, float tolerance = 1e-4f)
{
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(a[i], b[i], tolerance) << "component " << i;
}

TEST(KeyValues, EntityTransformTurnsAxes)
{
    // The arguments are origin, angles and scale. The first three elements of the matrix are where
    // the X axis ends up: a yaw of 90 turns it onto Y.
    auto m = assets::map::entity_transform({0, 0, 0}, {0, 90, 0}, {1, 1, 1});
    expect_near({m[0], m[1], m[2]}, {0, 1, 0});
    m = assets::map::entity_transform({5, 6, 7}, {90, 0, 0}, {2, 1, 1});
    // A pitch of 90 turns the X axis straight down, and the X scale of 2 doubles its length.
    // Elements 12 to 14 hold the origin, which neither the turn nor the scale changes.
    expect_near({m[0], m[1], m[2]}, {0, 0, -2});
    expect_near({m[12], m[13], m[14]}, {5, 6, 7});
}

// Wraps the values in the two objects where the KV3 form of an entity keeps them. Entities in the
// binary form are written out in the tests with `m_keyValuesData` instead.
Value kv3_entity(std::initializer_list<std::pair<const char*, Value>> values)
{
    return obj({{"keyValues3Data", obj({{"values", obj(values)}})}});
}

// The smallest lump the walk can read: its entities and the paths of its child lumps. Children are
// plain values, so a test can also put something there that is no path.
Value lump(std::initializer_list<Value> entities, std::initializer_list<Value> children = {})
{
    return obj({{"m_entityKeyValues", arr(entities)}, {"m_childLumps", arr(children)}});
}

// Gathers the output arguments of `read_entity_lump`. The walk appends to the lists, so child
// lumps add to the same object as their parent.
struct LumpRead {
    std::vector<assets::map::DrawItem> items;
    assets::map::SunLight sun;
    assets::map::MapEnvironment environment;
    std::vector<assets::map::InteractiveEntity> interactive;
};

LumpRead read(LooseFiles& files, const std::string& name)
{
    LumpRead out;
    // The final 0 is the depth of this lump, from which the limit on nested children is counted.
    auto result = assets::map::read_entity_lump(files.files, name, out.items, out.sun, out.environment, out.interactive, 0);
    // `EXPECT_TRUE` and not `ASSERT_TRUE`, since a fatal assertion cannot be used in a function
    // that returns a value. The error text is evaluated only on failure.
    EXPECT_TRUE(result) << result.error().to_string();
    return out;
}

TEST(EntityLump, DrawItemsAndInteractiveEntities)
{
    LooseFiles files;
    files.add_data(
        "maps/t/entities/default_ents.vents",
        lump({kv3_entity({{"classname", text("prop_static")}, {"model", text("Models/Crate.vmdl")}, {"rendercolor", text("255 128")}}),
              kv3_entity({{"classname", text("trigger_multiple")}, {"model", text("models/t.vmdl")}}),
              kv3_entity({{"classname", text("prop_static")}, {"model", text("models/a.vmdl")}, {"rendermode", real(10.7)}}),
              kv3_entity({{"classname", text("Prop_Dynamic")}, {"targetname", text("[PR#]Window_2")}, {"model", text("models/w.vmdl")},
                          {"origin", text("1 2 3")}, {"skin", text("Dirty")}}),
              kv3_entity({{"classname", text("prop_dynamic")}, {"health", num(0)}, {"targetname", text("vent_01")}}),
              kv3_entity({{"classname", text("prop_dynamic")}, {"model", text("models/props/vent_breakable.vmdl")}}),
              kv3_entity({{"classname", text("prop_dynamic")}, {"model", text("models/props/vent.vmdl")}}),
              kv3_entity({{"classname", text("func_breakable")}}),
              kv3_entity({{"classname", text("Light_Environment")}, {"model", text("models/sun.vmdl")}}),
              obj({{"m_keyValuesData", blob(cs2_files::KeyValuesWriter()
                                                .text("classname", "prop_static")
                                                .text("model", "models/blob.vmdl")
                                                .colour("rendercolor", {255, 0, 51, 255})
                                                .build())}})}));
    auto out = read(files, "maps/t/entities/default_ents.vents");
    // Ten entities give six items. The trigger has a model but is not drawn, the render mode 10.7
    // counts as 10 and hides its prop, and two entities have no model.
    ASSERT_EQ(out.items.size(), 6u);
    EXPECT_EQ(out.items[0].model, "models/crate.vmdl");
    // "255 128" has too few components for a tint, so the item stays white and does not take a
    // partial colour.
    EXPECT_EQ(out.items[0].tint, (assets::map::Vec4{1, 1, 1, 1}));
    EXPECT_FALSE(out.items[0].lightmapped);
    EXPECT_EQ(out.items[1].model, "models/w.vmdl");
    // Model paths are put in lower case, but a skin name keeps its capitals.
    EXPECT_EQ(out.items[1].skin, "Dirty");
    EXPECT_EQ(out.items[4].model, "models/sun.vmdl"); // class dispatch is exact
    // The blob's colour bytes are divided by 255, so 51 becomes 0.2.
    EXPECT_EQ(out.items[5].tint, (assets::map::Vec4{1, 0, 0.2f, 1}));
    // "Light_Environment" with capitals is not taken for the sun, and its model is drawn like that
    // of any other entity.
    EXPECT_FALSE(out.sun.present);

    // Three entities qualify: the prop named Window_2, the one whose model is vent_breakable, and
    // func_breakable by its class. The plain vent model and the prop vent_01 with health 0 do not.
    ASSERT_EQ(out.interactive.size(), 3u);
    EXPECT_EQ(out.interactive[0].classname, "prop_dynamic");
    EXPECT_EQ(out.interactive[0].targetname, "Window_2");
    EXPECT_FALSE(out.interactive[0].by_class);
    EXPECT_EQ(out.interactive[0].origin, (Vec3{1, 2, 3}));
    // An index into the draw items and not into the lump: the entity is the fourth one, but two
    // before it gave no item.
    EXPECT_EQ(out.interactive[0].draw_item, 1u);
    EXPECT_EQ(out.interactive[1].draw_item, 2u); // the vent_breakable model
    EXPECT_TRUE(out.interactive[2].by_class);
    // An interactive entity without a model is still listed, and the empty optional says that
    // nothing is drawn for it.
    EXPECT_FALSE(out.interactive[2].draw_item);
}

TEST(EntityLump, ChildrenDepthAndErrors)
{
    LooseFiles files;
    // A chain of ten levels: level k holds one entity with model "models/k.vmdl".
    for (int k = 0; k < 10; ++k) {
        // The level number goes into the model path, so the items show which lumps were read and
        // in what order.
        auto entity = kv3_entity({{"classname", text("prop_static")}, {"model", text("models/" + std::to_string(k) + ".vmdl")}});
        files.add_data("maps/c/l" + std::to_string(k) + ".vents",
                       k < 9 ? lump({entity}, {text("maps/c/l" + std::to_string(k + 1) + ".vents"), num(5)}) : lump({entity}));
    }
    auto out = read(files, "maps/c/l0.vents");
    // Levels 0 to 8 are read and level 9 is left out without an error. The number 5 in each child
    // list is no path and is passed over.
    ASSERT_EQ(out.items.size(), 9u);
    EXPECT_EQ(out.items.back().model, "models/8.vmdl");

    // Missing lumps are no error; a damaged child ends the walk with its error and keeps what came before.
    files.add("maps/c/bad.vents", Bytes(5, 0));
    // The order of the children matters: the missing lump is passed over, the damaged one stops
    // the walk, and l9, which is valid, would add a second item if the walk went on.
    files.add_data("maps/c/parent.vents",
                   lump({kv3_entity({{"classname", text("prop_static")}, {"model", text("models/p.vmdl")}})},
                        {text("maps/c/missing.vents"), text("maps/c/bad.vents"), text("maps/c/l9.vents")}));
    // Calls the function directly, because `read` expects success and would hide the items
    // gathered before the error.
    LumpRead partial;
    auto result = assets::map::read_entity_lump(files.files, "maps/c/parent.vents", partial.items, partial.sun,
                                                partial.environment, partial.interactive, 0);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().to_string(), "parsing maps/c/bad.vents: resource too short");
    EXPECT_EQ(partial.items.size(), 1u);
    // A missing lump is no error at the root either, so a map without this file simply has no
    // entities.
    EXPECT_TRUE(assets::map::read_entity_lump(files.files, "maps/c/none.vents", partial.items, partial.sun,
                                              partial.environment, partial.interactive, 0));
}

TEST(EntityLump, WorkshopEntitiesWithConnections)
{
    // The first entity has one full connection and one that is just a number. The second entity is
    // an empty object. Both check what is filled in when members are missing.
    auto data = lump({obj({{"keyValues3Data", obj({{"values", obj({{"classname", text("Logic_Relay")}, {"targetname", text("Go")},
                                                                    {"origin", arr({num(1), num(2), num(3)})}})}})},
                           {"m_connections", arr({obj({{"m_outputName", text("OnTrigger")}, {"m_targetName", text("door")},
                                                       {"m_inputName", text("Open")}, {"m_overrideParam", text("(null)")},
                                                       {"m_flDelay", real(-1)}, {"m_nTimesToFire", num(1ll << 40)}}),
                                                  num(3)})}}),
                      obj({})});
    auto entities = assets::map::read_entities(data);
    // The empty object still counts as an entity, so the list matches the lump entry by entry.
    ASSERT_EQ(entities.size(), 2u);
    // The class name is put in lower case, while the target name keeps its spelling.
    EXPECT_EQ(entities[0].classname, "logic_relay");
    EXPECT_EQ(entities[0].targetname, "Go");
    EXPECT_EQ(entities[0].origin, (Vec3{1, 2, 3}));
    EXPECT_EQ(entities[0].angles, (Vec3{0, 0, 0}));
    // The number 3 is no connection object, yet it yields a connection with empty fields and is
    // not dropped.
    ASSERT_EQ(entities[0].connections.size(), 2u);
    EXPECT_EQ(entities[0].connections[0].output, "OnTrigger");
    // The text "(null)" stands for no parameter and becomes an empty string. A negative delay is
    // raised to 0.
    EXPECT_EQ(entities[0].connections[0].override_param, "");
    EXPECT_EQ(entities[0].connections[0].delay, 0);
    // The count given is 2 to the power 40, too large for 32 bits. It becomes -1 and is not cut
    // down to its low bits, which would be 0.
    EXPECT_EQ(entities[0].connections[0].times_to_fire, -1);
    EXPECT_EQ(entities[0].connections[1].input, "");
    EXPECT_EQ(entities[1].classname, "");
    // A missing target name stays an empty optional, unlike a missing class name, which becomes an
    // empty string.
    EXPECT_FALSE(entities[1].targetname);

    // One file name ends with the other, so each search must find its own texture. A name that is
    // not in the list gives no value.
    std::vector<std::string> paths{"maps/a/irradiance.vtex", "maps/a/directional_irradiance.vtex"};
    EXPECT_EQ(assets::map::find_texture_path(paths, "directional_irradiance"), paths[1]);
    EXPECT_EQ(assets::map::find_texture_path(paths, "irradiance"), paths[0]);
    EXPECT_FALSE(assets::map::find_texture_path(paths, "direct_light_shadows"));
}

// Builds a map with one lump and reads it at once. The files live no longer than this call, which
// is fine because the result is returned by value.
LumpRead environment_of(std::initializer_list<Value> entities)
{
    LooseFiles files;
    files.add_data("maps/e/l.vents", lump(entities));
    return read(files, "maps/e/l.vents");
}

TEST(Environment, SunAndLights)
{
    auto out = environment_of({kv3_entity({{"classname", text("light_environment")}, {"angles", text("45 90 0")}})});
    ASSERT_TRUE(out.sun.present);
    // The direction points towards the sun, against the way the light travels. A pitch of 45 and a
    // yaw of 90 face (0, 0.707, -0.707), and the result is the opposite. Without angles the facing
    // is (1, 0, 0), so the next sun gives (-1, 0, 0).
    expect_near(out.sun.direction, {0, -0.7071f, 0.7071f});
    // The colour a sun gets when the entity has no `color` key.
    expect_near(out.sun.color, {1.0f, 0.89f, 0.75f});
    out = environment_of({obj({}), kv3_entity({{"classname", text("light_environment")}, {"color", text("255 128")}})});
    expect_near(out.sun.direction, {-1, 0, 0});
    // A light fills the missing third component with full strength, so "255 128" becomes 1, 128 /
    // 255 = 0.502 and 1. A model's tint with the same text falls back to white as a whole.
    expect_near(out.sun.color, {1.0f, 0.502f, 1.0f}, 1e-3f);
    ASSERT_TRUE(out.environment.environment_light);
    // Without their keys, direct light is 0 and the baked shadow index is -1, which means that
    // there is none.
    EXPECT_EQ(out.environment.environment_light->direct_light, 0);
    EXPECT_EQ(out.environment.environment_light->baked_shadow_index, -1);
    EXPECT_TRUE(out.items.empty());

    out = environment_of({
        kv3_entity({{"classname", text("light_omni2")}, {"directlight", num(1)}}),
        kv3_entity({{"classname", text("light_omni2")}, {"directlight", num(1)}, {"bakedshadowindex", num(5)}}),
        kv3_entity({{"classname", text("light_rect")}, {"enabled", text("0")}, {"brightness", num(2)}, {"brightnessscale", real(0.5)},
                    {"size_params", text("64 32")}, {"colormode", num(1)}, {"colortemperature", num(1000)}}),
        kv3_entity({{"classname", text("light_barn")}, {"enabled", Value(false)}}),
        kv3_entity({{"classname", text("light_barn")}, {"brightness", num(-1)}, {"color", text("255 0 0")}, {"origin", text("1 2 3")}}),
    });
    // Five lights go in and three come out. The first omni light, with direct light 1 but no baked
    // shadow index, is dropped, and so is the barn light whose `enabled` is a false boolean. The
    // text "0" in `enabled` does not switch the rect light off.
    ASSERT_EQ(out.environment.lights.size(), 3u);
    EXPECT_FALSE(out.environment.lights[0].baked_shadow);
    EXPECT_EQ(out.environment.lights[0].baked_shadow_index, 5);
    const auto& rect = out.environment.lights[1];
    EXPECT_EQ(rect.kind, assets::map::LightKind::Rect);
    // Brightness is an exponent of two, multiplied by the scale: 2 to the power 2 is 4, times 0.5
    // gives 2. The barn light below has brightness -1 and no scale, hence 0.5.
    EXPECT_FLOAT_EQ(rect.intensity, 2);
    // The third size component is missing from the text and is filled with 1.
    EXPECT_EQ(rect.size, (Vec3{64, 32, 1}));
    // With colour mode 1 the colour comes from the temperature, so this is the same value that
    // `temperature_colour(1000)` gives below.
    expect_near(rect.color, {1, 0.266f, 0}, 2e-3f);
    EXPECT_FLOAT_EQ(out.environment.lights[2].intensity, 0.5f);
    EXPECT_EQ(out.environment.lights[2].color, (Vec3{1, 0, 0}));
    EXPECT_EQ(out.environment.lights[2].position, (Vec3{1, 2, 3}));
    // Without angles a light faces along X with Z up.
    expect_near(out.environment.lights[2].forward, {1, 0, 0});
    expect_near(out.environment.lights[2].up, {0, 0, 1});
}

TEST(Environment, SunAndModelsFromHashedKeyValues)
{
    using W = cs2_files::KeyValuesWriter;
    // The same angles as in the KV3 test above, so both encodings must lead to the same sun
    // direction.
    Bytes sun = W()
                    .hashed_text("classname", "light_environment")
                    .hashed_text("angles", "45.000000 90.000000 0.000000")
                    .hashed("spawnflags", W::HashedU32, le_bytes(std::uint32_t{0}))
                    .build();
    Bytes prop = W()
                     .hashed_text("classname", "prop_static")
                     .hashed("hammeruniqueid", W::HashedI64, le_bytes(std::int64_t{7}))
                     .hashed_text("model", "Models/Crate.vmdl")
                     .hashed("rendercolor", W::HashedColour, {255, 0, 51, 255})
                     .hashed_text("origin", "-100.000000 0.000000 16.000000")
                     .build();
    // Two separate blobs in one lump: each entity is decoded on its own and goes to the sun or to
    // the draw items by its class.
    auto out = environment_of({obj({{"m_keyValuesData", blob(sun)}}), obj({{"m_keyValuesData", blob(prop)}})});
    ASSERT_TRUE(out.sun.present);
    expect_near(out.sun.direction, {0, -0.7071f, 0.7071f});
    ASSERT_EQ(out.items.size(), 1u);
    EXPECT_EQ(out.items[0].model, "models/crate.vmdl");
    EXPECT_EQ(out.items[0].tint, (assets::map::Vec4{1, 0, 0.2f, 1}));
    // Elements 12 and 14 of the transform are X and Z of the origin, read from text with six
    // decimals.
    EXPECT_EQ(out.items[0].transform[12], -100);
    EXPECT_EQ(out.items[0].transform[14], 16);
}

TEST(Environment, TemperatureColours)
{
    // At 6600 all three channels are full. Lower temperatures lose blue and green, higher ones
    // lose red first.
    expect_near(assets::map::temperature_colour(6600), {1, 1, 1});
    expect_near(assets::map::temperature_colour(1000), {1, 0.266f, 0}, 2e-3f);
    // Temperatures below 1000 are raised to 1000, so 500 gives the same colour.
    expect_near(assets::map::temperature_colour(500), assets::map::temperature_colour(1000));
    expect_near(assets::map::temperature_colour(40000), {0.595f, 0.728f, 1}, 2e-3f);
}

TEST(Environment, SkyFogAndPostProcessing)
{
    // Several classes appear twice, to show which entity counts: one sky has no material path, one
    // cubemap fog is disabled, and there are two skybox references and two post-processing
    // volumes.
    auto out = environment_of({
        kv3_entity({{"classname", text("sky_camera")}, {"scale", num(0)}, {"origin", text("1 2 3")}}),
        kv3_entity({{"classname", text("env_sky")}, {"skyname", text("Materials/Skybox/Sky_Day.VMAT")}, {"angles", text("0 30 0")},
                    {"tint_color", text("255 0 255")}}),
        kv3_entity({{"classname", text("env_sky")}, {"skyname", text("sky_day")}, {"model", text("models/sky.vmdl")}}),
        kv3_entity({{"classname", text("skybox_reference")}, {"targetmapname", text("maps/de_test_skybox.vmap")}}),
        kv3_entity({{"classname", text("skybox_reference")}, {"targetmapname", text("maps/de_test_3d.vmap")}}),
        kv3_entity({{"classname", text("env_gradient_fog")}, {"fogstrength", real(0.5)}, {"fogmaxopacity", real(0.8)}, {"heightfog", Value(true)}}),
        kv3_entity({{"classname", text("env_cubemap_fog")}, {"startdisabled", num(1)}, {"model", text("models/fog.vmdl")}}),
        kv3_entity({{"classname", text("env_cubemap_fog")}, {"cubemapfogenddistance", num(500)}}),
        kv3_entity({{"classname", text("post_processing_volume")}, {"postprocessing", text("PP/First.vpost")}}),
        kv3_entity({{"classname", text("post_processing_volume")}, {"postprocessing", text("pp/second.vpost")}}),
    });
    ASSERT_TRUE(out.environment.sky_camera);
    // A scale of 0 is no usable value and is replaced by 16, while the origin is taken as it
    // stands.
    EXPECT_EQ(out.environment.sky_camera->scale, 16);
    EXPECT_EQ(out.environment.sky_camera->origin, (Vec3{1, 2, 3}));
    ASSERT_TRUE(out.environment.sky);
    // The first sky is used, its path in lower case. The second one's "sky_day" is no material
    // path, so it does not replace it.
    EXPECT_EQ(out.environment.sky->material, "materials/skybox/sky_day.vmat");
    EXPECT_EQ(out.environment.sky->yaw, 30);
    EXPECT_EQ(out.environment.sky->tint, (Vec3{1, 0, 1}));
    ASSERT_TRUE(out.environment.skybox);
    // The map name is the target path without its folder and extension. The second reference does
    // not replace the first.
    EXPECT_EQ(out.environment.skybox->map, "de_test_skybox");
    ASSERT_TRUE(out.environment.gradient_fog);
    // Strength and maximum opacity are multiplied: 0.5 times 0.8 is 0.4. The fog colour checked
    // next is the default, as the entity gives none.
    EXPECT_FLOAT_EQ(out.environment.gradient_fog->max_opacity, 0.4f);
    EXPECT_EQ(out.environment.gradient_fog->color, (Vec3{0.6f, 0.7f, 0.8f}));
    ASSERT_TRUE(out.environment.gradient_fog->height);
    // Height fog exists because its flag is set, and its end is 1 when the entity does not give
    // one.
    EXPECT_EQ(out.environment.gradient_fog->height->end, 1);
    ASSERT_TRUE(out.environment.cubemap_fog);
    // The value comes from the second fog entity, since the first one starts disabled. Its colour
    // stays empty and is not filled with a default.
    EXPECT_EQ(out.environment.cubemap_fog->end, 500);
    EXPECT_FALSE(out.environment.cubemap_fog->color);
    ASSERT_TRUE(out.environment.post_processing);
    // When no volume is marked as master, the first one stays.
    EXPECT_EQ(out.environment.post_processing->resource, "pp/first.vpost");
    // An entity that is turned down as sky or fog is still drawn if it has a model.
    ASSERT_EQ(out.items.size(), 2u); // the sky without a material and the disabled fog
    EXPECT_EQ(out.items[0].model, "models/sky.vmdl");

    out = environment_of({
        kv3_entity({{"classname", text("post_processing_volume")}, {"postprocessing", text("pp/a.vpost")}}),
        kv3_entity({{"classname", text("post_processing_volume")}, {"postprocessing", text("pp/b.vpost")}, {"master", text("1")},
                    {"minexposure", num(1)}, {"enableexposure", Value(true)}}),
    });
    // A volume marked as master takes over from one that came earlier, and its exposure settings
    // come with it.
    EXPECT_EQ(out.environment.post_processing->resource, "pp/b.vpost");
    EXPECT_EQ(out.environment.post_processing->min_exposure, 1);
    EXPECT_TRUE(out.environment.post_processing->enable_exposure);
}

} // namespace
