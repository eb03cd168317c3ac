/*
 * Maps server failures to stable text codes and back, and builds message ids from those codes. All
 * three functions rest on one table whose positions must match the enumeration's values.
 */
#include "core/error/server_error.h"

#include <algorithm>
#include <array>

namespace {

// Indexed by the enumeration's value; the order is the enumeration's.
constexpr std::array<std::string_view, 33> codes = {
    "offline",         "no_release",          "signature",          "disk_full",      "write_denied",
    "no_links",        "file_missing",        "cs2_missing",        "cs2_updating",   "signed_out",
    "upgrade_required", "api_unreachable",    "steamclient_missing", "layer_no_drive", "port_busy",
    "exited",          "timeout",             "plugin_missing",     "password_overridden", "newer_program",
    "bad_address",     "unreachable",         "refused_password",   "plugin_too_old", "launcher_too_old",
    "token_refused",   "play_no_session",     "target_not_found",   "target_no_map",
    "ended",           "answer_too_large",    "answer_endless",      "download_slow",
};

} // namespace

std::string_view web::error::server_error_code(server::ServerFailure failure)
{
    auto index = static_cast<std::size_t>(failure);
    // A negative value becomes a huge index in the cast, so this one comparison catches values out
    // of range on either side.
    return index < codes.size() ? codes[index] : codes[0];
}

std::optional<server::ServerFailure> web::error::server_failure_of_code(std::string_view code)
{
    auto found = std::find(codes.begin(), codes.end(), code);
    if (code.empty() || found == codes.end())
        return std::nullopt;
    // The position in the table is the enumeration's value: "write_denied" stands at index 4 and
    // gives the failure with value 4.
    return static_cast<server::ServerFailure>(found - codes.begin());
}

std::string web::error::server_error_id(server::ServerFailure failure)
{
    // Copied into a string because the table's text is constant: "write_denied" becomes
    // "server-error-write-denied".
    std::string code(server_error_code(failure));
    std::replace(code.begin(), code.end(), '_', '-');
    return "server-error-" + code;
}
