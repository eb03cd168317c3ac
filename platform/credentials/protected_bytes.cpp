/*
 * Seals bytes under one secretbox key per user and opens them again. A sealed string is the mark,
 * the nonce, then the box, and both directions rely on that same layout. Every call fetches the
 * key afresh from the store entry and turns its hex text back into bytes. Sealing makes a key when
 * the entry yields none, while opening only reports the lack, since a new key could not open old
 * bytes.
 */
#include "platform/credentials/protected_bytes.h"

#include <sodium.h>

#include <array>
#include <optional>

namespace {

using platform::credentials::StoreError;

// No JSON text, and no UTF-8 text at all, begins with the byte 0xFF.
constexpr std::string_view mark = "\xff" "QPB1";
using Key = std::array<unsigned char, crypto_secretbox_KEYBYTES>;

// sodium_init returns 1 when the library is already initialised, so only a negative value is a
// failure. The static keeps the first outcome, even a failed one, for the rest of the process.
bool sodium_ready()
{
    static const bool ready = sodium_init() >= 0;
    return ready;
}

std::string hex_of(const Key& key)
{
    // sodium_bin2hex also writes a terminating zero: a 32-byte key needs 65 characters here, and
    // dropping the last leaves 64.
    std::string text(key.size() * 2 + 1, '\0');
    sodium_bin2hex(text.data(), text.size(), key.data(), key.size());
    text.pop_back();
    return text;
}

std::optional<Key> key_of(const std::string& text)
{
    Key key{};
    std::size_t length = 0;
    if (text.size() != key.size() * 2 ||
        sodium_hex2bin(key.data(), key.size(), text.data(), text.size(), nullptr, &length, nullptr) != 0 ||
        length != key.size())
        return std::nullopt;
    return key;
}

} // namespace

bool platform::credentials::UserProtection::is_protected(std::string_view bytes)
{
    return bytes.starts_with(mark);
}

base::Result<std::string, StoreError> platform::credentials::UserProtection::protect(std::string_view plain) const
{
    if (!sodium_ready())
        return base::unexpected(StoreError{"the cryptography library could not be started"});
    auto stored = TRY(store_->read(key_entry_));
    std::optional<Key> key = stored ? key_of(*stored) : std::nullopt;
    if (!key) {
        // No key yet, or one this program cannot use: a new one. Files sealed with an unusable key were lost
        // already.
        key.emplace();
        crypto_secretbox_keygen(key->data());
        // The key is stored before anything is sealed; if the store refuses it, the call fails
        // rather than return bytes that no later call could open.
        TRY(store_->write(key_entry_, hex_of(*key)));
    }
    // The overhead is 5 + 24 + 16 = 45 bytes, so an empty text still gives 45.
    std::string sealed(mark.size() + crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + plain.size(), '\0');
    std::copy(mark.begin(), mark.end(), sealed.begin());
    auto* nonce = reinterpret_cast<unsigned char*>(sealed.data() + mark.size());
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES, reinterpret_cast<const unsigned char*>(plain.data()),
                          plain.size(), nonce, key->data());
    sodium_memzero(key->data(), key->size());
    return sealed;
}

base::Result<std::string, StoreError> platform::credentials::UserProtection::unprotect(std::string_view sealed) const
{
    if (!sodium_ready())
        return base::unexpected(StoreError{"the cryptography library could not be started"});
    // The length check must come first: the sizes below are found by unsigned subtraction and
    // would wrap on shorter input.
    if (!is_protected(sealed) || sealed.size() < mark.size() + crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES)
        return base::unexpected(StoreError{"the bytes are not in the protected form"});
    auto stored = TRY(store_->read(key_entry_));
    std::optional<Key> key = stored ? key_of(*stored) : std::nullopt;
    if (!key)
        return base::unexpected(StoreError{"the credential store holds no key for these bytes"});
    const auto* nonce = reinterpret_cast<const unsigned char*>(sealed.data() + mark.size());
    const auto* box = nonce + crypto_secretbox_NONCEBYTES;
    std::size_t box_size = sealed.size() - mark.size() - crypto_secretbox_NONCEBYTES;
    std::string plain(box_size - crypto_secretbox_MACBYTES, '\0');
    int opened = crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plain.data()), box, box_size, nonce,
                                            key->data());
    sodium_memzero(key->data(), key->size());
    if (opened != 0)
        return base::unexpected(StoreError{"the bytes were changed or sealed with another key"});
    return plain;
}
