/*
 * Translates between the page's JSON and the setup's own types, in both directions. Incoming
 * requests and events are checked value by value and refused with a text that names the fault.
 * Outgoing errors, screens, views and replies become objects with a tag (`kind`, `screen` or
 * `type`) and the fields of that case, built from one another: an update holds a screen, and a
 * screen may hold an error and the screen to go back to. Paths are checked for UTF-8 and refused,
 * while other texts that may hold stray bytes are repaired. text_of is the last step and writes
 * the finished value as text.
 */
#include "setup-shell/messages.h"

#include "base/json/writer.h"
#include "base/utf8.h"

#include <array>

namespace {

using namespace setup;
using namespace setup::shell;
namespace json = base::json;
namespace s = setup::screens;

// Joins several lambdas into one visitor by inheriting their call operators, so std::visit picks
// the lambda by the type the variant holds. Without a generic lambda among them, an alternative
// nobody handles does not compile.
template <typename... F> struct Overload : F... {
    using F::operator()...;
};
// Lets `Overload{...}` deduce its bases from the lambdas given to it.
template <typename... F> Overload(F...) -> Overload<F...>;

constexpr std::string_view invalid_path = "path contains invalid UTF-8 characters";

// These names are used both ways: sent to the page in screens, and compared with its text in
// operation_of. The return after the switch is reached only by a value outside the enumeration.
std::string_view operation_name(Operation operation)
{
    switch (operation) {
    case Operation::Install: return "install";
    case Operation::Update: return "update";
    case Operation::Repair: return "repair";
    case Operation::Uninstall: return "uninstall";
    }
    return "install";
}

std::string_view relation_name(Relation relation)
{
    switch (relation) {
    case Relation::Newer: return "newer";
    case Relation::Same: return "same";
    case Relation::Older: return "older";
    }
    return "same";
}

std::optional<Operation> operation_of(std::string_view name)
{
    // Compares with the names sent out, so both directions stay in step; a further operation must
    // be added to this list too, or the page could not request it. The match is exact, so
    // `Install` finds nothing.
    for (auto op : {Operation::Install, Operation::Update, Operation::Repair, Operation::Uninstall})
        if (operation_name(op) == name)
            return op;
    return std::nullopt;
}

// The article is part of the text, because the callers put it straight behind `invalid type: `.
std::string kind_text(json::RawKind kind)
{
    switch (kind) {
    case json::RawKind::null: return "null";
    case json::RawKind::boolean: return "a boolean";
    case json::RawKind::number: return "a number";
    case json::RawKind::string: return "a string";
    case json::RawKind::array: return "an array";
    case json::RawKind::object: return "an object";
    }
    return "a value";
}

// JSON null is refused here like any other type, unlike for `folder`, where null means absent. To
// leave a switch at its default, the page must omit it.
base::Result<bool, std::string> boolean_of(std::string_view name, const json::RawValue& value)
{
    if (!value.is_boolean())
        return base::unexpected("invalid type: " + kind_text(value.kind()) + ", expected a boolean for `" +
                                std::string(name) + "`");
    return value.boolean();
}

// The five values in table order, each nothing when absent.
base::Result<StartRequest, std::string> from_values(std::array<const json::RawValue*, 5> values)
{
    // The operation is the one field without which there is no request; the other four may be
    // missing.
    if (values[0] == nullptr)
        return base::unexpected(std::string("missing field `operation`"));
    if (!values[0]->is_string())
        return base::unexpected("invalid type: " + kind_text(values[0]->kind()) + ", expected a string for `operation`");
    auto operation = operation_of(values[0]->string());
    if (!operation)
        return base::unexpected("unknown variant " + json::backquoted_name(values[0]->string()) +
                                ", expected one of `install`, `update`, `repair`, `uninstall`");
    // Fields not set below keep the defaults of StartRequest.
    StartRequest request{.operation = *operation};
    if (values[1] != nullptr && !values[1]->is_null()) {
        if (!values[1]->is_string())
            return base::unexpected("invalid type: " + kind_text(values[1]->kind()) + ", expected a string for `folder`");
        request.folder = std::filesystem::path(std::string(values[1]->string()));
    }
    // TRY leaves this function with the refusal when the value is no boolean, so no half-read
    // request gets out.
    if (values[2] != nullptr)
        request.desktop_shortcut = TRY(boolean_of("desktopShortcut", *values[2]));
    if (values[3] != nullptr)
        request.editor = TRY(boolean_of("editor", *values[3]));
    if (values[4] != nullptr)
        request.purge = TRY(boolean_of("purge", *values[4]));
    return request;
}

json::Value optional_text(const std::optional<std::string>& text)
{
    // An absent text is sent as null and not left out, so the page finds the key either way.
    return text ? json::Value(*text) : json::Value(nullptr);
}

json::Value texts_json(const texts::TextsMap& map)
{
    json::Object object;
    for (const auto& [key, text] : map)
        object.insert_or_assign(key, text);
    return object;
}

bool is_utf8(std::string_view text)
{
    // Asks the JSON writer itself, so what passes here is what the writer will accept later in
    // text_of.
    return json::to_text(json::Value(text)).has_value();
}

} // namespace

