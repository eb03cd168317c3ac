#pragma once
// Bytes protected for the current user, the Linux form of per-user data protection: sealed (XSalsa20-Poly1305)
// with a key that the credential store keeps for the user, so that a copy of the file alone tells nothing and
// any change to it is found. The key is made on the first protection and kept as hex text in the entry.
#include "platform/credentials/credential_store.h"

#include "base/result.h"

#include <memory>
#include <string>
#include <string_view>

namespace platform::credentials {

class UserProtection {
public:
    UserProtection(std::shared_ptr<CredentialStore> store, Entry key_entry)
        : store_(std::move(store)), key_entry_(std::move(key_entry))
    {
    }

    // The protected form of `plain`: a mark no plain text begins with, a fresh nonce and the sealed bytes. Fails
    // when the store cannot be reached or refuses to keep a new key.
    base::Result<std::string, StoreError> protect(std::string_view plain) const;
    // The plain bytes of a protected form. Fails when the store cannot be reached, holds no usable key, or the
    // bytes were not sealed with its key or were changed since.
    base::Result<std::string, StoreError> unprotect(std::string_view sealed) const;

    // Whether `bytes` begin with the mark of the protected form.
    static bool is_protected(std::string_view bytes);

private:
    std::shared_ptr<CredentialStore> store_;
    Entry key_entry_;
};

} // namespace platform::credentials
