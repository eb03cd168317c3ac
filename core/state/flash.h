#pragma once
// The one-shot message that the next rendered page shows, and how its kind is told.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace state {

struct Flash {
    Flash() = default;
    Flash(std::string id, bool error, std::optional<std::uint64_t> count = std::nullopt)
        : id(std::move(id)), error(error), count(count)
    {
    }

    std::string id; // a Fluent message id
    bool error = false; // shown as an error whatever its id
    std::optional<std::uint64_t> count; // the message's $count, which also picks its plural form
    std::optional<std::string> folder; // the message's $folder: a folder named as the system names it

    bool operator==(const Flash&) const = default;
};

// "error" when the error marker is set or the id begins "flash-error-", "error-" or "server-error-" or ends
// "-failed", "-missing" or "-not-cs2"; "success" otherwise.
std::string_view flash_kind(const Flash& flash);

} // namespace state
