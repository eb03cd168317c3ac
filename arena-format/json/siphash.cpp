/*
 * Mixes a byte string and a key into 64 bits: each whole 8-byte word is absorbed into a four-word
 * state, a last word brings in the leftover bytes and the length, and the final rounds stir the
 * state before it is folded.
 */
#include "arena-format/json/siphash.h"

#include <bit>

namespace {

struct State {
    std::uint64_t v0, v1, v2, v3;

    void round()
    {
        v0 += v1;
        v1 = std::rotl(v1, 13);
        v1 ^= v0;
        v0 = std::rotl(v0, 32);
        v2 += v3;
        v3 = std::rotl(v3, 16);
        v3 ^= v2;
        v0 += v3;
        v3 = std::rotl(v3, 21);
        v3 ^= v0;
        v2 += v1;
        v1 = std::rotl(v1, 17);
        v1 ^= v2;
        v2 = std::rotl(v2, 32);
    }

    void absorb(std::uint64_t word, int rounds)
    {
        v3 ^= word;
        for (int i = 0; i < rounds; ++i)
            round();
        v0 ^= word;
    }
};

// Takes at most 8 bytes, since a larger shift is undefined; no bytes give 0.
std::uint64_t little_endian_word(std::span<const std::uint8_t> bytes)
{
    std::uint64_t word = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i)
        word |= std::uint64_t(bytes[i]) << (8 * i);
    return word;
}

} // namespace

std::uint64_t arena::json::siphash(
    std::span<const std::uint8_t> bytes, SipKey key, int compression_rounds, int final_rounds)
{
    State s { key.k0 ^ 0x736f6d6570736575ULL, key.k1 ^ 0x646f72616e646f6dULL, key.k0 ^ 0x6c7967656e657261ULL,
        key.k1 ^ 0x7465646279746573ULL };
    std::size_t whole = bytes.size() - bytes.size() % 8;
    for (std::size_t at = 0; at < whole; at += 8)
        s.absorb(little_endian_word(bytes.subspan(at, 8)), compression_rounds);
    // At most 7 bytes are left over, so the top byte is free for the length modulo 256: 20 bytes
    // leave 4 in the low half and put 0x14 on top.
    std::uint64_t last = (std::uint64_t(bytes.size()) << 56) | little_endian_word(bytes.subspan(whole));
    s.absorb(last, compression_rounds);
    s.v2 ^= 0xff;
    for (int i = 0; i < final_rounds; ++i)
        s.round();
    return s.v0 ^ s.v1 ^ s.v2 ^ s.v3;
}
