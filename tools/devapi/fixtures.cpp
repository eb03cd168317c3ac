/*
 * Loads a folder of test answers and picks the one that fits a request. `load` reads the manifest,
 * turns each entry into a checked route through `read_route`, and stops at the first error, so a
 * loaded object holds no half-read route. `match` then walks the routes in manifest order, and
 * `fill_file_template` turns a body name with braces into a file name from the path's values. The
 * file readers resolve names against the folder that `load` sets first.
 */
#include "tools/devapi/fixtures.h"

#include "tools/devapi/json_access.h"

#include "base/file.h"

#include <algorithm>
#include <set>

namespace {

using base::json::Object;
using base::json::Value;
using devapi::FixtureError;

// The most read of one fixture: JSON the tests ship, some KB each.
constexpr std::uintmax_t fixture_file_limit = std::uintmax_t{64} << 20;

// The index counts from zero, so the third entry of `routes` is reported as "route 2".
FixtureError route_error(std::size_t index, const std::string& message)
{
    return { "manifest.json: route " + std::to_string(index) + ": " + message };
}

// An opening brace alone decides: a name with just a "}" counts as a fixed file name and is looked
// up as it stands.
bool has_template(std::string_view text)
{
    return text.find('{') != std::string_view::npos;
}

// The "{name}" parts of a template, or none when a brace is left open.
std::optional<std::vector<std::string>> template_names(std::string_view text)
{
    // Each turn cuts the text after the closing brace, so "{a}/{b}.json" gives "a", then "b". A
    // text without braces gives an empty list, which differs from the nullopt of a broken
    // template.
    std::vector<std::string> names;
    for (;;) {
        auto open = text.find('{');
        if (open == std::string_view::npos)
            return names;
        auto close = text.find('}', open);
        // An empty "{}" is refused like an open brace, since it names no segment.
        if (close == std::string_view::npos || close == open + 1)
            return std::nullopt;
        names.emplace_back(text.substr(open + 1, close - open - 1));
        text.remove_prefix(close + 1);
    }
}

// Checks run in the order the answer depends on them: members, method and path, query and access,
// then either the handler or the static answer. `fixtures` needs only its folder by now, as it
// serves to read body files.
base::Result<devapi::FixtureRoute, FixtureError> read_route(
    const devapi::Fixtures& fixtures, std::size_t index, const Value& value,
    const std::function<bool(std::string_view)>& handler_exists)
{
    static const std::set<std::string_view> known
        = { "method", "path", "query", "public", "handler", "status", "headers", "body", "not_found" };
    const auto* object = value.get_if<Object>();
    if (!object)
        return base::unexpected(route_error(index, "a route is a JSON object"));
    // Unknown members are refused first, so that a misspelt "querry" fails the load instead of
    // leaving a route that matches too much.
    for (const auto& [name, member] : *object) {
        if (!known.contains(name))
            return base::unexpected(route_error(index, "unknown member `" + name + "`"));
    }
    devapi::FixtureRoute route;
    const auto* method = devapi::text_member(*object, "method");
    const auto* path = devapi::text_member(*object, "path");
    if (!method || method->empty() || !path)
        return base::unexpected(route_error(index, "`method` and `path` are required texts"));
    route.method = *method;
    auto pattern = devapi::PathPattern::parse(*path);
    if (!pattern)
        return base::unexpected(route_error(index, pattern.error()));
    route.pattern = std::move(*pattern);

    if (const auto* query = object->find("query")) {
        const auto* members = query->get_if<Object>();
        if (!members)
            return base::unexpected(route_error(index, "`query` is an object of texts"));
        for (const auto& [name, member] : *members) {
            const auto* text = member.get_if<std::string>();
            if (!text)
                return base::unexpected(route_error(index, "`query` is an object of texts"));
            route.query.emplace_back(name, *text);
        }
    }
    if (const auto* is_public = object->find("public")) {
        if (!is_public->is<bool>())
            return base::unexpected(route_error(index, "`public` is a boolean"));
        route.is_public = *is_public->get_if<bool>();
    }

    if (const auto* handler = object->find("handler")) {
        const auto* name = handler->get_if<std::string>();
        if (!name || !handler_exists(*name))
            return base::unexpected(route_error(index, "no handler is named by `handler`"));
        // A handler builds its whole answer itself, so these members would be silently ignored;
        // refusing them shows the mistake at load. The return below leaves `answer` at its
        // defaults.
        for (auto name : { "status", "headers", "body", "not_found" }) {
            if (object->find(name))
                return base::unexpected(
                    route_error(index, std::string("`") + name + "` has no meaning beside `handler`"));
        }
        route.handler = *name;
        return route;
    }

    auto& answer = route.answer;
    if (const auto* body = object->find("body")) {
        const auto* file = body->get_if<std::string>();
        if (!file)
            return base::unexpected(route_error(index, "`body` names a file"));
        answer.body_file = *file;
    }
    // The default depends on `body`, so this must come after the body is read and before `status`
    // overrides it: 200 with a file, 204 without one.
    answer.status = answer.body_file ? 200 : 204;
    if (const auto* status = object->find("status")) {
        const auto* number = status->get_if<std::uint64_t>();
        if (!number || *number < 100 || *number > 599)
            return base::unexpected(route_error(index, "`status` is an HTTP status"));
        answer.status = static_cast<unsigned>(*number);
    }
    if (const auto* headers = object->find("headers")) {
        const auto* members = headers->get_if<Object>();
        if (!members)
            return base::unexpected(route_error(index, "`headers` is an object of texts"));
        for (const auto& [name, member] : *members) {
            const auto* text = member.get_if<std::string>();
            if (!text)
                return base::unexpected(route_error(index, "`headers` is an object of texts"));
            // Going through `set_header` on a fresh response stores the header just as one set in
            // code would be stored; `front` is then the one just added.
            devapi::Response holder;
            holder.set_header(name, *text);
            answer.headers.push_back(holder.headers.front());
        }
    }
    if (const auto* not_found = object->find("not_found")) {
        const auto* code = not_found->get_if<std::string>();
        if (!code || code->empty())
            return base::unexpected(route_error(index, "`not_found` is a problem code"));
        answer.not_found_code = *code;
    }

    // A templated body cannot be opened yet, as its name depends on the request, so its names are
    // checked against the path instead: path "v1/sets/{set}" allows "sets/{set}.json" but not
    // "sets/{id}.json".
    if (answer.body_file && has_template(*answer.body_file)) {
        auto names = template_names(*answer.body_file);
        auto segments = route.pattern.names();
        if (!names)
            return base::unexpected(route_error(index, "`body` leaves a brace open"));
        for (const auto& name : *names) {
            if (std::find(segments.begin(), segments.end(), name) == segments.end())
                return base::unexpected(route_error(index, "`body` names `" + name + "`, which the path has not"));
        }
        // Any request may name a file that does not exist, so the route must say which problem
        // code that 404 carries.
        if (answer.not_found_code.empty())
            return base::unexpected(route_error(index, "a filled `body` needs the `not_found` code"));
    } else if (answer.body_file) {
        // The parsed value is dropped; reading it here makes a missing or broken fixed file fail
        // the load rather than a later request.
        auto checked = fixtures.read_json(*answer.body_file);
        if (!checked)
            return base::unexpected(route_error(index, checked.error().message));
    }
    return route;
}

// A route without `query` fits whatever the request carries. For a name given twice, as in
// "a=1&a=2", only the first value is compared.
bool query_fits(const devapi::FixtureRoute& route, const base::FormPairs& pairs)
{
    for (const auto& [name, wanted] : route.query) {
        auto found = std::find_if(pairs.begin(), pairs.end(), [&](const auto& pair) { return pair.first == name; });
        // "*" frees the value but not the presence: the member must still be in the request.
        if (found == pairs.end() || (wanted != "*" && found->second != wanted))
            return false;
    }
    return true;
}

} // namespace

