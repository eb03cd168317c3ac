#pragma once
// 128-bit identifiers: random ones made here, and the ids the web API and the pages hand us, read from any of
// their usual text forms and always written back in the one canonical form.
#include "base/io_error.h"
#include "base/result.h"

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace base {

struct UuidParseError {
    enum class Kind {
        InvalidLength,    // no text form has this length
        InvalidCharacter, // not a hexadecimal digit, or a hyphen, brace or prefix out of place
    };
    Kind kind;
    std::size_t offset; // of the bad character; the text's length for InvalidLength

    std::string to_string() const;
};

class Uuid {
public:
    using Bytes = std::array<std::uint8_t, 16>;

    // The nil UUID, all zero.
    constexpr Uuid() = default;
    constexpr explicit Uuid(const Bytes& bytes) : bytes_(bytes) {}

    // A random (version 4, RFC 4122 variant) UUID, or the error of reading the OS random generator.
    static Result<Uuid, IoError> v4();

    // Reads the forms "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx", the same in braces "{...}", the same behind the
    // prefix "urn:uuid:" (in any letter case), and 32 digits without hyphens; hexadecimal digits in either case.
    // Anything else, white space around the text included, is an error.
    static Result<Uuid, UuidParseError> parse(std::string_view text);

    // Lower-case hexadecimal in the groups 8-4-4-4-12 joined by "-", 36 characters.
    std::string to_string() const;

    constexpr const Bytes& bytes() const { return bytes_; }
    // The version number held in the high nibble of byte 6 (4 for random UUIDs).
    constexpr unsigned version() const { return bytes_[6] >> 4; }

    friend constexpr auto operator<=>(const Uuid&, const Uuid&) = default;

private:
    Bytes bytes_{};
};

} // namespace base
