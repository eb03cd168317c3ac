#include "base/sha256.h"

#include "base/hex.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

TEST(Sha256, KnownDigests)
{
    struct Case {
        std::string input;
        const char* digest;
    };
    const Case cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        // Two blocks after padding.
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(base::hex_encode(base::sha256(c.input)), c.digest);
    }
}

TEST(Sha256, PiecesOfAnySizeGiveTheOneShotDigest)
{
    const std::string million(1'000'000, 'a');
    const char* expected = "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0";
    EXPECT_EQ(base::hex_encode(base::sha256(million)), expected);

    base::Sha256 hash;
    std::string_view rest = million;
    // Piece sizes that cross the 64-byte block boundary at varying places, empty pieces included.
    for (std::size_t size = 0; !rest.empty(); size = (size * 7 + 13) % 4099) {
        auto piece = rest.substr(0, size);
        hash.update(piece);
        rest.remove_prefix(piece.size());
    }
    EXPECT_EQ(base::hex_encode(hash.finish()), expected);
}

TEST(Sha256, FinishStartsOver)
{
    base::Sha256 hash;
    hash.update("ignored");
    (void)hash.finish();
    hash.update(std::vector<std::byte>{std::byte{'a'}, std::byte{'b'}});
    hash.update("c");
    EXPECT_EQ(hash.finish(), base::sha256("abc"));
}

} // namespace
