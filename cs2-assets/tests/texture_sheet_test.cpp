// The sheet of a texture's DATA block: sequences of frame rectangles, with the counts capped and every field the
// sheet points to checked against the block.
#include "cs2-assets/texture/sheet.h"

#include "tools/cs2_files/bytes.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using assets::SheetRect;
using cs2_files::Bytes;

// A frame without a rectangle is a frame with no images.
using Frame = std::optional<SheetRect>;

// Writes over four bytes already in place, lowest byte first. Offsets need this because a field
// comes before the data it points to; at() throws if the field is not there yet.
void set_u32(Bytes& bytes, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes.at(at + i) = std::uint8_t(value >> (8 * i));
}

// What data_block writes. The declared counts are separate from the real sequences and frames, so
// a block can claim more than it holds.
struct SheetLayout {
    std::vector<std::vector<Frame>> sequences;
    std::uint32_t declared_sequences = 0;        // 0: as many as given
    std::optional<std::uint32_t> declared_frames; // the first sequence's frame count, when not its own
    std::uint32_t entries_before = 0;             // extra-data entries of another type ahead of the sheet's
    bool sheet_entry = true;
};

// The DATA block: the texture header, the extra-data table, the sheet, its sequences, their frames and images.
Bytes data_block(const SheetLayout& layout)
{
    // Zeros in place of the texture header. The table's offset field follows at 32 and its entry
    // count at 36.
    Bytes out(32, 0);
    const std::uint32_t entries = layout.entries_before + (layout.sheet_entry ? 1 : 0);
    cs2_files::put_u32(out, 8); // the table starts 8 bytes after this field, at 40
    cs2_files::put_u32(out, entries);
    // Each table entry takes 12 bytes, its type first, so the sheet's entry starts at 40 + 12 *
    // entries_before.
    for (std::uint32_t i = 0; i < layout.entries_before; ++i) {
        cs2_files::put_u32(out, 1);
        cs2_files::put_u32(out, 0);
        cs2_files::put_u32(out, 0);
    }
    if (!layout.sheet_entry)
        return out;
    // Offsets count from their own field, so the field's position is kept until the sheet's place
    // is known. With no entries before, the field is at 44 and the sheet at 52, which stores 8.
    const std::size_t data_field = out.size() + 4;
    cs2_files::put_u32(out, 2);
    cs2_files::put_u32(out, 0); // patched below
    cs2_files::put_u32(out, 0);

    const std::size_t sheet = out.size();
    set_u32(out, data_field, std::uint32_t(sheet - data_field));
    cs2_files::put_u32(out, 0);
    cs2_files::put_u32(out, layout.declared_sequences ? layout.declared_sequences
                                                      : std::uint32_t(layout.sequences.size()));
    const std::size_t sequences = out.size();
    // All the 32-byte sequence records are laid down before any frame, so they stay next to each
    // other while frames and images are appended behind them.
    out.resize(out.size() + 32 * layout.sequences.size(), 0);
    for (std::size_t s = 0; s < layout.sequences.size(); ++s) {
        const auto& frames = layout.sequences[s];
        const std::size_t sequence = sequences + 32 * s;
        const std::size_t first_frame = out.size();
        // With a single sequence the record is at 60, this field at 68 and the frames at 92, so 24
        // is stored.
        set_u32(out, sequence + 8, std::uint32_t(first_frame - (sequence + 8)));
        set_u32(out, sequence + 12,
                s == 0 && layout.declared_frames ? *layout.declared_frames : std::uint32_t(frames.size()));
        // The same order again: a sequence's 12-byte frames stay together and their images follow.
        out.resize(out.size() + 12 * frames.size(), 0);
        for (std::size_t f = 0; f < frames.size(); ++f) {
            const std::size_t frame = first_frame + 12 * f;
            // Written for a frame without an image too; its count of 0 is what tells the reader
            // there is nothing there.
            set_u32(out, frame + 4, std::uint32_t(out.size() - (frame + 4)));
            set_u32(out, frame + 8, frames[f] ? 1 : 0);
            if (!frames[f])
                continue;
            // An image is one zero word and the four floats of its rectangle, 20 bytes.
            cs2_files::put_u32(out, 0);
            for (float v : *frames[f])
                cs2_files::put_raw(out, v);
        }
    }
    return out;
}

// A resource of some leading bytes and the DATA block.
assets::resource::Resource texture(const Bytes& data, const char* tag = "DATA")
{
    // The 16 leading bytes make positions in the block differ from positions in the resource, so a
    // reader that mixed up the two would miss the sheet.
    assets::resource::Resource resource;
    resource.bytes.assign(16, 0xee);
    resource.bytes.insert(resource.bytes.end(), data.begin(), data.end());
    assets::resource::Block block{16, data.size(), {}};
    // Copies exactly four characters, so a tag must have at least that many.
    std::copy_n(tag, 4, block.tag.begin());
    resource.blocks.push_back({0, 16, {'R', 'E', 'D', 'I'}});
    resource.blocks.push_back(block);
    return resource;
}

