/*
 * Turns the set-up file and the server's secrets file into values and back into JSON text, and
 * writes such text to a folder private to its owner. Reading is all or nothing: one known member
 * of the wrong type rejects the whole text, and a rejected set-up file is renamed aside so the
 * set-up can start again. A parsed set-up file keeps its complete top object next to the values;
 * passing that object to setup_file_text carries members unknown to this launcher through a
 * rewrite. The secrets are written from their values alone.
 */
#include "desktop/setup/setup_file.h"

#include "base/file.h"
#include "base/json/parse.h"
#include "base/json/writer.h"
#include "base/utf8.h"

#include <spdlog/spdlog.h>

#include <cerrno>
#include <chrono>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using base::json::Object;
using base::json::Value;

// Shared by both files. Nothing comes back whether the syntax, the nesting beyond 64 levels or the
// conversion to a value was at fault; callers treat these alike.
std::optional<base::json::Value> parse_value(std::string_view text)
{
    // Written twice, a member counts with its later value, as in the object a rewrite starts from.
    auto document = base::json::parse(text, {.max_depth = 64, .duplicates = base::json::DuplicateNames::allow});
    if (!document)
        return std::nullopt;
    auto value = base::json::read_json_value(document->root());
    if (!value)
        return std::nullopt;
    return std::move(*value);
}

// A boolean member that may be missing; nothing when it holds anything but a boolean.
std::optional<bool> flag(const Object& object, std::string_view name, bool fallback)
{
    // An explicit null is not a missing member: {"later": null} gives nothing and so rejects the
    // file, while {} gives the fallback.
    const Value* value = object.find(name);
    if (value == nullptr)
        return fallback;
    if (const bool* flag = value->get_if<bool>())
        return *flag;
    return std::nullopt;
}

// "cs2": absent or null is no folder; anything else must be an object with a string "root".
std::optional<std::optional<fs::path>> read_cs2(const Object& top)
{
    // The outer optional says whether the member is well formed, the inner one whether there is a
    // folder. That is why the inner type is spelled out here: a plain nullopt would mean a
    // malformed file. {"cs2": {}} is malformed, since "root" is missing.
    const Value* cs2 = top.find("cs2");
    if (cs2 == nullptr || cs2->is_null())
        return std::optional<fs::path>();
    const Object* object = cs2->get_if<Object>();
    const Value* root = object ? object->find("root") : nullptr;
    const std::string* text = root ? root->get_if<std::string>() : nullptr;
    if (text == nullptr)
        return std::nullopt;
    return std::optional<fs::path>(fs::path(*text));
}

// As in read_cs2, an empty choice is a good answer and nothing means malformed. A kind other than
// the two known words rejects the file instead of counting as no server.
std::optional<desktop::setup::ServerChoice> read_server(const Object& top)
{
    const Value* server = top.find("server");
    if (server == nullptr || server->is_null())
        return desktop::setup::ServerChoice();
    const Object* object = server->get_if<Object>();
    const Value* kind = object ? object->find("kind") : nullptr;
    const std::string* word = kind ? kind->get_if<std::string>() : nullptr;
    if (word == nullptr)
        return std::nullopt;
    if (*word == "local") {
        // A missing "autostart" counts as true, so a file that names only the local kind starts
        // the server with the launcher.
        auto autostart = flag(*object, "autostart", true);
        if (!autostart)
            return std::nullopt;
        return desktop::setup::ServerChoice(desktop::setup::Local{*autostart});
    }
    if (*word == "remote") {
        const Value* host = object->find("host");
        const Value* port = object->find("port");
        const std::string* host_text = host ? host->get_if<std::string>() : nullptr;
        const std::uint64_t* port_number = port ? port->get_if<std::uint64_t>() : nullptr;
        // The range is tested before the cast, which would otherwise wrap: 65536 would become port
        // 0. 65535 is still accepted.
        if (host_text == nullptr || port_number == nullptr || *port_number > 65535)
            return std::nullopt;
        return desktop::setup::ServerChoice(
            desktop::setup::Remote{*host_text, static_cast<std::uint16_t>(*port_number)});
    }
    return std::nullopt;
}

