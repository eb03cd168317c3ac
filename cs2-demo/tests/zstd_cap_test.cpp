// A zstd-packed demo unpacks only up to the limit that every demo unpacking shares, and a snappy-packed frame only
// up to the frame limit: a few crafted bytes cannot make the reader take all memory.
#include "cs2-demo/container.h"

#include "replay/unpack.h"
#include "test-support/weighing.h"
#include "test-support/zstd_frames.h"

#include <gtest/gtest.h>
#include <snappy.h>
#include <zstd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

#include <vector>
#include <dlfcn.h>

namespace {

// The next decoder a test refuses, as the library does when it gets no memory for it.
std::atomic<bool> refuse_decoder{false};

} // namespace

// The library's own, but for the one a test refuses.
extern "C" ZSTD_DStream* ZSTD_createDStream(void)
{
    if (refuse_decoder.exchange(false))
        return nullptr;
    using Make = ZSTD_DStream* (*)();
    static const auto real = reinterpret_cast<Make>(::dlsym(RTLD_NEXT, "ZSTD_createDStream"));
    return real();
}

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

// The window a frame declares is what its decoder keeps before any content comes: one past the named limit is
// refused before it is made, whatever the frame holds (the six bytes of a header alone, or a block after it), and one
// at the limit, or what the command line writes at level 19 and with --long, unpacks as before, also when its end
// comes as the last piece of output fills.
TEST(ZstdCap, AWindowPastTheLimitIsRefusedBeforeItIsMade)
{
    WEIGHS_MEMORY();
    namespace frames = test_support::zstd_frames;
    ASSERT_EQ(replay::unpack::zstd_window_limit, frames::declared_window(13));
    const std::string refusal = "it needs a zstd window of more than 8388608 bytes";
    // What a refusal may have taken: the decoder's context and buffers, and the window of a frame within the limit
    // before it.
    constexpr std::uint64_t no_window = std::uint64_t{1} << 20;
    struct Refused {
        const char* name;
        Bytes packed;
        std::uint64_t most = no_window;
    };
    const Refused refused[] = {
        {"the six bytes", frames::six_byte_header()},
        {"an eighth past the limit", frames::window_frame(13, 1, "PBDEMS2", 1 << 20, 'a')},
        {"past the limit after a frame within it",
         [] {
             Bytes two = frames::window_frame(13, 0, "PBDEMS2");
             const Bytes past = frames::window_frame(14, 0, "", 1000, 'b');
             two.insert(two.end(), past.begin(), past.end());
             return two;
         }(),
         replay::unpack::most_decoder_bytes},
    };
    for (const Refused& c : refused) {
        SCOPED_TRACE(c.name);
        test_support::HeapTaken taken;
        auto out = cs2_demo::unzstd(c.packed);
        const std::uint64_t heap = taken.bytes();
        EXPECT_EQ(out ? "unpacked, " + std::to_string(out->bytes.size()) + " bytes" : out.error(), refusal);
        EXPECT_LT(heap, c.most) << "the window was made before the refusal";
    }

    Bytes plain((2 << 20) + 12345);
    std::uint32_t state = 99;
    for (std::size_t i = 0; i < plain.size(); ++i) {
        state = state * 1103515245u + 12345u;
        plain[i] = static_cast<std::uint8_t>('a' + (state >> 16) % (i % 4096 < 2048 ? 4 : 26));
    }
    const auto at_limit = frames::window_frame(13, 0, "PBDEMS2", 9 << 20, 'z');
    struct Read {
        const char* name;
        Bytes packed;
        std::size_t size;
    };
    const Read reads[] = {
        {"a window at the limit", at_limit, 7 + (9 << 20)},
        {"zstd -19", frames::packed(plain, {.level = 19}), plain.size()},
        {"zstd --long", frames::packed(plain, {.level = 3, .long_distance = true}), plain.size()},
        {"ending with the output", frames::packed(Bytes(2 << 20, 'x'), {}), 2 << 20},
    };
    for (const Read& c : reads) {
        SCOPED_TRACE(c.name);
        auto out = cs2_demo::unzstd(c.packed);
        ASSERT_TRUE(out) << out.error();
        EXPECT_EQ(out->bytes.size(), c.size);
        EXPECT_FALSE(out->cut_off);
        if (c.size == plain.size()) {
            EXPECT_TRUE(out->bytes == plain);
        }
    }
}

Bytes snappy_packed(std::size_t size)
{
    std::string packed;
    const std::string plain(size, 'a');
    snappy::Compress(plain.data(), plain.size(), &packed);
    return Bytes(packed.begin(), packed.end());
}

