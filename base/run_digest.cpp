/*
 * Computes a 128-bit SipHash-2-4 digest with libsodium, under a secret that the first successful
 * draw fixes for the rest of the process.
 */
#include "base/run_digest.h"

#include <sodium.h>

#include <array>
#include <cstring>
#include <stdexcept>

namespace {

using Secret = std::array<unsigned char, crypto_shorthash_siphashx24_KEYBYTES>;

Secret draw_secret()
{
    if (sodium_init() < 0)
        throw std::runtime_error("no secret could be drawn for this run's digests");
    Secret secret{};
    randombytes_buf(secret.data(), secret.size());
    return secret;
}

} // namespace

base::RunDigest base::run_digest(ByteView bytes)
{
    // Initialised once even when threads race to the first call; if draw_secret throws, the next
    // call tries again.
    static const Secret secret = draw_secret();
    std::array<unsigned char, crypto_shorthash_siphashx24_BYTES> out{};
    static_assert(sizeof out == sizeof(RunDigest));
    crypto_shorthash_siphashx24(out.data(), bytes.data(), bytes.size(), secret.data());
    RunDigest digest;
    std::memcpy(&digest.low, out.data(), 8);
    std::memcpy(&digest.high, out.data() + 8, 8);
    return digest;
}
