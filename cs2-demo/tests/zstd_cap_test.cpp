// A zstd-packed demo unpacks only up to the limit that every demo unpacking shares: a few crafted bytes cannot make
// the reader take all memory.
#include "cs2-demo/container.h"

#include <gtest/gtest.h>
#include <zstd.h>

#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// One frame of `size` zero bytes; `declared` writes the content size into the frame header, a stream does not.
Bytes packed_zeros(std::size_t size, bool declared)
{
    Bytes plain(size, 0);
    Bytes out(ZSTD_compressBound(size) + 64);
    ZSTD_CCtx* context = ZSTD_createCCtx();
    EXPECT_NE(context, nullptr);
    ZSTD_CCtx_setParameter(context, ZSTD_c_contentSizeFlag, declared ? 1 : 0);
    ZSTD_outBuffer target{out.data(), out.size(), 0};
    ZSTD_inBuffer source{plain.data(), plain.size(), 0};
    while (ZSTD_compressStream2(context, &target, &source, ZSTD_e_end) != 0) {
    }
    ZSTD_freeCCtx(context);
    out.resize(target.pos);
    return out;
}

TEST(ZstdCap, ContentBeyondTheLimitIsRefusedWhileItStreamsIn)
{
    constexpr std::uint64_t limit = 300000;
    for (bool declared : {true, false}) {
        SCOPED_TRACE(declared ? "declared size" : "stream");
        auto exact = cs2_demo::unzstd(packed_zeros(limit, declared), limit);
        ASSERT_TRUE(exact) << exact.error();
        EXPECT_EQ(exact->bytes.size(), limit);
        EXPECT_FALSE(exact->cut_off);
        auto over = cs2_demo::unzstd(packed_zeros(limit + 1, declared), limit);
        ASSERT_FALSE(over);
        EXPECT_EQ(over.error(), "it unpacks to more than any demo holds");
    }
}

} // namespace
