/*
 * Walks the DATA block of a texture resource from a table of typed entries to the sheet, from
 * there to its sequences, and from each frame to the rectangle of its first image. Places are
 * found through offsets counted from the field that holds them, so one reader does both the bounds
 * checks and the offset arithmetic. Any read past the block passes up through the helpers as an
 * empty error type, which the public function turns into its one text. A missing sheet is a
 * success with an empty result, and counts over the limits are cut, not refused.
 */
#include "cs2-assets/texture/sheet.h"

#include "cs2-assets/little_endian.h"

#include <algorithm>
#include <optional>

namespace {

constexpr std::uint32_t sheet_type = 2;
constexpr std::uint32_t max_sequences = 64;
constexpr std::uint32_t max_frames = 512;

// Carries no detail because running past the block is the single way these reads fail.
struct PastBlock {};

// Every read of the sheet goes through here: a field that does not lie wholly inside the block ends the read.
class BlockReader {
public:
    explicit BlockReader(std::span<const std::uint8_t> block) : block_(block) {}

    base::Result<std::uint32_t, PastBlock> u32(std::uint64_t at) const
    {
        if (auto value = assets::u32_at(block_, at))
            return *value;
        return base::unexpected(PastBlock{});
    }
    // A u32 offset counted from its own field, turned into a place in the block.
    base::Result<std::uint64_t, PastBlock> relative(std::uint64_t at) const
    {
        const std::uint32_t offset = TRY(u32(at));
        // The sum is made in 64 bits, so a large offset ends up past the block and fails at the
        // next read instead of wrapping back into it. A field at 32 that holds 8 leads to 40.
        return at + offset;
    }
    base::Result<assets::SheetRect, PastBlock> rect(std::uint64_t at) const
    {
        assets::SheetRect r{};
        for (std::size_t i = 0; i < r.size(); ++i) {
            auto value = assets::f32_at(block_, at + 4 * i);
            if (!value)
                return base::unexpected(PastBlock{});
            r[i] = *value;
        }
        return r;
    }

private:
    std::span<const std::uint8_t> block_;
};

base::Result<std::optional<std::uint64_t>, PastBlock> find_sheet(const BlockReader& in)
{
    // The count is read before the table's offset, so an empty table may have any offset.
    const std::uint32_t count = TRY(in.u32(36));
    if (count == 0)
        return std::optional<std::uint64_t>();
    const std::uint64_t first = TRY(in.relative(32));
    // The count has no limit of its own, but each entry is read through the checked reader, so a
    // false count ends at the block's end. The first entry of the sheet's type wins, and later
    // ones are not looked at.
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::uint64_t entry = first + 12 * i;
        if (TRY(in.u32(entry)) == sheet_type)
            return std::optional<std::uint64_t>(TRY(in.relative(entry + 4)));
    }
    return std::optional<std::uint64_t>();
}

base::Result<std::vector<assets::SheetRect>, PastBlock> read_sequence(const BlockReader& in, std::uint64_t sequence)
{
    const std::uint64_t frames = TRY(in.relative(sequence + 8));
    const std::uint32_t count = std::min(TRY(in.u32(sequence + 12)), max_frames);
    std::vector<assets::SheetRect> rects;
    // Frames are 12 bytes apart: an unread word, the offset of the images, and their count. A
    // frame without images adds nothing, so a place in the result can differ from the frame's
    // number.
    for (std::uint64_t f = 0; f < count; ++f) {
        const std::uint64_t frame = frames + 12 * f;
        // The frame's first word is not read, but the whole frame must lie inside the block.
        (void)TRY(in.u32(frame));
        const std::uint64_t images = TRY(in.relative(frame + 4));
        if (TRY(in.u32(frame + 8)) == 0)
            continue;
        (void)TRY(in.u32(images));
        rects.push_back(TRY(in.rect(images + 4)));
    }
    return rects;
}

base::Result<assets::TextureSheet, PastBlock> read_sheet(const BlockReader& in)
{
    const auto sheet = TRY(find_sheet(in));
    if (!sheet)
        return assets::TextureSheet{};
    (void)TRY(in.u32(*sheet));
    const std::uint32_t count = std::min(TRY(in.u32(*sheet + 4)), max_sequences);
    assets::TextureSheet sequences;
    for (std::uint64_t s = 0; s < count; ++s) {
        // Sequences are 32 bytes apart after the sheet's two leading words, so sequence 2 starts
        // 72 bytes into the sheet. One without rectangles is still added, which keeps the result's
        // indices equal to the sequence numbers.
        const std::uint64_t sequence = *sheet + 8 + 32 * s;
        // The sequence's first eight bytes are not read; its first 16 must still lie inside the block.
        (void)TRY(in.u32(sequence));
        sequences.push_back(TRY(read_sequence(in, sequence)));
    }
    return sequences;
}

} // namespace

base::Result<assets::TextureSheet, std::string> assets::read_texture_sheet(const resource::Resource& resource)
{
    const auto block = std::find_if(resource.blocks.begin(), resource.blocks.end(),
                                    [](const resource::Block& b) { return b.tag_text() == "DATA"; });
    if (block == resource.blocks.end())
        return base::unexpected(std::string("texture without DATA"));
    const std::uint64_t size = resource.bytes.size();
    // The begin is compared first so that the subtraction cannot wrap below zero.
    if (block->begin > size || size - block->begin < block->size)
        return base::unexpected(std::string("texture DATA block outside the resource"));
    const auto bytes = resource.block_bytes(*block);
    if (bytes.size() < 40)
        return base::unexpected(std::string("sheet past its block"));
    auto sheet = read_sheet(BlockReader(bytes));
    if (!sheet)
        return base::unexpected(std::string("sheet past its block"));
    return std::move(*sheet);
}