base::Result<devapi::Fixtures, FixtureError> devapi::Fixtures::load(
    const std::filesystem::path& folder, const std::function<bool(std::string_view)>& handler_exists)
{
    Fixtures fixtures;
    // Must be set before the first read, since `read_json` looks files up under this folder.
    fixtures.folder_ = folder;
    auto manifest = fixtures.read_json("manifest.json");
    if (!manifest)
        return base::unexpected(manifest.error());
    const auto* object = manifest->get_if<Object>();
    if (!object)
        return base::unexpected(FixtureError { "manifest.json: the manifest is a JSON object" });
    for (const auto& [name, member] : *object) {
        if (name != "bearer_tokens" && name != "routes")
            return base::unexpected(FixtureError { "manifest.json: unknown member `" + name + "`" });
    }
    fixtures.bearer_tokens_ = text_list(*object, "bearer_tokens");
    const auto* routes = array_member(*object, "routes");
    if (!routes)
        return base::unexpected(FixtureError { "manifest.json: `routes` is an array of routes" });
    for (std::size_t i = 0; i < routes->size(); ++i) {
        auto route = read_route(fixtures, i, (*routes)[i], handler_exists);
        if (!route)
            return base::unexpected(route.error());
        // Manifest order is kept, because `match` gives the earlier route precedence.
        fixtures.routes_.push_back(std::move(*route));
    }
    return fixtures;
}