// serde-style removal from an ordered map: the last member takes the removed one's place.
std::optional<Value> take_member(Object& object, std::string_view name)
{
    // The members are moved out into a list, and the object is built anew from it even when the
    // name is not found. Taking b from a, b, c, d leaves a, d, c.
    std::vector<Object::Member> members(std::make_move_iterator(object.begin()), std::make_move_iterator(object.end()));
    std::optional<Value> taken;
    for (std::size_t i = 0; i < members.size(); ++i) {
        if (members[i].first != name)
            continue;
        taken = std::move(members[i].second);
        // Skipped for the last member, which would otherwise be moved onto itself before it is
        // dropped.
        if (i + 1 != members.size())
            members[i] = std::move(members.back());
        members.pop_back();
        break;
    }
    object = Object(std::move(members));
    return taken;
}

// The member's object when it holds one, else an empty object.
Object object_or_empty(std::optional<Value> value)
{
    if (value) {
        if (Object* object = value->get_if<Object>())
            return std::move(*object);
    }
    return Object();
}

// These words must stay the ones read_server accepts, or a file written here would be rejected at
// the next load.
std::string kind_word(const std::variant<desktop::setup::Local, desktop::setup::Remote>& choice)
{
    return std::holds_alternative<desktop::setup::Local>(choice) ? "local" : "remote";
}

// A missing file is the normal first start and is not logged. Any other read error is logged but
// has the same result, so callers cannot tell the two apart.
std::optional<std::string> read_text(const fs::path& file)
{
    auto bytes = base::read_file(file, desktop::setup::setup_file_limit);
    if (!bytes) {
        if (bytes.error().code != std::errc::no_such_file_or_directory)
            spdlog::warn("setup: the setup file cannot be read and counts as absent error={}",
                         bytes.error().to_string());
        return std::nullopt;
    }
    return std::move(*bytes);
}

// The data folder holds the session token and the server passwords: only its owner may look inside.
base::Result<void, base::IoError> make_private_folder(const fs::path& folder)
{
    // Parent folders get the default mode; only the last folder is made private. When there is no
    // parent path, ec stays clear and the test below passes.
    std::error_code ec;
    if (folder.has_parent_path())
        fs::create_directories(folder.parent_path(), ec);
    if (ec)
        return base::unexpected(base::IoError{"create", folder.parent_path(), ec});
    // mkdir is tried without looking first, so no other process can create the folder between a
    // look and the creation. EEXIST then leads to the checks on what is already there.
    if (::mkdir(folder.c_str(), 0700) == 0)
        return {};
    if (errno != EEXIST)
        return base::unexpected(base::io_error_from_errno("create", folder));
    // EEXIST also comes back when a plain file has the name, so the kind must be examined before
    // the folder is used.
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0)
        return base::unexpected(base::io_error_from_errno("examine", folder));
    if (!S_ISDIR(st.st_mode))
        return base::unexpected(base::IoError{"create", folder, std::make_error_code(std::errc::not_a_directory)});
    // Takes rights away from group and others and adds none: 0755 becomes 0700, 0500 stays as it
    // is. chmod runs only when such rights exist and the folder belongs to this user.
    if (st.st_uid == ::getuid() && (st.st_mode & 077) != 0 && ::chmod(folder.c_str(), st.st_mode & 0700) != 0)
        return base::unexpected(base::io_error_from_errno("set the mode of", folder));
    return {};
}

} // namespace

fs::path desktop::setup::setup_file_path(const fs::path& folder, std::string_view word)
{
    return folder / ("setup-" + std::string(word) + ".json");
}

fs::path desktop::setup::secrets_file_path(const fs::path& folder, std::string_view word)
{
    return folder / ("server-secret-" + std::string(word) + ".json");
}

