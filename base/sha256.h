#pragma once
// SHA-256 digests, computed by OpenSSL's libcrypto, in one call or fed piece by piece for data that arrives in
// parts (downloads, files read in blocks).
#include "base/byte_view.h"

#include <array>
#include <cstdint>
#include <memory>

struct evp_md_ctx_st;

namespace base {

using Sha256Digest = std::array<std::uint8_t, 32>;

// Constructing, updating or finishing throws std::runtime_error only when libcrypto cannot compute SHA-256 at
// all (no memory, or a provider configuration without the algorithm); it never yields a wrong digest. A
// moved-from object may only be assigned to or destroyed.
class Sha256 {
public:
    Sha256();
    Sha256& operator=(Sha256&&) noexcept;
    ~Sha256();

    void update(ByteView bytes);
    // The digest of everything passed to update since construction or the previous finish; the object then
    // starts over empty.
    Sha256Digest finish();

private:
    struct ContextDeleter {
        void operator()(evp_md_ctx_st* context) const;
    };
    std::unique_ptr<evp_md_ctx_st, ContextDeleter> context_;
};

Sha256Digest sha256(ByteView bytes);

} // namespace base
