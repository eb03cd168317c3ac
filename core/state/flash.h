#pragma once
// The one-shot message that the next rendered page shows, and how its kind is told.
#include <string>
#include <string_view>

namespace state {

struct Flash {
    std::string id; // a Fluent message id
    bool error = false; // shown as an error whatever its id

    bool operator==(const Flash&) const = default;
};

// "error" when the error marker is set or the id begins "flash-error-", "error-" or "server-error-" or ends
// "-failed", "-missing" or "-not-cs2"; "success" otherwise.
std::string_view flash_kind(const Flash& flash);

} // namespace state
