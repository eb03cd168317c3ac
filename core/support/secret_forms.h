#pragma once
// The forms under which a known secret (a token, a password) can appear in collected text: as it is, quoted the
// way debug log lines quote a text, and escaped inside a JSON string. The support bundle's scrubber masks every
// form, so that a secret that went through a log line or a JSON file is masked too.
#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace support::scrub {

// `text` escaped as debug log lines quote it (without the quotes): a backslash before '\\', '\'' and '"'; \t \n \r
// and \0; \u{hex} for every character that would not show (controls, format characters, separators, spaces other
// than U+0020, private use, unassigned code points) and for a combining mark at the very start. Other characters,
// and bytes that are not UTF-8, stay as they are.
std::string debug_escape(std::string_view text);

// `text` as it stands inside a JSON string (without the quotes): '"' and '\\' after a backslash, \b \f \n \r \t,
// \u00xx (lower-case) for the other characters below U+0020, everything else as it is.
std::string json_escape(std::string_view text);

// The forms of the secrets, made one at a time as the range is walked: for each secret in order, the secret, its
// debug form and its JSON form, each only when it has at least 6 characters (Unicode scalar values, not bytes), so
// that short values, which would blank out ordinary words, are never masked. A form repeats when escaping leaves
// the secret as it is.
class SecretForms {
public:
    explicit SecretForms(std::vector<std::string> secrets)
        : secrets_(std::move(secrets))
    {
    }

    class Iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = std::string;
        using difference_type = std::ptrdiff_t;

        Iterator() = default;

        const std::string& operator*() const { return form_; }
        const std::string* operator->() const { return &form_; }
        Iterator& operator++()
        {
            advance();
            return *this;
        }
        void operator++(int) { advance(); }
        bool operator==(std::default_sentinel_t) const { return forms_ == nullptr || secret_ == forms_->size(); }

    private:
        friend class SecretForms;
        explicit Iterator(const std::vector<std::string>* secrets);
        // Moves to the next candidate that is long enough, or to the end.
        void advance();

        const std::vector<std::string>* forms_ = nullptr;
        std::size_t secret_ = 0;
        int candidate_ = -1; // 0: as it is, 1: debug form, 2: JSON form
        std::string form_;
    };

    Iterator begin() const { return Iterator(&secrets_); }
    std::default_sentinel_t end() const { return {}; }

private:
    std::vector<std::string> secrets_;
};

// The forms of `secrets` (consumed), lazily and in order.
SecretForms secret_forms(std::vector<std::string> secrets);

} // namespace support::scrub
