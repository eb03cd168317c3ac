/*
 * Feeds bytes to an OpenSSL digest context that is kept initialised between calls, so update may
 * directly follow construction or finish. A failed libcrypto call ends in throw_crypto_error,
 * which adds the queued reason, if there is one, to a std::runtime_error.
 */
#include "base/sha256.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <stdexcept>
#include <string>

namespace {

[[noreturn]] void throw_crypto_error(const char* operation)
{
    std::string message = std::string("sha256: ") + operation + " failed";
    if (unsigned long code = ERR_get_error(); code != 0) {
        char reason[256];
        ERR_error_string_n(code, reason, sizeof reason);
        message += ": ";
        message += reason;
    }
    // ERR_get_error took only the oldest entry; the rest of this thread's queue is dropped so that
    // a later failure does not report it as its own reason.
    ERR_clear_error();
    throw std::runtime_error(message);
}

void start(EVP_MD_CTX* context)
{
    if (EVP_DigestInit_ex(context, EVP_sha256(), nullptr) != 1)
        throw_crypto_error("initialising the digest");
}

} // namespace

void base::Sha256::ContextDeleter::operator()(evp_md_ctx_st* context) const
{
    EVP_MD_CTX_free(context);
}

base::Sha256::Sha256() : context_(EVP_MD_CTX_new())
{
    if (!context_)
        throw_crypto_error("allocating the digest context");
    start(context_.get());
}

base::Sha256& base::Sha256::operator=(Sha256&&) noexcept = default;
base::Sha256::~Sha256() = default;

void base::Sha256::update(ByteView bytes)
{
    if (bytes.empty())
        return;
    if (EVP_DigestUpdate(context_.get(), bytes.data(), bytes.size()) != 1)
        throw_crypto_error("updating the digest");
}

base::Sha256Digest base::Sha256::finish()
{
    Sha256Digest digest;
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(context_.get(), digest.data(), &length) != 1 || length != digest.size())
        throw_crypto_error("finishing the digest");
    // A finalised context takes no more updates until it is initialised again. If this throws, the
    // digest just computed is not returned.
    start(context_.get());
    return digest;
}

base::Sha256Digest base::sha256(ByteView bytes)
{
    Sha256 hash;
    hash.update(bytes);
    return hash.finish();
}
