#pragma once
// What the setup carries: a JSON manifest naming each product with its version, the SHA-256 digest of its blob and
// the space it takes once installed, paired with the blobs themselves (the launcher's installer program, and the
// editor as a gzip-compressed tar archive). The blobs are borrowed, never copied; their digests are checked only
// when a run is about to use them.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace setup {

struct ProductPayload {
    std::string product;
    std::string version;
    std::string sha256;
    std::uint64_t installed_bytes = 0;
};

struct Manifest {
    std::vector<ProductPayload> products;
};

struct Payload {
    std::string product;
    std::string version;
    std::string sha256;
    std::uint64_t installed_bytes = 0;
    // Borrowed from whoever holds the blob (the program image) for the whole run.
    std::string_view bytes;
};

struct Payloads {
    Payload launcher;
    std::optional<Payload> editor;
};

namespace payloads {

// The manifest read strictly: unknown members skipped, a member twice or missing refused, a record also as an
// array of its members in order; nothing when it does not read.
std::optional<Manifest> read_manifest(std::string_view text);
// Nothing when the manifest does not read, or has no "launcher" entry, or the installer blob is empty. An editor
// entry without a blob (or a blob without an entry) leaves the editor out.
std::optional<Payloads> read_payloads(std::string_view manifest, std::string_view installer, std::string_view editor);
// The first entry named `product`, paired with `blob`; nothing when there is none or the blob is empty.
std::optional<Payload> find_payload(const std::vector<ProductPayload>& products, std::string_view product,
                                    std::string_view blob);
// 64 lower-case hexadecimal digits.
std::string sha256_hex(std::string_view bytes);
// Whether the blob matches its digest (case ignored, surrounding white space trimmed; nothing else forgiven).
bool payload_intact(const Payload& payload);
// The launcher's installed bytes plus the editor's when carried, saturating.
std::uint64_t needed_bytes(const Payloads& payloads);

} // namespace payloads

} // namespace setup
