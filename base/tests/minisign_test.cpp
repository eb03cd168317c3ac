// Checking minisign signatures piece by piece, in both forms: keys and signatures made here with libsodium, the
// file fed whole or in pieces of any size, and the faults a check must refuse.
#include "base/minisign.h"

#include <sodium.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using base::minisign::Forms;

struct Signer {
    std::array<unsigned char, crypto_sign_SECRETKEYBYTES> secret{};
    base::minisign::PublicKey key;
};

Signer make_signer()
{
    EXPECT_GE(sodium_init(), 0);
    Signer signer;
    crypto_sign_keypair(signer.key.key.data(), signer.secret.data());
    signer.key.key_id = {1, 2, 3, 4, 5, 6, 7, 8};
    return signer;
}

// The legacy form: the Ed25519 signature of the file itself, and the global signature over it and its comment.
base::minisign::Signature legacy_signature(const Signer& signer, const std::string& file)
{
    base::minisign::Signature signature;
    signature.prehashed = false;
    signature.key_id = signer.key.key_id;
    signature.trusted_comment = "file:quarro_setup version:0.3.0";
    crypto_sign_detached(signature.signature.data(), nullptr, reinterpret_cast<const unsigned char*>(file.data()),
                         file.size(), signer.secret.data());
    std::vector<unsigned char> global(signature.signature.begin(), signature.signature.end());
    global.insert(global.end(), signature.trusted_comment.begin(), signature.trusted_comment.end());
    crypto_sign_detached(signature.global_signature.data(), nullptr, global.data(), global.size(), signer.secret.data());
    return signature;
}

bool verify_in_pieces(const base::minisign::PublicKey& key, const base::minisign::Signature& signature,
                      const std::string& file, std::size_t piece, Forms forms)
{
    base::minisign::Verifier verifier(key, signature, forms);
    for (std::size_t at = 0; at < file.size(); at += piece)
        verifier.update(base::ByteView(file.data() + at, std::min(piece, file.size() - at)));
    return verifier.finish();
}

// The legacy form's hash takes the file as it is read: any cut of it into pieces gives the whole-buffer answer,
// and what the whole-buffer check refuses (a changed byte, a changed comment, an S at or past the group order,
// another key) the pieces refuse too.
TEST(MinisignVerifier, TheLegacyFormIsCheckedPieceByPieceAsTheWholeBufferCheckDoes)
{
    const Signer signer = make_signer();
    std::string file(10'000, '\0');
    randombytes_buf(file.data(), file.size());
    const auto signature = legacy_signature(signer, file);
    const Signer other = make_signer();

    auto changed_byte = file;
    changed_byte[5'000] ^= 0x01;
    auto changed_comment = signature;
    changed_comment.trusted_comment = "file:quarro_setup version:9.9.9";
    // S + L: the same point, a scalar no signer gives.
    auto past_order = signature;
    constexpr std::array<unsigned, 32> order = {0xed, 0xd3, 0xf5, 0x5c, 0x1a, 0x63, 0x12, 0x58, 0xd6, 0x9c, 0xf7,
                                                0xa2, 0xde, 0xf9, 0xde, 0x14, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                                0, 0, 0x10};
    unsigned carry = 0;
    for (std::size_t i = 0; i < 32; ++i) {
        unsigned sum = past_order.signature[32 + i] + order[i] + carry;
        past_order.signature[32 + i] = static_cast<std::uint8_t>(sum & 0xff);
        carry = sum >> 8;
    }
    struct Case {
        const char* name;
        const base::minisign::PublicKey& key;
        base::minisign::Signature signature;
        std::string file;
        Forms forms;
        bool verifies;
    };
    const Case cases[] = {
        {"Signed", signer.key, signature, file, Forms::prehashed_or_legacy, true},
        {"EmptyFile", signer.key, legacy_signature(signer, ""), "", Forms::prehashed_or_legacy, true},
        {"ChangedByte", signer.key, signature, changed_byte, Forms::prehashed_or_legacy, false},
        {"ChangedComment", signer.key, changed_comment, file, Forms::prehashed_or_legacy, false},
        {"ScalarPastTheOrder", signer.key, past_order, file, Forms::prehashed_or_legacy, false},
        {"AnotherKey", other.key, signature, file, Forms::prehashed_or_legacy, false},
        {"OnlyThePrehashedFormAsked", signer.key, signature, file, Forms::prehashed_only, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(base::minisign::verify(c.key, c.signature, c.file, c.forms), c.verifies);
        for (std::size_t piece : {std::size_t{1}, std::size_t{7}, std::size_t{4096}, std::size_t{65536}}) {
            SCOPED_TRACE(piece);
            EXPECT_EQ(verify_in_pieces(c.key, c.signature, c.file, piece, c.forms), c.verifies);
        }
    }
}

} // namespace