base::Result<StartRequest, std::string> setup::shell::read_start_request(const base::json::RawValue& value)
{
    // The order ties three places together: the positions of the array form, this table and the
    // indexes in from_values. Moving one name means changing all of them.
    static constexpr std::array<std::string_view, 5> names = {"operation", "folder", "desktopShortcut", "editor", "purge"};
    // Starts as null pointers, which mean absent; a field given as JSON null has a pointer to that
    // null.
    std::array<const json::RawValue*, 5> values{};
    // The array form gives the fields by position: `["install", null, true]` asks for an install
    // without a folder of its own and with the desktop shortcut, and leaves `editor` and `purge`
    // at their defaults. Skipping a field in the middle is possible only for the folder, as null.
    if (value.is_array()) {
        auto elements = value.elements();
        // This bound also keeps the loop below inside the five slots.
        if (elements.empty() || elements.size() > 5)
            return base::unexpected("invalid length " + std::to_string(elements.size()) + ", expected 1 to 5 elements");
        // The slots point into `value`, which must outlive from_values; the request built there
        // holds its own copies.
        for (std::size_t i = 0; i < elements.size(); ++i)
            values[i] = &elements[i];
        return from_values(values);
    }
    if (!value.is_object())
        return base::unexpected("invalid type: " + kind_text(value.kind()) + ", expected struct StartRequest");
    // Members with names outside the table are passed over without a refusal.
    for (const auto& member : value.members()) {
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (member.name() != names[i])
                continue;
            // `{"purge": true, "purge": false}` is refused here instead of letting one of the two
            // win. A first value of null counts as well, since its pointer is set.
            if (values[i] != nullptr)
                return base::unexpected("duplicate field `" + std::string(names[i]) + "`");
            values[i] = &member.value;
        }
    }
    return from_values(values);
}

base::Result<UiEvent, std::string> setup::shell::read_ui_event(const base::json::RawValue& value)
{
    if (!value.is_string())
        return base::unexpected("invalid type: " + kind_text(value.kind()) + ", expected a string");
    static constexpr std::pair<std::string_view, UiEvent> events[] = {{"next", UiEvent::Next},
                                                                      {"back", UiEvent::Back},
                                                                      {"retry", UiEvent::Retry},
                                                                      {"ask_uninstall", UiEvent::AskUninstall},
                                                                      {"cancel", UiEvent::Cancel}};
    // Compared letter by letter, so `Next` is unknown. An event added to the table must also go
    // into the refusal's list below and into to_flow_input.
    for (const auto& [name, event] : events)
        if (value.string() == name)
            return event;
    return base::unexpected("unknown variant " + base::json::backquoted_name(value.string()) +
                            ", expected one of `next`, `back`, `retry`, `ask_uninstall`, `cancel`");
}

