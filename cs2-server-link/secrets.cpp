/*
 * Turns a ServerSecrets into one line of JSON and back. secrets_record drives the reading and
 * encode_secrets the writing, so a member added to one needs its counterpart in the other.
 * write_secrets encodes first and touches the disk only when that worked.
 */
#include "cs2-server-link/secrets.h"

#include "cs2-server-link/fs.h"

#include "base/file.h"
#include "base/json/parse.h"
#include "base/json/readers.h"
#include "base/json/record.h"
#include "base/json/writer.h"

namespace secrets = server_link::secrets;

namespace {

constexpr base::json::Record<secrets::ServerSecrets, 3> secrets_record{"ServerSecrets", {
    base::json::required<&secrets::ServerSecrets::rcon_password, base::json::read_text>("rcon_password"),
    base::json::optional<&secrets::ServerSecrets::join_password, base::json::read_text>("join_password"),
    base::json::defaulted<&secrets::ServerSecrets::refused, base::json::read_bool>("refused"),
}};

} // namespace

std::string secrets::encode_secrets(const ServerSecrets& secrets)
{
    base::json::Writer out;
    out.begin_object();
    out.key("rcon_password").string(secrets.rcon_password);
    // The two members left out here are the ones the record does not require, so a file with just
    // rcon_password reads back.
    if (secrets.join_password)
        out.key("join_password").string(*secrets.join_password);
    if (secrets.refused)
        out.key("refused").boolean(true);
    out.end_object();
    // Passwords typed by the player are UTF-8 by the time they reach here; a failure would be a fault upstream.
    auto text = std::move(out).finish();
    // An empty string stands for failure; it cannot be mistaken for a record, since a finished one
    // ends in a line feed.
    return text ? *text + "\n" : std::string();
}

std::optional<secrets::ServerSecrets> secrets::read_secrets(const std::filesystem::path& path)
{
    auto bytes = base::read_file(path);
    if (!bytes)
        return std::nullopt;
    auto document = base::json::parse(*bytes);
    if (!document)
        return std::nullopt;
    auto record = secrets_record.read(document->root());
    if (!record)
        return std::nullopt;
    return record.release_value();
}

base::Result<void, base::IoError> secrets::write_secrets(const std::filesystem::path& path, const ServerSecrets& secrets)
{
    auto text = encode_secrets(secrets);
    // Stops before the write, so a failed encoding never replaces stored passwords with an empty
    // file.
    if (text.empty())
        return base::unexpected(base::IoError{"encode", path, std::make_error_code(std::errc::invalid_argument)});
    return server_link::fs::write_atomically(path, text);
}