// The prefix and the ending must match those write_private_file gives to remove_gone_temporaries,
// or temporaries left by ended runs would not be found.
std::string desktop::setup::temporary_name(const fs::path& target)
{
    return base::process_temporary_name(target.filename().string() + ".", ".tmp");
}

std::optional<desktop::setup::SetupFile> desktop::setup::parse_setup_file(std::string_view text)
{
    auto value = parse_value(text);
    // Points into `value`, which must live until the members are moved out at the end.
    Object* top = value ? value->get_if<Object>() : nullptr;
    if (top == nullptr)
        return std::nullopt;
    // Only version 1 is read. A missing version, a text "1" or a 2 rejects the file before any
    // other member is looked at.
    const Value* version = top->find("version");
    const std::uint64_t* number = version ? version->get_if<std::uint64_t>() : nullptr;
    if (number == nullptr || *number != 1)
        return std::nullopt;
    auto cs2 = read_cs2(*top);
    auto server = read_server(*top);
    auto later = flag(*top, "later", false);
    auto done = flag(*top, "done", false);
    // These tests are on the outer optionals: no folder, no server and a false flag all pass, and
    // only malformed members stop here.
    if (!cs2 || !server || !later || !done)
        return std::nullopt;
    // The readers above have copied what they need, so the top object can now be handed over whole
    // for a later setup_file_text.
    return SetupFile{{std::move(*cs2), std::move(*server), *later, *done}, std::move(*top)};
}

// An absent or unreadable file gives the default result and stays where it is. Only a file that
// was read but not understood is moved aside, and its new path is returned only when the move
// worked.
desktop::setup::LoadedSetupFile desktop::setup::load_setup_file(const fs::path& file)
{
    auto text = read_text(file);
    if (!text)
        return {};
    if (auto parsed = parse_setup_file(*text))
        return {std::move(*parsed), std::nullopt};
    // Seconds since 1970 go into the name, so files broken at different times are kept side by
    // side: "setup-x.json" becomes "setup-x.json.broken-1700000000". The += adds to the file name,
    // where / would start a new path part.
    const auto now = std::chrono::duration_cast<std::chrono::seconds>(
        std::chrono::system_clock::now().time_since_epoch());
    fs::path aside = file;
    aside += ".broken-" + std::to_string(now.count());
    const char* reason = text->empty() ? "the file is empty" : "the file is no setup file this launcher reads";
    std::error_code ec;
    fs::rename(file, aside, ec);
    if (ec) {
        spdlog::error("setup: the setup file is broken and could not be kept aside; the set-up starts again "
                      "error={} move={}",
                      reason, ec.message());
        return {};
    }
    spdlog::error("setup: the setup file is broken; the set-up starts again and the file is kept aside error={} "
                  "aside={}",
                  reason, aside.string());
    return {SetupFile{}, std::move(aside)};
}

