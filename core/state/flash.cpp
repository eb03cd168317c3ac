/*
 * Sorts a flash by its id: "demo-missing" is an error, but "missing-demo" is a success unless its
 * marker is set.
 */
#include "core/state/flash.h"

std::string_view state::flash_kind(const Flash& flash)
{
    std::string_view id = flash.id;
    bool error = flash.error || id.starts_with("flash-error-") || id.starts_with("error-") ||
                 id.starts_with("server-error-") || id.ends_with("-failed") || id.ends_with("-missing") ||
                 id.ends_with("-not-cs2");
    return error ? "error" : "success";
}
