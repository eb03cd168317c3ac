#pragma once
// The first line a render helper writes: the protocol and renderer versions it speaks and either the GPU it draws
// on or why it has none. The helper writes it and the launcher's showcase reads it; it lives with the render helper,
// in a library that needs nothing but base, so the launcher reads it without any of the renderer's code.
#include "base/json/raw_error.h"
#include "base/json/raw_value.h"
#include "base/result.h"

#include <cstdint>
#include <optional>
#include <string>

namespace render::helper {

struct Hello {
    std::uint32_t protocol = 0;
    std::uint32_t renderer = 0; // version of the helper's renderer
    std::optional<std::string> adapter; // the GPU adapter's name, when a device was made
    std::optional<std::string> backend; // the GPU API in use, when a device was made
    std::optional<std::string> error; // "no_device" when no device could be made
    std::optional<std::string> detail; // the device error in its text form
    bool operator==(const Hello&) const = default;
};

// The greeting from an object (members in any order, unknown ones skipped, absent or null texts as none) or from
// an array of the members in the order above, which may end after `renderer`. Fails with the JSON layer's text
// when `protocol` or `renderer` is missing, a member is named twice, or a value has another type or range.
base::Result<Hello, base::json::RawError> read_hello(const base::json::RawValue& value);

} // namespace render::helper