// Takes the object a file was parsed into, or an empty one for a new file, and puts the values
// over it. Members it does not name are written back unchanged.
std::string desktop::setup::setup_file_text(Object members, const SetupValues& values)
{
    members.insert_or_assign("version", Value(1));

    // Taken out even when there is no folder to write, so a cleared choice disappears from the
    // file. With a folder, the old object is reused and only its "root" is replaced.
    std::optional<Value> cs2 = take_member(members, "cs2");
    if (values.cs2_root) {
        Object folder = object_or_empty(std::move(cs2));
        // A Linux path may hold any bytes, while JSON text must be UTF-8; bad bytes are replaced
        // here so that the writing below succeeds.
        folder.insert_or_assign("root", Value(base::utf8_replace_invalid(values.cs2_root->string())));
        members.insert_or_assign("cs2", Value(std::move(folder)));
    }

    std::optional<Value> server = take_member(members, "server");
    if (values.server) {
        Object choice;
        // The old object is reused only when its kind is unchanged. Going from remote to local
        // thus starts from an empty object and leaves no old host and port behind, while local to
        // local keeps members not known here.
        if (server) {
            if (Object* old = server->get_if<Object>()) {
                const Value* kind = old->find("kind");
                if (kind && kind->get_if<std::string>() && *kind->get_if<std::string>() == kind_word(*values.server))
                    choice = std::move(*old);
            }
        }
        choice.insert_or_assign("kind", Value(kind_word(*values.server)));
        if (const auto* local = std::get_if<Local>(&*values.server)) {
            choice.insert_or_assign("autostart", Value(local->autostart));
        } else {
            const auto& remote = std::get<Remote>(*values.server);
            choice.insert_or_assign("host", Value(remote.host));
            choice.insert_or_assign("port", Value(remote.port));
        }
        members.insert_or_assign("server", Value(std::move(choice)));
    }

    // Written even when false, although a missing flag would read the same.
    members.insert_or_assign("later", Value(values.later));
    members.insert_or_assign("done", Value(values.done));
    // Every text in the tree is UTF-8 (read from a checked file or repaired above), so writing cannot fail.
    auto text = base::json::to_text(Value(std::move(members)), {.layout = base::json::Layout::pretty});
    return *text + "\n";
}

// Only "rcon_password" is required, and an empty text is accepted for it. "join_password" may be
// missing or null, but another type rejects the whole text, as does a "refused" that is no
// boolean.
std::optional<ports::ServerSecrets> desktop::setup::parse_secrets(std::string_view text)
{
    auto value = parse_value(text);
    const Object* top = value ? value->get_if<Object>() : nullptr;
    if (top == nullptr)
        return std::nullopt;
    const Value* rcon = top->find("rcon_password");
    if (rcon == nullptr || !rcon->get_if<std::string>())
        return std::nullopt;
    ports::ServerSecrets secrets;
    secrets.rcon_password = *rcon->get_if<std::string>();
    if (const Value* join = top->find("join_password"); join && !join->is_null()) {
        if (!join->get_if<std::string>())
            return std::nullopt;
        secrets.join_password = *join->get_if<std::string>();
    }
    auto refused = flag(*top, "refused", false);
    if (!refused)
        return std::nullopt;
    secrets.refused = *refused;
    return secrets;
}

std::string desktop::setup::secrets_text(const ports::ServerSecrets& secrets)
{
    Object object;
    object.insert_or_assign("rcon_password", Value(secrets.rcon_password));
    // Left out when unset, as is "refused" when false; parse_secrets reads the missing members
    // back as the same values.
    if (secrets.join_password)
        object.insert_or_assign("join_password", Value(*secrets.join_password));
    if (secrets.refused)
        object.insert_or_assign("refused", Value(true));
    auto text = base::json::to_text(Value(std::move(object)));
    // A password that came in as something other than UTF-8 is written with its bad bytes replaced.
    if (!text) {
        // Works on a copy, so the caller's secrets keep their bytes. The call below goes one level
        // deep: after the repair both passwords are valid UTF-8 and the text can be written.
        ports::ServerSecrets repaired = secrets;
        repaired.rcon_password = base::utf8_replace_invalid(secrets.rcon_password);
        if (secrets.join_password)
            repaired.join_password = base::utf8_replace_invalid(*secrets.join_password);
        return secrets_text(repaired);
    }
    return *text + "\n";
}

// The folder comes first: the clean-up and the write both work inside it, and an error there ends
// the call before any byte is written.
base::Result<void, base::IoError> desktop::setup::write_private_file(const fs::path& file, std::string_view bytes)
{
    TRY(make_private_folder(file.parent_path()));
    base::remove_gone_temporaries(file.parent_path(), file.filename().string() + ".", ".tmp");
    // Mode 0600 lets only the owner read and write the file, whatever the mode of a file that was
    // there before.
    return base::write_file_atomic(file, bytes, temporary_name(file), {.mode = 0600});
}
