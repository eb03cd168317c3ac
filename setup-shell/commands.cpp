/*
 * Turns a named call with JSON arguments from the setup page into one operation of the shell or
 * the window, and sends back one answer. run_command parses the arguments first, so text that is
 * not JSON is refused before the name is looked at. Each branch then checks its own arguments,
 * calls the shell and returns. Branches that hand work to the window's background runner capture
 * the shell, the reply and copies of their arguments, since the parsed JSON ends with the call.
 */
#include "setup-shell/commands.h"

#include "base/json/parse.h"

#include <spdlog/spdlog.h>

namespace {

namespace fs = std::filesystem;
namespace json = base::json;
using namespace setup::shell;

// The named argument of a call; the refusal names the command and the argument.
base::Result<const json::RawValue*, std::string> argument(std::string_view command, const json::RawValue& args,
                                                          std::string_view name, bool optional = false)
{
    // Arguments that are not an object count as having no keys. With `optional` set a missing key
    // gives a null pointer instead of a refusal, so such a caller must test the pointer. A key
    // whose value is JSON null is present and comes back as a value.
    const json::RawValue* value = args.is_object() ? args.find(name) : nullptr;
    if (value == nullptr && !optional)
        return base::unexpected("invalid args `" + std::string(name) + "` for command `" + std::string(command) +
                                "`: command " + std::string(command) + " missing required key " + std::string(name));
    return value;
}

// For an argument that is there but has the wrong form; a missing one gets its text from
// `argument`.
std::string refused(std::string_view command, std::string_view name, const std::string& fault)
{
    return "invalid args `" + std::string(name) + "` for command `" + std::string(command) + "`: " + fault;
}

// The answer of commands that have nothing to tell but that they were carried out.
const std::string null_json = "null";

} // namespace

std::optional<fs::path> setup::shell::picker_start(const std::optional<fs::path>& current)
{
    if (!current)
        return std::nullopt;
    // Climbs from the wanted folder to the nearest one that exists: for `/home/a/games/new`, where
    // only `/home/a` is there, the answer is `/home/a`. A relative path runs out of parents and
    // ends empty.
    for (fs::path folder = *current; !folder.empty(); folder = folder.parent_path()) {
        std::error_code ec;
        if (fs::is_directory(folder, ec))
            return folder;
        // A root is its own parent, so without this stop the loop would never end on a root that
        // cannot be read as a folder.
        if (folder == folder.parent_path())
            break;
    }
    return std::nullopt;
}