TEST(Unsnappy, ALengthBeyondTheLimitIsRefusedBeforeTheBuffer)
{
    constexpr std::size_t limit = 4096;
    auto read = cs2_demo::unsnappy(snappy_packed(limit), limit);
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(read->size(), limit);

    struct Case {
        const char* name;
        Bytes packed;
    };
    const Case cases[] = {
        {"one byte over", snappy_packed(limit + 1)},
        // 1 MiB of one byte packs into a few dozen KiB: the length it states is refused before anything is made.
        {"far over", snappy_packed(std::size_t{1} << 20)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto refused = cs2_demo::unsnappy(c.packed, limit);
        ASSERT_FALSE(refused);
        EXPECT_EQ(refused.error(), "a compressed frame claims more bytes than a demo frame holds");
    }
}

// A damaged payload is refused with the same text whether its claim is checked before the buffer is made (far
// beyond its own size) or met while uncompressing (near it).
TEST(Unsnappy, DamagedPayloadsAreRefusedWhateverTheirClaim)
{
    constexpr std::size_t limit = std::size_t{1} << 20;
    struct Case {
        const char* name;
        std::size_t size;
        bool repeats; // one byte over and over, which packs some twenty to one; else bytes that hardly pack
    };
    const Case cases[] = {
        {"a claim near its size", 4096, false}, {"a claim far beyond its size", std::size_t{1} << 19, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string plain(c.size, 'a');
        std::uint32_t state = 12345;
        for (std::size_t i = 0; i < plain.size() && !c.repeats; ++i) {
            state = state * 1103515245u + 12345u;
            plain[i] = static_cast<char>('a' + (state >> 16) % 26);
        }
        std::string packed;
        snappy::Compress(plain.data(), plain.size(), &packed);
        Bytes whole(packed.begin(), packed.end());
        auto read = cs2_demo::unsnappy(whole, limit);
        ASSERT_TRUE(read) << read.error();
        ASSERT_EQ(read->size(), c.size);
        // Cut short: the length stays, the tags run out.
        Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(whole.size() / 2));
        auto refused = cs2_demo::unsnappy(cut, limit);
        ASSERT_FALSE(refused);
        EXPECT_EQ(refused.error(), "a compressed frame does not uncompress");
    }
}

// A plain demo file is read mapped, and another program may write into it while it is read: the length a payload
// claims may change between the look that makes room for it and the uncompressing, which reads it again. Here the
// claim changes again and again while the payload is uncompressed: 4,224 bytes packed, claimed as 4,224 or 4,096.
// Whatever each read finds, none writes past the room it made (the address sanitizer would say so), and what one
// gives is the bytes packed, whole.
TEST(Unsnappy, AClaimChangedWhileItIsUncompressedWritesNoFurtherThanTheRoomMade)
{
    std::string plain(4224, 'a');
    std::uint32_t state = 777;
    for (auto& c : plain) {
        state = state * 1103515245u + 12345u;
        c = static_cast<char>('a' + (state >> 16) % 26);
    }
    std::string packed;
    snappy::Compress(plain.data(), plain.size(), &packed);
    Bytes bytes(packed.begin(), packed.end());
    // 4,224 is 0x80 0x21 as a varint; 0x80 0x20 is 4,096.
    ASSERT_EQ(bytes[0], 0x80);
    ASSERT_EQ(bytes[1], 0x21);
    std::atomic<bool> done {false};
    std::thread writer([&] {
        for (std::uint8_t claim = 0x20; !done.load(std::memory_order_relaxed); claim ^= 0x01)
            __atomic_store_n(&bytes[1], claim, __ATOMIC_RELAXED);
    });
    std::size_t whole = 0;
    for (int i = 0; i < 20000; ++i) {
        auto read = cs2_demo::unsnappy(bytes, std::size_t(1) << 20);
        if (read && read->size() == plain.size()) {
            ++whole;
            EXPECT_TRUE(std::equal(read->begin(), read->end(), plain.begin(),
                [](std::uint8_t a, char b) { return a == static_cast<std::uint8_t>(b); }));
        }
    }
    done = true;
    writer.join();
    __atomic_store_n(&bytes[1], std::uint8_t(0x21), __ATOMIC_RELAXED);
    auto read = cs2_demo::unsnappy(bytes, std::size_t(1) << 20);
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(read->size(), plain.size());
}

// A decoder that cannot be made is said as what it is: no memory.
TEST(ZstdCap, ADecoderThatCannotBeMadeIsOutOfMemory)
{
    const std::string plain = std::string("PBDEMS2\0", 8) + std::string(1000, 'x');
    const auto packed = test_support::zstd_frames::packed(
        std::span(reinterpret_cast<const std::uint8_t*>(plain.data()), plain.size()), {});
    refuse_decoder = true;
    auto refused = cs2_demo::unzstd(packed, 1 << 20);
    refuse_decoder = false;
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), "out of memory");
    EXPECT_TRUE(cs2_demo::unzstd(packed, 1 << 20));
}

} // namespace
