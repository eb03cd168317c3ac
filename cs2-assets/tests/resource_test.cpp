// Compiled resources: hand-written headers and block tables, and resources from the writer.
#include "cs2-assets/resource/resource.h"

#include "cs2-assets/game_files.h"
#include "cs2-assets/tests/kv3_same.h"
#include "test-support/weighing.h"

#include "tools/cs2_files/kv3_writer.h"
#include "tools/cs2_files/resource_writer.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace {

using cs2_files::Bytes;

// A header (version 12, table right after it) with `count` blocks, then the raw table bytes.
Bytes resource_bytes(std::uint16_t header_version, std::uint32_t table_offset, std::uint32_t count, const Bytes& table)
{
    Bytes out;
    cs2_files::put_u32(out, 0);
    cs2_files::put_u16(out, header_version);
    cs2_files::put_u16(out, 7);
    cs2_files::put_u32(out, table_offset);
    cs2_files::put_u32(out, count);
    cs2_files::put_bytes(out, table);
    return out;
}

Bytes entry(const char* tag, std::uint32_t offset, std::uint32_t size)
{
    Bytes out;
    cs2_files::put_text(out, tag);
    cs2_files::put_u32(out, offset);
    cs2_files::put_u32(out, size);
    return out;
}

TEST(Resource, RefusesDamagedContainers)
{
    struct Case {
        const char* name;
        Bytes bytes;
        std::string error;
    };
    Bytes cut_after_tag = resource_bytes(12, 8, 1, {});
    cs2_files::put_text(cut_after_tag, "DATA");
    // The block starts right after its size field (offset 8 from the offset field) and is one byte too long.
    Bytes one_over = resource_bytes(12, 8, 1, entry("DATA", 8, 5));
    one_over.insert(one_over.end(), 4, 0);
    Bytes bad_tag = resource_bytes(12, 8, 1, entry("\xff\xfe\xfd\xfc", 8, 100));
    const Case cases[] = {
        {"FifteenBytes", Bytes(15, 0), "resource too short"},
        {"HeaderVersion11", resource_bytes(11, 8, 0, {}), "not a compiled resource (header version 11)"},
        {"TablePastEnd", resource_bytes(12, 1000, 1, {}), "block table"},
        {"EntryCutAfterTag", cut_after_tag, "resource header"},
        {"BlockOneByteOver", one_over, "block DATA outside the resource"},
        {"TagNotText", bad_tag, "block ? outside the resource"},
        // A table is made whole before its blocks are read: a long one is refused by its count.
        {"TableOfTooManyBlocks", resource_bytes(12, 8, assets::resource::max_blocks + 1, {}),
         "the resource lists 65537 blocks, more than 65536"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto resource = assets::resource::parse_resource(c.bytes);
        ASSERT_FALSE(resource);
        EXPECT_EQ(resource.error().to_string(), c.error);
    }
}

TEST(Resource, HandWrittenTables)
{
    auto empty = assets::resource::parse_resource(resource_bytes(12, 8, 0, {}));
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->blocks.empty());
    EXPECT_EQ(empty->resource_version, 7);
    EXPECT_EQ(assets::resource::read_kv3_block(*empty, "DATA").error().to_string(), "no DATA block");

    // Two overlapping blocks, the second ending exactly at the end of the file.
    Bytes bytes = resource_bytes(12, 8, 2, entry("DATA", 20, 4));
    cs2_files::put_bytes(bytes, entry("DATA", 8, 8));
    bytes.insert(bytes.end(), {1, 2, 3, 4, 5, 6, 7, 8});
    auto resource = assets::resource::parse_resource(bytes);
    ASSERT_TRUE(resource) << resource.error().to_string();
    ASSERT_EQ(resource->blocks.size(), 2u);
    EXPECT_EQ(resource->blocks[0].begin, 40u);
    EXPECT_EQ(resource->blocks[1].begin, 40u);
    EXPECT_EQ(resource->blocks[1].size, 8u);
}

TEST(Resource, Kv3BlocksByTagAndIndex)
{
    using namespace assets::kv3;
    Value first(Object{{make_text("which"), Value(std::int64_t(1))}});
    Value second(Object{{make_text("which"), Value(std::int64_t(2))}});
    cs2_files::Kv3Options options;
    Bytes bytes = cs2_files::build_resource({{"DATA", cs2_files::encode_kv3(first, options)},
                                             {"DATA", cs2_files::encode_kv3(second, options)},
                                             {"CTRL", Bytes{'b', 'a', 'd', '!'}}},
                                            3);
    auto resource = assets::resource::parse_resource(bytes);
    ASSERT_TRUE(resource);
    EXPECT_TRUE(kv3_test::same_value(*assets::resource::read_kv3_block(*resource, "DATA"), first));
    EXPECT_TRUE(kv3_test::same_value(*assets::resource::read_kv3_block_at(*resource, 1), second));
    for (const char* tag : {"DAT", "DATAS"})
        EXPECT_EQ(assets::resource::read_kv3_block(*resource, tag).error().to_string(), std::string("no ") + tag + " block");
    EXPECT_EQ(assets::resource::read_kv3_block(*resource, "CTRL").error().to_string(),
              "CTRL block: not a KV3 block (magic 0x21646162)");
    EXPECT_EQ(assets::resource::read_kv3_block_at(*resource, 2).error().to_string(),
              "block 2 (CTRL): not a KV3 block (magic 0x21646162)");
    EXPECT_EQ(assets::resource::read_kv3_block_at(*resource, 3).error().to_string(), "block index out of range");
}

// A game file of the largest size a loose file may have, whose one block stands for as many values as the KV3
// reader's own room holds: the read gives the values only what the resource's ceiling leaves after the file's copy
// and the block decoded, never more than that room, so the file with its values stays under 1 GiB (it took 1.33 GB
// when the values had their whole room whatever the file beside them); values within it are read whole, one more
// is refused.
TEST(Resource, OneReadStaysUnderItsCeilingWithTheLargestFile)
{
    WEIGHS_MEMORY();
    constexpr std::uint32_t value_size = 32;
    struct Case {
        const char* name;
        std::uint32_t values;
        bool read;
    };
    const Case cases[] = {
        {"ValuesWithinWhatIsLeft", static_cast<std::uint32_t>(assets::kv3::max_value_bytes / value_size - 1'000'000),
         true},
        {"ValuesPastWhatIsLeft", static_cast<std::uint32_t>(assets::kv3::max_value_bytes / value_size + 1), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test_support::HeapTaken heap;
        {
            Bytes bytes = cs2_files::build_resource({{"DATA", cs2_files::true_array_block(c.values)}});
            bytes.resize(assets::max_game_file_bytes);
            auto resource = assets::resource::parse_resource(std::move(bytes));
            ASSERT_TRUE(resource) << resource.error().to_string();
            const std::uint64_t room = assets::resource::value_room(*resource, resource->blocks[0]);
            auto value = assets::resource::read_kv3_block(*resource, "DATA");
            if (c.read) {
                ASSERT_TRUE(value) << value.error().to_string();
                EXPECT_EQ(value->as_list().size(), c.values);
            } else {
                EXPECT_LE(room, assets::kv3::max_value_bytes);
                EXPECT_FALSE(value);
                if (!value) {
                    EXPECT_EQ(value.error().to_string(),
                              fmt::format("DATA block: KV3 values take more than {} bytes in memory", room));
                }
            }
        }
        EXPECT_LT(heap.bytes(), assets::resource::read_heap_ceiling) << "bytes of heap at the peak";
    }
}

} // namespace
