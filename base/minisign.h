#pragma once
// Checking minisign signatures with libsodium: Ed25519 public keys and signature files, and a verifier that takes
// the signed file piece by piece. The pre-hashed form (the signature covers the BLAKE2b-512 digest of the file) is
// accepted; the legacy form that signs the whole file only where the caller asks for it; a signature by another key
// never. A signature counts only together with its trusted comment, which the global signature binds to it; callers
// then compare that comment with what they expect (the file's name, version and channel, for example).
#include "base/byte_view.h"
#include "base/result.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace base::minisign {

struct PublicKey {
    std::array<std::uint8_t, 8> key_id{};
    std::array<std::uint8_t, 32> key{};
    friend bool operator==(const PublicKey&, const PublicKey&) = default;
};

// A key from the bare base64 line, or from the content of a public key file (a comment line, then the key line).
// Surrounding white space is ignored. Nothing for anything else.
std::optional<PublicKey> parse_public_key(std::string_view text);

struct Signature {
    bool prehashed = false; // "ED"; false for the legacy "Ed"
    std::array<std::uint8_t, 8> key_id{};
    std::array<std::uint8_t, 64> signature{};
    std::string trusted_comment; // the text after "trusted comment: "
    std::array<std::uint8_t, 64> global_signature{};
};

struct SignatureError {
    std::string message;
    std::string to_string() const { return "unreadable signature: " + message; }
};

// The four lines of a signature file: "untrusted comment: ...", the base64 signature, "trusted comment: ..." and
// the base64 global signature. Lines may end with CR LF; a final line feed is optional.
Result<Signature, SignatureError> parse_signature(std::string_view text);

// Which signature forms a check accepts. The legacy form signs the bytes themselves: its Ed25519 hash takes them
// piece by piece as well, so neither form needs the whole file in memory.
enum class Forms { prehashed_only, prehashed_or_legacy };

// Verifies one file against one signature while the file is read. A verifier for a signature that can never pass
// (a legacy signature where only the prehashed form is accepted, another key's id) still takes the pieces and
// answers false at the end.
class Verifier {
public:
    Verifier(const PublicKey& key, const Signature& signature, Forms forms = Forms::prehashed_only);
    Verifier(Verifier&&) noexcept;
    Verifier& operator=(Verifier&&) noexcept;
    ~Verifier();

    // Whether this key and signature can verify at all.
    bool usable() const { return usable_; }
    void update(ByteView bytes);
    // True when the signature and its global signature over the trusted comment both verify. Once only.
    bool finish();

private:
    struct State;
    std::unique_ptr<State> state_;
    bool usable_ = false;
};

// Whole-buffer convenience: verifies `bytes` with `key`, accepting the given forms.
bool verify(const PublicKey& key, const Signature& signature, ByteView bytes, Forms forms = Forms::prehashed_only);

} // namespace base::minisign