setup::FlowInput setup::shell::to_flow_input(UiEvent event)
{
    // The flow takes a type of its own for each event, so this is a plain one-to-one mapping; the
    // last return is only for a value outside the enumeration.
    switch (event) {
    case UiEvent::Next: return flow_input::Next{};
    case UiEvent::Back: return flow_input::Back{};
    case UiEvent::Retry: return flow_input::Retry{};
    case UiEvent::AskUninstall: return flow_input::AskUninstall{};
    case UiEvent::Cancel: return flow_input::Cancel{};
    }
    return flow_input::Next{};
}

base::json::Value setup::shell::to_json(const SetupError& error)
{
    // Starts the object of each error with its `kind`, by which the page can tell the errors
    // apart; errors with details add their fields to it.
    auto tagged = [](std::string_view kind) {
        json::Object object;
        object.insert_or_assign("kind", kind);
        return object;
    };
    // The lambdas must all return the same type for std::visit, here the object, which becomes a
    // value on return.
    return std::visit(Overload{
                          [&](const NoSpace& e) {
                              auto o = tagged("no_space");
                              o.insert_or_assign("missing_bytes", e.missing_bytes);
                              return o;
                          },
                          [&](const DiskFull&) { return tagged("disk_full"); },
                          [&](const NotWritable&) { return tagged("not_writable"); },
                          [&](const CorruptPayload&) { return tagged("corrupt_payload"); },
                          [&](const InstallerFailed& e) {
                              auto o = tagged("installer_failed");
                              o.insert_or_assign("code", e.code);
                              return o;
                          },
                          [&](const UninstallFailed& e) {
                              auto o = tagged("uninstall_failed");
                              o.insert_or_assign("code", e.code);
                              return o;
                          },
                          [&](const TakeoverFailed&) { return tagged("takeover_failed"); },
                          [&](const TakeoverLeft& e) {
                              auto o = tagged("takeover_left");
                              // A folder named by a registry text may hold bytes that are not UTF-8; the screen
                              // must still be sendable.
                              o.insert_or_assign("folder", base::utf8_replace_invalid(e.folder));
                              return o;
                          },
                          [&](const Io&) { return tagged("io"); },
                          [&](const EditorNotPlaced& e) {
                              auto o = tagged("editor_not_placed");
                              // Repaired like the folder above, since one bad byte would make the
                              // writer refuse the whole screen.
                              o.insert_or_assign("launcher_version", base::utf8_replace_invalid(e.launcher_version));
                              using Cause = EditorNotPlaced::Cause;
                              // A cause other than the two tested is sent as `io`.
                              o.insert_or_assign("cause", e.cause == Cause::DiskFull      ? "disk_full"
                                                          : e.cause == Cause::NotWritable ? "not_writable"
                                                                                          : "io");
                              return o;
                          },
                      },
                      error);
}

base::json::Value setup::shell::to_json(const Screen& screen)
{
    json::Object o;
    // Each screen carries its name; the visit below adds fields only for the screens that have
    // some. The generic lambda at the end takes the rest, so a new screen with fields of its own
    // compiles without a case here, but its fields are not sent.
    o.insert_or_assign("screen", screen_name(screen));
    std::visit(Overload{
                   [&](const s::Installing& i) {
                       o.insert_or_assign("operation", operation_name(i.operation));
                       // The screen to return to is encoded by this same function and nested
                       // whole, so a chain of screens goes as deep as their `back` links do.
                       o.insert_or_assign("back", to_json(i.back.get()));
                   },
                   [&](const s::Done& d) { o.insert_or_assign("operation", operation_name(d.operation)); },
                   [&](const s::Manage& m) { o.insert_or_assign("relation", relation_name(m.relation)); },
                   [&](const s::AppRunning& a) {
                       o.insert_or_assign("then", operation_name(a.then));
                       o.insert_or_assign("back", to_json(a.back.get()));
                   },
                   [&](const s::ConfirmUninstall& c) {
                       // Here the way back may be missing; null then tells the page that there is
                       // none.
                       o.insert_or_assign("back", c.back ? to_json(c.back->get()) : json::Value(nullptr));
                   },
                   [&](const s::Failed& f) {
                       o.insert_or_assign("error", to_json(f.error));
                       o.insert_or_assign("retry", operation_name(f.retry));
                       o.insert_or_assign("back", to_json(f.back.get()));
                   },
                   [](const auto&) {},
               },
               screen.value);
    return o;
}