void setup::shell::run_command(const std::shared_ptr<Shell>& shell, const CommandWindow& window, std::string_view name,
                               std::string_view args_json, CommandReply reply)
{
    // A call without arguments is read as JSON null, so commands that need none still run.
    // Repeated names pass the parser here, which leaves it to the reader of the start request to
    // refuse them with a text that names the field.
    auto parsed = json::parse(args_json.empty() ? std::string_view("null") : args_json,
                              {.duplicates = json::DuplicateNames::allow});
    if (!parsed) {
        reply.reject("the arguments of `" + std::string(name) + "` are not JSON");
        return;
    }
    const json::RawValue& args = parsed->root();

    if (name == "boot") {
        auto channel = argument(name, args, "onUpdate");
        if (!channel) {
            reply.reject(channel.error());
            return;
        }
        // The pointer is not null here, because a missing key was refused above; a JSON null still
        // ends in this refusal.
        if (!(*channel)->is_string()) {
            reply.reject(refused(name, "onUpdate", "invalid type: expected a channel"));
            return;
        }
        auto answer = shell->boot(std::string((*channel)->string()));
        if (!answer) {
            reply.reject(answer.error());
            return;
        }
        // Encoding can fail even after a successful boot, when the default folder's path is not
        // UTF-8.
        auto encoded = to_json(*answer);
        if (!encoded) {
            reply.reject(encoded.error());
            return;
        }
        reply.resolve(text_of(*encoded));
        return;
    }
    if (name == "quit") {
        shell->quit();
        reply.resolve(null_json);
        return;
    }
    if (name == "launch") {
        shell->launch();
        reply.resolve(null_json);
        return;
    }
    if (name == "dispatch") {
        auto event = argument(name, args, "event");
        if (!event) {
            reply.reject(event.error());
            return;
        }
        // The event is read completely before the shell is called, so an unknown one leaves the
        // flow where it was.
        auto read = read_ui_event(**event);
        if (!read) {
            reply.reject(refused(name, "event", read.error()));
            return;
        }
        shell->apply(to_flow_input(*read));
        reply.resolve(null_json);
        return;
    }
    if (name == "open_log") {
        auto note = shell->open_log();
        // The note goes out as a JSON string, null when the shell has none.
        reply.resolve(note ? text_of(base::json::Value(*note)) : null_json);
        return;
    }
    if (name == "open_url") {
        auto key = argument(name, args, "key");
        // Both faults share one branch: without the key the text comes from `argument`, otherwise
        // the value has the wrong type.
        if (!key || !(*key)->is_string()) {
            reply.reject(key ? refused(name, "key", "invalid type: expected a string") : key.error());
            return;
        }
        shell->open_url((*key)->string());
        reply.resolve(null_json);
        return;
    }
    if (name == "minimize") {
        // A window that will not minimize is no error for the page, which gets its null either
        // way.
        if (auto minimized = window.minimize(); !minimized)
            spdlog::debug("setup.commands: could not minimize error={}", minimized.error());
        reply.resolve(null_json);
        return;
    }
    if (name == "start") {
        auto value = argument(name, args, "request");
        if (!value) {
            reply.reject(value.error());
            return;
        }
        auto request = read_start_request(**value);
        if (!request) {
            reply.reject(refused(name, "request", request.error()));
            return;
        }
        // The request is checked before this point, so only the operation itself runs in the
        // background. The captured shared pointer keeps the shell alive until the work is done.
        window.in_background([shell, request = *request, reply] {
            auto started = shell->start(request);
            if (started)
                reply.resolve(null_json);
            else
                reply.reject(started.error());
        });
        return;
    }
    if (name == "check_folder") {
        auto path = argument(name, args, "path");
        if (!path || !(*path)->is_string()) {
            reply.reject(path ? refused(name, "path", "invalid type: expected a string") : path.error());
            return;
        }
        // The path is copied into a string of its own, because the value it comes from is gone
        // once this call returns.
        window.in_background([shell, folder = std::string((*path)->string()), reply] {
            auto answer = to_json(shell->check_folder(folder));
            if (answer)
                reply.resolve(text_of(*answer));
            else
                reply.reject(answer.error());
        });
        return;
    }
    if (name == "recheck") {
        window.in_background([shell, reply] {
            shell->recheck();
            reply.resolve(null_json);
        });
        return;
    }
    if (name == "close_running_app") {
        window.in_background([shell, reply] {
            auto closed = shell->close_running_app();
            if (closed)
                reply.resolve(null_json);
            else
                reply.reject(closed.error());
        });
        return;
    }
    if (name == "choose_folder") {
        // The one optional argument: a missing key and a JSON null both mean no wish, and `start`
        // stays empty.
        auto current = argument(name, args, "current", true);
        std::optional<fs::path> start;
        if (current && *current != nullptr && !(*current)->is_null()) {
            if (!(*current)->is_string()) {
                reply.reject(refused(name, "current", "invalid type: expected a string or null"));
                return;
            }
            start = fs::path(std::string((*current)->string()));
        }
        // The answer comes from the callback, possibly long after this call has returned, so the
        // reply is captured by copy. Closing the picker without a choice resolves with null and is
        // not a refusal.
        window.pick_folder(picker_start(start), [reply](std::optional<fs::path> picked) {
            if (!picked) {
                reply.resolve(null_json);
                return;
            }
            auto text = path_json(*picked);
            if (!text)
                reply.reject(text.error());
            else
                reply.resolve(text_of(*text));
        });
        return;
    }
    // Each branch above returns, so only a name that none of them knows gets here.
    reply.reject("command " + std::string(name) + " not found");
}
