#pragma once
// SipHash over a byte string, with the round counts as parameters: the props fingerprint uses SipHash-1-3 with both
// keys zero.
#include <cstdint>
#include <span>

namespace arena::json {

struct SipKey {
    std::uint64_t k0 = 0;
    std::uint64_t k1 = 0;
};

std::uint64_t siphash(std::span<const std::uint8_t> bytes, SipKey key, int compression_rounds, int final_rounds);

} // namespace arena::json
