/*
 * Merges a throw check's results into a freshly fetched arena and sends it back only when the
 * merge changed something. The fetched document passes through the revision check, the merge and
 * the removal of the service's own members before the save, and a failed request ends the job with
 * its error. Nothing is kept between calls.
 */
#include "tolvo-editor/services/backend/checked_flights.h"

#include "tolvo-editor/services/api/arena_calls.h"
#include "tolvo-editor/services/api/service_members.h"

#include <cmath>
#include <limits>

namespace editor::backend {

std::optional<std::int64_t> whole_revision(const base::json::Value& document)
{
    const auto* object = document.get_if<base::json::Object>();
    const base::json::Value* revision = object ? object->find("Revision") : nullptr;
    if (!revision)
        return std::nullopt;
    if (const auto* i = revision->get_if<std::int64_t>())
        return *i;
    if (const auto* u = revision->get_if<std::uint64_t>()) {
        // A larger unsigned value would turn negative in the cast below, so 9223372036854775808
        // gives no revision while 9223372036854775807 still passes.
        if (*u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            return std::nullopt;
        return static_cast<std::int64_t>(*u);
    }
    return std::nullopt;
}

api::CallResult<CheckedFlights> save_checked_flights(const api::ApiHandle& handle, const std::string& arena_id,
                                                std::optional<std::int64_t> revision, CheckResults results)
{
    api::CallResult<api::FetchedDocument> fetched = api::get_arena_document(handle, arena_id);
    if (!fetched)
        return base::unexpected(std::move(fetched).error());
    const std::optional<std::int64_t> read = whole_revision(fetched->document);
    // Checked even when the caller gave a revision, so a document without a usable one is never
    // merged or saved.
    if (!read) {
        api::ApiFailure failure;
        failure.message = "the server sent the arena without its revision";
        return base::unexpected(std::move(failure));
    }
    CheckedFlights report;
    play::Applied applied = play::apply_results(results, fetched->document);
    // The merge above still reads the results, so they move into the report only after it.
    report.results = std::move(results);
    report.kept = std::move(applied.kept);
    report.notes = std::move(applied.notes);
    if (report.kept.empty())
        return report;
    const base::json::Value stripped = api::without_service_members(fetched->document);
    // The caller's revision wins over the one just read: given 7 with 9 read, the save goes out
    // under 7.
    api::CallResult<contract::ArenaSaved> saved = api::save_with_flights(handle, arena_id, revision.value_or(*read), stripped);
    if (!saved)
        return base::unexpected(std::move(saved).error());
    report.saved = std::move(*saved);
    return report;
}

} // namespace editor::backend
