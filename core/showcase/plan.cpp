/*
 * Reads an entry folder's plan leniently in two steps: the JSON becomes a plan or is refused as a
 * whole when its shape is wrong, then single stills and a poster that cannot be used are dropped.
 * The clip stays unparsed JSON text for a later reader. Separate file tests tell whether a still's
 * two pictures are on disk. No state is kept between calls.
 */
#include "core/showcase/plan.h"

#include "core/showcase/cache_folders.h"

#include "base/file.h"
#include "base/json/parse.h"

#include <algorithm>
#include <set>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// `document` must be the very text the value was parsed from, as the offsets count into it: in
// {"gameplay":{"fps":60}} the value runs from 12 up to 22. The copy outlives the parsed document.
std::string raw_text(std::string_view document, const base::json::RawValue& value)
{
    return std::string(document.substr(value.offset(), value.end_offset() - value.offset()));
}

std::optional<showcase::cache::Plan> plan_of(std::string_view text)
{
    auto document = base::json::parse(text);
    if (!document || !document->root().is_object())
        return std::nullopt;
    // A plan without stills is one the helper's plan line may carry and the worker stores as it came: it reads as
    // a plan of no stills, which no entry counts as complete.
    showcase::cache::Plan plan;
    for (const base::json::RawMember& member : document->root().members()) {
        const base::json::RawValue& value = member.value;
        if (member.name() == "stills") {
            if (!value.is_array())
                return std::nullopt;
            for (const base::json::RawValue& still : value.elements()) {
                const auto* id = still.find("id");
                const auto* kind = still.find("kind");
                // One still of the wrong shape refuses the whole plan, while a well-formed still
                // with a bad id costs only itself, later in read_plan.
                if (!still.is_object() || !id || !id->is_string() || !kind || !kind->is_string())
                    return std::nullopt;
                plan.stills.push_back({std::string(id->string()), std::string(kind->string())});
            }
        } else if (member.name() == "poster") {
            if (value.is_string())
                plan.poster = std::string(value.string());
            else if (!value.is_null())
                return std::nullopt;
        } else if (member.name() == "gameplay") {
            // A null is kept as the text "null", so a set `gameplay` does not yet mean there is a
            // clip.
            plan.gameplay = raw_text(text, value);
        } else if (member.name() == "gameplay_refused") {
            plan.gameplay_refused = raw_text(text, value);
        }
    }
    return plan;
}

bool is_file(const fs::path& path)
{
    // With the error code a missing folder or denied access reads as "no file" instead of
    // throwing.
    std::error_code error;
    return fs::is_regular_file(path, error) && !error;
}

} // namespace

bool showcase::cache::is_still_id(std::string_view id)
{
    // Without dots and slashes an id stays a single file name, and no id can end in ".thumb",
    // which would make its full picture another still's thumbnail.
    return !id.empty() && id.size() <= 32 && std::all_of(id.begin(), id.end(), [](char c) {
        return c == '-' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z');
    });
}

std::optional<showcase::cache::Plan> showcase::cache::read_plan(const fs::path& folder)
{
    // The plan came as one helper line, and the launcher takes no longer line than this.
    constexpr std::uintmax_t plan_limit = 1024 * 1024;
    auto bytes = base::read_file(folder / "plan.json", plan_limit);
    if (!bytes)
        return std::nullopt;
    auto plan = plan_of(*bytes);
    if (!plan)
        return std::nullopt;
    std::set<std::string> seen;
    std::vector<PlanStill> kept;
    for (PlanStill& still : plan->stills) {
        // The id is tested before it enters `seen`, so `seen` holds just the kept ids and can
        // judge the poster below. Stills a, B, a, c leave a and c, and a poster "B" is dropped.
        if (!is_still_id(still.id) || !seen.insert(still.id).second)
            continue;
        kept.push_back(std::move(still));
    }
    plan->stills = std::move(kept);
    if (plan->poster && !seen.contains(*plan->poster))
        plan->poster.reset();
    return plan;
}

bool showcase::cache::has_picture(const fs::path& folder, std::string_view id)
{
    std::string name(id);
    if (!is_file(folder / (name + ".jpg")))
        return false;
    return is_file(folder / (name + ".thumb.jpg"));
}