base::json::Value setup::shell::to_json(const View& view)
{
    json::Object o;
    o.insert_or_assign("screen", to_json(view.screen));
    o.insert_or_assign("texts", texts_json(view.texts));
    return o;
}

base::json::Value setup::shell::to_json(const Update& update)
{
    json::Object o;
    std::visit(Overload{
                   [&](const ProgressUpdate& p) {
                       o.insert_or_assign("type", "progress");
                       o.insert_or_assign("target", p.target);
                       o.insert_or_assign("phase_text", p.phase_text);
                       // Null when there is no estimate to show.
                       o.insert_or_assign("eta_text", optional_text(p.eta_text));
                   },
                   [&](const ViewUpdate& v) {
                       o.insert_or_assign("type", "view");
                       // Screen and texts lie directly beside `type`, not in a `view` object of
                       // their own as in the boot reply.
                       o.insert_or_assign("screen", to_json(v.view.screen));
                       o.insert_or_assign("texts", texts_json(v.view.texts));
                   },
               },
               update);
    return o;
}

base::Result<base::json::Value, std::string> setup::shell::path_json(const std::filesystem::path& path)
{
    // A path is refused, not repaired: with replaced bytes it would name another folder, and the
    // page may send it back as the install folder.
    if (!is_utf8(path.native()))
        return base::unexpected(std::string(invalid_path));
    return json::Value(path.native());
}

base::Result<base::json::Value, std::string> setup::shell::to_json(const BootReply& reply)
{
    json::Object o;
    o.insert_or_assign("lang", reply.lang);
    o.insert_or_assign("texts", texts_json(reply.texts));
    o.insert_or_assign("version", optional_text(reply.version));
    o.insert_or_assign("installed_version", optional_text(reply.installed_version));
    // The only field that can turn the boot reply into a refusal; TRY then returns the text of
    // path_json.
    o.insert_or_assign("default_folder", TRY(path_json(reply.default_folder)));
    o.insert_or_assign("needed_bytes", reply.needed_bytes);
    o.insert_or_assign("view", to_json(reply.view));
    return json::Value(std::move(o));
}

base::Result<base::json::Value, std::string> setup::shell::to_json(const FolderReply& reply)
{
    json::Object check;
    check.insert_or_assign("path", TRY(path_json(reply.check.path)));
    check.insert_or_assign("appended", reply.check.appended);
    // Null stands for an amount of free space that is not known, which differs from 0, a full
    // disk.
    check.insert_or_assign("free_bytes", reply.check.free_bytes ? json::Value(*reply.check.free_bytes) : json::Value(nullptr));
    // Stays null when the check found no problem. Otherwise it becomes an object with a `kind`,
    // and for too little space also the missing bytes.
    json::Value problem = nullptr;
    if (reply.check.problem) {
        json::Object p;
        std::visit(Overload{
                       [&](const NotAbsolute&) { p.insert_or_assign("kind", "not_absolute"); },
                       [&](const FolderNotWritable&) { p.insert_or_assign("kind", "not_writable"); },
                       [&](const FolderNoSpace& n) {
                           p.insert_or_assign("kind", "no_space");
                           p.insert_or_assign("missing_bytes", n.missing_bytes);
                       },
                   },
                   *reply.check.problem);
        problem = std::move(p);
    }
    check.insert_or_assign("problem", std::move(problem));
    json::Object o;
    o.insert_or_assign("check", std::move(check));
    o.insert_or_assign("texts", texts_json(reply.texts));
    return json::Value(std::move(o));
}

std::string setup::shell::text_of(const base::json::Value& value)
{
    // A value the writer refuses comes out as `null` without any error, so texts that may not be
    // UTF-8 have to be checked or repaired before they get here, as path_json and the error
    // encoding do.
    return json::to_text(value, {.whole_doubles = json::WholeDoubles::bare}).value_or("null");
}