// Of two routes with the same method and pattern, the one that asks for query members must be
// listed first; after one without `query` it would not be reached. The match points into
// `routes_`, so it must not outlive this object.
std::optional<devapi::RouteMatch> devapi::Fixtures::match(const Request& request) const
{
    auto pairs = request.query_pairs();
    for (const auto& route : routes_) {
        if (route.method != request.method || !query_fits(route, pairs))
            continue;
        if (auto params = route.pattern.match(request.path))
            return RouteMatch { &route, std::move(*params) };
    }
    return std::nullopt;
}

// Asking with a method and then without one tells a path served under other methods from a path no
// route has.
bool devapi::Fixtures::knows_path(std::string_view path, std::optional<std::string_view> method) const
{
    return std::any_of(routes_.begin(), routes_.end(), [&](const FixtureRoute& route) {
        return (!method || route.method == *method) && route.pattern.match(path);
    });
}

base::Result<std::string, FixtureError> devapi::Fixtures::read_text(const std::filesystem::path& relative) const
{
    auto text = base::read_file(folder_ / relative, fixture_file_limit);
    if (!text)
        return base::unexpected(FixtureError { text.error().to_string() });
    return std::move(*text);
}

base::Result<base::json::Value, FixtureError> devapi::Fixtures::read_json(
    const std::filesystem::path& relative) const
{
    auto text = read_text(relative);
    // A read error already names the file and passes unchanged; a parse error below knows only the
    // text, so the name is put before it, with forward slashes on every platform.
    if (!text)
        return base::unexpected(text.error());
    auto value = parse_json(*text);
    if (!value)
        return base::unexpected(FixtureError { relative.generic_string() + ": " + value.error() });
    return std::move(*value);
}

std::vector<std::filesystem::path> devapi::Fixtures::json_files(const std::filesystem::path& subfolder) const
{
    std::vector<std::filesystem::path> files;
    std::error_code error;
    // With the error code given, a subfolder that cannot be opened yields the end iterator, so the
    // result is an empty list and not an exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder_ / subfolder, error)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            files.push_back(subfolder / entry.path().filename());
    }
    // Directory order is unspecified; sorting gives the same order on every machine.
    std::sort(files.begin(), files.end());
    return files;
}

bool devapi::is_file_name_segment(std::string_view segment)
{
    // Refusing a leading dot rules out "." and "..", while the character set below leaves out
    // slashes, backslashes and colons. So "set-1.v2" passes and "../me" does not.
    if (segment.empty() || segment.front() == '.')
        return false;
    return std::all_of(segment.begin(), segment.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_'
            || c == '.';
    });
}

// With `set` as "a1", "sets/{set}.json" becomes "sets/a1.json". Only the filled values are
// checked; the fixed parts come from the manifest and are copied as they are.
std::optional<std::string> devapi::fill_file_template(std::string_view text, const PathParams& params)
{
    std::string filled;
    for (;;) {
        auto open = text.find('{');
        if (open == std::string_view::npos) {
            filled += text;
            return filled;
        }
        auto close = text.find('}', open);
        if (close == std::string_view::npos)
            return std::nullopt;
        filled += text.substr(0, open);
        auto value = param(params, text.substr(open + 1, close - open - 1));
        // The check must come before the value joins the name, since it comes from the request's
        // path; an empty value is refused too.
        if (!is_file_name_segment(value))
            return std::nullopt;
        filled += value;
        text.remove_prefix(close + 1);
    }
}
