// The map scan of a zeduva check: one request thread reads every listed arena in turn, and its answer starts the
// check over the documents on the open arena's map.
#include "tolvo-editor/services/backend/map_scan.h"
#include "tolvo-editor/services/backend/service_access.h"

#include "tolvo-editor/services/files/problem_message.h"
#include "tolvo-editor/services/backend/backend.h"

#include "arena-format/json/access.h"

#include <fmt/format.h>

namespace editor::backend {

namespace {

std::string text_of(const base::json::Value& value, std::string_view name)
{
    return std::string(::arena::json::str_field(value, name));
}

} // namespace

bool read_arenas_for_check(Service& service, const base::json::Value& open_arena, std::string name,
                           std::vector<std::string> ids, bool flights)
{
    State& web = state_of(service);
    if (!signed_in(web))
        return false;
    // Set before the thread starts, so the answer finds the scan it belongs to. It replaces a scan
    // still waited for, whose answer take_map_arenas then turns away if its name differs. The name
    // is copied here because the capture below moves it.
    web.map_scan = State::MapScan{name, flights};
    api::spawn_read(web.workers, web.answers, web.account_generation, web.wake, web.handle,
                    [open_id = text_of(open_arena, "Id"), name = std::move(name),
                     ids = std::move(ids)](const api::ApiHandle& handle) {
                        api::answer::MapArenas answer{name, {}};
                        for (const std::string& id : ids) {
                            // An empty entry holds the open arena's place in the order of the ids;
                            // take_map_arenas fills in the document.
                            if (id == open_id) {
                                answer.entries.emplace_back(id, std::optional<api::FetchedDocument>{});
                                continue;
                            }
                            // A failed read is stored under its id and the loop goes on, so one
                            // bad arena doesn't cost the others.
                            api::CallResult<api::FetchedDocument> fetched = api::get_arena_document(handle, id);
                            if (fetched)
                                answer.entries.emplace_back(id, std::optional(std::move(*fetched)));
                            else
                                answer.entries.emplace_back(id, base::unexpected(std::move(fetched.error())));
                        }
                        return api::ApiAnswer(std::move(answer));
                    });
    return true;
}

std::optional<ScannedArenas> take_map_arenas(Service& service, const base::json::Value& open_arena,
                                             api::answer::MapArenas answer)
{
    State& web = state_of(service);
    // An answer under another name leaves the wait as it is, so the scan still under way can be
    // taken later.
    if (!web.map_scan || web.map_scan->map != answer.map)
        return std::nullopt;
    ScannedArenas scanned;
    scanned.flights = web.map_scan->flights;
    web.map_scan.reset();
    const std::string open_id = text_of(open_arena, "Id");
    const std::string open_map = text_of(open_arena, "Map");
    std::vector<base::json::Value>& kept = scanned.kept;
    std::vector<std::string> errors;
    for (auto& [id, result] : answer.entries) {
        // Compared with the arena open now, which may differ from the one open when the scan
        // began. If it was fetched meanwhile, the editor's own document still takes precedence
        // over the fetched one.
        if (id == open_id) {
            kept.push_back(open_arena);
            continue;
        }
        if (!result) {
            // A refused session is told once, by the sign-in handling.
            if (result.error().status != 401 && result.error().status != 426)
                errors.push_back(api::problem_message(result.error()));
            continue;
        }
        // The entry is empty for an arena that was open when the scan began and no longer is; it
        // is left out without a message, as are arenas on another map.
        if (*result && text_of((*result)->document, "Map") == open_map)
            kept.push_back(std::move((*result)->document));
    }
    // Only the first message is quoted: with two failures the text starts with "2 arenas of" and
    // names the first reason. The map's name is used here, before it is moved out below.
    if (!errors.empty())
        scanned.unread = fmt::format("{} arena{} of {} couldn't be read ({}); checking the others.", errors.size(),
                                     errors.size() == 1 ? "" : "s", answer.map, errors.front());
    scanned.map = std::move(answer.map);
    return scanned;
}

} // namespace editor::backend