// Quarters are exact in a float for the small whole numbers used here, so rectangles can be
// compared for equality.
SheetRect rect(float n)
{
    return {n, n + 0.25f, n + 0.5f, n + 0.75f};
}

TEST(TextureSheet, ReadsTheSequencesOfTheFirstSheetEntry)
{
    SheetLayout layout;
    layout.entries_before = 2;
    layout.sequences = {{rect(0), std::nullopt, rect(1)}, {}, {rect(2)}};
    auto sheet = assets::read_texture_sheet(texture(data_block(layout)));
    ASSERT_TRUE(sheet) << sheet.error();
    // The frame without an image adds nothing, and a sequence without frames stays in its place.
    EXPECT_EQ(*sheet, (assets::TextureSheet{{rect(0), rect(1)}, {}, {rect(2)}}));
}

TEST(TextureSheet, ATextureWithoutASheetHasNoSequences)
{
    // Both a table with no entries and one with only entries of another type give an empty sheet,
    // not an error.
    SheetLayout none;
    none.sheet_entry = false;
    SheetLayout other_only = none;
    other_only.entries_before = 3;
    for (const auto& layout : {none, other_only}) {
        auto sheet = assets::read_texture_sheet(texture(data_block(layout)));
        ASSERT_TRUE(sheet) << sheet.error();
        EXPECT_TRUE(sheet->empty());
    }
}

TEST(TextureSheet, CapsTheSequencesAndTheFramesItTakes)
{
    SheetLayout layout;
    layout.declared_sequences = 100;
    layout.sequences.assign(100, {rect(3)});
    // The frames of sequence 1 lie behind all 1000 frames and images of this one. Leaving out the
    // frames past 512 must not disturb the later sequences, which are found by their own offsets.
    layout.sequences[0].assign(1000, rect(4));
    auto sheet = assets::read_texture_sheet(texture(data_block(layout)));
    ASSERT_TRUE(sheet) << sheet.error();
    ASSERT_EQ(sheet->size(), 64u);
    EXPECT_EQ(sheet->front().size(), 512u);
    EXPECT_EQ(sheet->back(), std::vector<SheetRect>{rect(3)});
}

TEST(TextureSheet, RefusesWhatLiesOutsideItsBlock)
{
    struct Case {
        const char* name;
        assets::resource::Resource resource;
        const char* error;
    };
    SheetLayout one;
    one.sequences = {{rect(5), rect(6)}};
    // 156 bytes: one sequence record at 60, two frames at 92 and two images at 116.
    const Bytes whole = data_block(one);

    SheetLayout too_many_frames = one;
    // 400 frames and 50 sequences are below the caps of 512 and 64, so it is the block's end that
    // refuses them, not the cap.
    too_many_frames.declared_frames = 400;
    SheetLayout too_many_sequences = one;
    too_many_sequences.declared_sequences = 50;
    Bytes frames_far = whole;
    set_u32(frames_far, 60 + 8, 0x7fffffff); // the first sequence's frames offset
    Bytes entries_far = whole;
    // Added to the field's position 32 in 32 bits, this would wrap to 16, inside the header; the
    // sum has to be made wider to be seen as past the block.
    set_u32(entries_far, 32, 0xfffffff0);
    // The last float starts at 152 and the block now ends at 154.
    Bytes cut_rect(whole.begin(), whole.end() - 2);
    auto outside = texture(whole);
    // The block now claims one byte more than the resource has, while the sheet inside it is still
    // whole.
    outside.blocks[1].size += 1;

    // The 39 bytes of ShortBlock end one byte before the table's entry count does.
    const Case cases[] = {
        {"NoDataBlock", texture(whole, "RERL"), "texture without DATA"},
        {"BlockOutsideTheBytes", outside, "texture DATA block outside the resource"},
        {"ShortBlock", texture(Bytes(39, 0)), "sheet past its block"},
        {"FramesOffsetPastTheBlock", texture(frames_far), "sheet past its block"},
        {"EntriesPastTheBlock", texture(entries_far), "sheet past its block"},
        {"RectangleCut", texture(cut_rect), "sheet past its block"},
        {"MoreSequencesThanTheBlockHolds", texture(data_block(too_many_sequences)), "sheet past its block"},
        {"MoreFramesThanTheBlockHolds", texture(data_block(too_many_frames)), "sheet past its block"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto sheet = assets::read_texture_sheet(c.resource);
        ASSERT_FALSE(sheet);
        EXPECT_EQ(sheet.error(), c.error);
    }
}

} // namespace
