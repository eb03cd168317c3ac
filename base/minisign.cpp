/*
 * Parses minisign keys and signatures from text and checks them with libsodium. Parsing settles
 * only the layout; key ids and signatures are compared later. A Verifier decides in its
 * constructor whether the pair can pass and starts the one hash its form needs, update feeds that
 * hash, and finish checks the file's signature and then the global one. The order is constructor,
 * any number of updates, one finish. The verify function sends prehashed signatures through a
 * Verifier and hands legacy buffers to libsodium whole.
 */
#include "base/minisign.h"

#include "base/base64.h"

#include <sodium.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr std::string_view untrusted_prefix = "untrusted comment: ";
constexpr std::string_view trusted_prefix = "trusted comment: ";

std::string_view trim_ascii(std::string_view text)
{
    // A fixed list, so the result does not depend on the locale as it would with std::isspace.
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; };
    while (!text.empty() && space(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && space(text.back()))
        text.remove_suffix(1);
    return text;
}

bool sodium_ready()
{
    // sodium_init answers 1 when the library was already initialised, which counts as ready; only
    // a negative result is a failure. The static makes the call once, even with several threads,
    // and keeps its answer.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

std::optional<std::vector<std::uint8_t>> decode(std::string_view line, std::size_t size)
{
    auto bytes = base::base64_decode(line);
    // The exact size is checked here so that the parsers can copy from fixed offsets without
    // further bounds checks.
    if (!bytes || bytes->size() != size)
        return std::nullopt;
    return bytes.release_value();
}

// Splits into lines at LF, dropping one CR before each LF; a final LF ends the last line.
std::vector<std::string_view> lines_of(std::string_view text)
{
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        auto end = text.find('\n');
        // Without an LF, end is npos and substr takes the rest of the text, so a last line without
        // LF loses a trailing CR too.
        auto line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

} // namespace

std::optional<base::minisign::PublicKey> base::minisign::parse_public_key(std::string_view text)
{
    text = trim_ascii(text);
    std::string_view line = text;
    if (text.find('\n') != std::string_view::npos) {
        auto lines = lines_of(text);
        // The trim above removed any final LF, so a key file has exactly two lines here. The
        // prefix is compared without its last space, so a line with nothing after the colon passes
        // as well.
        if (lines.size() != 2 || !lines[0].starts_with(untrusted_prefix.substr(0, untrusted_prefix.size() - 1)))
            return std::nullopt;
        line = trim_ascii(lines[1]);
    }
    // 42 bytes: 2 for the algorithm, 8 for the key id and 32 for the key, hence the offsets 2 and
    // 10 below.
    auto bytes = decode(line, 42);
    if (!bytes || (*bytes)[0] != 'E' || (*bytes)[1] != 'd')
        return std::nullopt;
    PublicKey key;
    std::copy_n(bytes->begin() + 2, 8, key.key_id.begin());
    std::copy_n(bytes->begin() + 10, 32, key.key.begin());
    return key;
}

base::Result<base::minisign::Signature, base::minisign::SignatureError> base::minisign::parse_signature(
    std::string_view text)
{
    auto lines = lines_of(text);
    // A final LF adds no fifth line, but a blank line after the fourth does and is refused.
    if (lines.size() != 4)
        return base::unexpected(SignatureError{"a signature has four lines"});
    if (!lines[0].starts_with(untrusted_prefix))
        return base::unexpected(SignatureError{"the first line is not an untrusted comment"});
    // 74 bytes: 2 for the algorithm, 8 for the key id and 64 for the signature.
    auto signature_bytes = decode(lines[1], 74);
    if (!signature_bytes)
        return base::unexpected(SignatureError{"the signature line is not a signature"});
    Signature signature;
    std::string_view algorithm(reinterpret_cast<const char*>(signature_bytes->data()), 2);
    if (algorithm == "ED")
        signature.prehashed = true;
    else if (algorithm != "Ed")
        return base::unexpected(SignatureError{"unknown signature algorithm"});
    std::copy_n(signature_bytes->begin() + 2, 8, signature.key_id.begin());
    std::copy_n(signature_bytes->begin() + 10, 64, signature.signature.begin());
    if (!lines[2].starts_with(trusted_prefix))
        return base::unexpected(SignatureError{"the third line is not a trusted comment"});
    // Kept without trimming, because these bytes are part of what the global signature covers;
    // dropping even a trailing space would make that check fail.
    signature.trusted_comment = std::string(lines[2].substr(trusted_prefix.size()));
    auto global = decode(lines[3], 64);
    if (!global)
        return base::unexpected(SignatureError{"the global signature line is not a signature"});
    std::copy_n(global->begin(), 64, signature.global_signature.begin());
    return signature;
}

// Holds its own copies of the key and the signature, so the caller's need not outlive the
// verifier. Only the hash that matches signature.prehashed is initialised, and update and finish
// must choose by the same flag.
struct base::minisign::Verifier::State {
    PublicKey key;
    Signature signature;
    crypto_generichash_blake2b_state hash;
    crypto_hash_sha512_state legacy_hash;
    bool finished = false;
};

namespace {

// Whether a little-endian scalar is below the group order, as Ed25519 requires of a signature's S.
bool canonical_scalar(const std::uint8_t* scalar)
{
    // The reduction takes 64 bytes, so the 32-byte scalar is widened with zeros at its high end,
    // which leaves its value unchanged. A scalar comes back from the reduction unaltered only if
    // it was already below the group order.
    std::array<unsigned char, crypto_core_ed25519_NONREDUCEDSCALARBYTES> wide{};
    std::copy_n(scalar, crypto_core_ed25519_SCALARBYTES, wide.begin());
    std::array<unsigned char, crypto_core_ed25519_SCALARBYTES> reduced{};
    crypto_core_ed25519_scalar_reduce(reduced.data(), wide.data());
    return sodium_memcmp(reduced.data(), scalar, reduced.size()) == 0;
}

// The legacy form's Ed25519 check, [S]B = R + [k]A with k = SHA-512(R || A || file) reduced, taken from a hash
// that was fed the file piece by piece. R and A must be valid points of the main subgroup and S canonical, so that
// the encodings compared are unique; a signer's R and key always are.
bool legacy_signature_verifies(const std::uint8_t* signature, const std::uint8_t* key, crypto_hash_sha512_state& hash)
{
    // A signature is 32 bytes of R followed by 32 bytes of S.
    const std::uint8_t* r = signature;
    const std::uint8_t* s = signature + 32;
    std::array<unsigned char, crypto_hash_sha512_BYTES> digest{};
    if (crypto_hash_sha512_final(&hash, digest.data()) != 0)
        return false;
    std::array<unsigned char, crypto_core_ed25519_SCALARBYTES> k{};
    crypto_core_ed25519_scalar_reduce(k.data(), digest.data());
    std::array<unsigned char, crypto_core_ed25519_BYTES> s_b{};
    std::array<unsigned char, crypto_core_ed25519_BYTES> k_a{};
    std::array<unsigned char, crypto_core_ed25519_BYTES> sum{};
    // The variants without clamping are needed: clamping would change bits of S and k, and the
    // equation would no longer hold.
    if (crypto_scalarmult_ed25519_base_noclamp(s_b.data(), s) != 0
        || crypto_scalarmult_ed25519_noclamp(k_a.data(), k.data(), key) != 0
        || crypto_core_ed25519_add(sum.data(), r, k_a.data()) != 0)
        return false;
    return sodium_memcmp(sum.data(), s_b.data(), sum.size()) == 0;
}

} // namespace

base::minisign::Verifier::Verifier(const PublicKey& key, const Signature& signature, Forms forms)
    : state_(std::make_unique<State>())
{
    state_->key = key;
    state_->signature = signature;
    // A signature by another key cannot verify.
    usable_ = sodium_ready() && signature.key_id == key.key_id
              && (signature.prehashed || forms == Forms::prehashed_or_legacy);
    // No key and the full 64-byte output. BLAKE2b mixes the output length into its start state, so
    // finish has to ask for the same length.
    if (usable_ && signature.prehashed)
        usable_ = crypto_generichash_blake2b_init(&state_->hash, nullptr, 0, crypto_generichash_blake2b_BYTES_MAX) == 0;
    else if (usable_) {
        // The legacy form signs the file itself: its hash starts with R and the key, then takes the file.
        const std::uint8_t* r = signature.signature.data();
        // legacy_signature_verifies relies on these checks of R, the key and S, so they must stay
        // ahead of it. The chain stops at the first failure and leaves usable_ false, which makes
        // finish answer false.
        usable_ = crypto_core_ed25519_is_valid_point(r) == 1 && crypto_core_ed25519_is_valid_point(key.key.data()) == 1
                  && canonical_scalar(signature.signature.data() + 32)
                  && crypto_hash_sha512_init(&state_->legacy_hash) == 0
                  && crypto_hash_sha512_update(&state_->legacy_hash, r, 32) == 0
                  && crypto_hash_sha512_update(&state_->legacy_hash, key.key.data(), key.key.size()) == 0;
    }
}

// The moves and the destructor are defaulted here because State is complete only in this file, and
// unique_ptr needs the complete type to delete it.
base::minisign::Verifier::Verifier(Verifier&&) noexcept = default;
base::minisign::Verifier& base::minisign::Verifier::operator=(Verifier&&) noexcept = default;
base::minisign::Verifier::~Verifier() = default;

void base::minisign::Verifier::update(ByteView bytes)
{
    // Pieces that come after finish are ignored, since the hash has already been finalised.
    if (!usable_ || state_->finished)
        return;
    if (state_->signature.prehashed)
        crypto_generichash_blake2b_update(&state_->hash, bytes.data(), bytes.size());
    else
        crypto_hash_sha512_update(&state_->legacy_hash, bytes.data(), bytes.size());
}

bool base::minisign::Verifier::finish()
{
    if (!usable_ || state_->finished)
        return false;
    // Set before the checks, so a failed attempt also counts as the one finish and the spent hash
    // is not used again.
    state_->finished = true;
    const auto& signature = state_->signature;
    if (signature.prehashed) {
        std::array<unsigned char, crypto_generichash_blake2b_BYTES_MAX> digest{};
        if (crypto_generichash_blake2b_final(&state_->hash, digest.data(), digest.size()) != 0)
            return false;
        // In this form the message that Ed25519 signs is the 64-byte digest, not the file.
        if (crypto_sign_verify_detached(signature.signature.data(), digest.data(), digest.size(),
                                        state_->key.key.data())
            != 0)
            return false;
    } else if (!legacy_signature_verifies(signature.signature.data(), state_->key.key.data(), state_->legacy_hash)) {
        return false;
    }
    // The global signature covers the signature followed by the trusted comment.
    std::vector<unsigned char> global(signature.signature.begin(), signature.signature.end());
    // With a comment of 10 bytes the message is 74 bytes long. Since the signature comes first in
    // it, a trusted comment taken from another signature fails here.
    global.insert(global.end(), signature.trusted_comment.begin(), signature.trusted_comment.end());
    return crypto_sign_verify_detached(signature.global_signature.data(), global.data(), global.size(),
               state_->key.key.data())
        == 0;
}

namespace {

// The same check that ends Verifier::finish, needed by the legacy branch of verify, which builds
// no Verifier. The order of the bytes must stay the same in both.
bool global_signature_verifies(const base::minisign::PublicKey& key, const base::minisign::Signature& signature)
{
    // The global signature covers the signature followed by the trusted comment.
    std::vector<unsigned char> global(signature.signature.begin(), signature.signature.end());
    global.insert(global.end(), signature.trusted_comment.begin(), signature.trusted_comment.end());
    return crypto_sign_verify_detached(signature.global_signature.data(), global.data(), global.size(), key.key.data())
        == 0;
}

} // namespace

bool base::minisign::verify(const PublicKey& key, const Signature& signature, ByteView bytes, Forms forms)
{
    if (!signature.prehashed) {
        // This branch bypasses the Verifier constructor, so it repeats the tests of form, library
        // and key id itself.
        if (forms != Forms::prehashed_or_legacy || !sodium_ready() || signature.key_id != key.key_id)
            return false;
        // The whole file is in memory here, so libsodium can do the legacy check directly, without
        // the piecewise hash.
        return crypto_sign_verify_detached(signature.signature.data(), bytes.data(), bytes.size(), key.key.data()) == 0
            && global_signature_verifies(key, signature);
    }
    // forms need not be passed on: both of its values accept a prehashed signature.
    Verifier verifier(key, signature);
    verifier.update(bytes);
    return verifier.finish();
}
