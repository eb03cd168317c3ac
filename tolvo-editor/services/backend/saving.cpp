// The open arena's saving as the service sees it: whether the document differs from what the service holds, what
// blocks a save, the save chip, and the camera an opened arena starts with.
#include "tolvo-editor/services/backend/backend.h"
#include "tolvo-editor/services/backend/derived.h"
#include "tolvo-editor/services/backend/service_access.h"
#include "tolvo-editor/services/api/service_member_names.h"
#include "tolvo-editor/document/shapes.h"

#include "arena-format/json/access.h"
#include "arena-format/validate/reach.h"
#include "base/json/writer.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace editor::backend {

namespace {

// Walks Player, then Spawns; a missing member or one of another type turns the next pointer null
// and the answer false. Only that the list has an entry is checked, not what the entry holds.
bool has_player_spawn(const base::json::Value& arena)
{
    const auto* object = arena.get_if<base::json::Object>();
    const base::json::Value* player = object ? object->find("Player") : nullptr;
    const auto* player_object = player ? player->get_if<base::json::Object>() : nullptr;
    const base::json::Value* spawns = player_object ? player_object->find("Spawns") : nullptr;
    const auto* list = spawns ? spawns->get_if<base::json::Array>() : nullptr;
    return list && !list->empty();
}

} // namespace

// Answers only for a format above 2: 3 gives 3, while 2, a missing member or a text gives none.
std::optional<std::uint64_t> newer_format(const base::json::Value& arena)
{
    const auto* object = arena.get_if<base::json::Object>();
    const base::json::Value* format = object ? object->find("Format") : nullptr;
    if (!format)
        return std::nullopt;
    // A parsed number may be held unsigned or signed, so both are tried. The signed branch casts
    // only values above 2, so a negative one never wraps into a huge format.
    if (const auto* u = format->get_if<std::uint64_t>(); u && *u > 2)
        return *u;
    if (const auto* i = format->get_if<std::int64_t>(); i && *i > 2)
        return static_cast<std::uint64_t>(*i);
    return std::nullopt;
}

// The call is qualified because the bare name would find this function itself and recurse.
bool is_current_format(const base::json::Value& arena) { return editor::arena::is_current_format(arena); }

// A token alone is not enough: once the service has answered that the editor is too old this is
// false even with the token still held, which is why save_status tests too_old first.
bool signed_in(const State& web) { return web.handle.token.has_value() && !web.too_old; }

bool sign_in_waiting(const State& web) { return web.sign_in != nullptr; }

// This text is compared byte for byte with the origin's saved text, so both must leave out the
// same members. When the writer gives no text the result is an empty string.
std::string saved_text(const base::json::Value& arena)
{
    base::json::Writer writer;
    arena::write_stripped(writer, arena, api::service_member_names);
    auto text = std::move(writer).finish();
    return text ? std::move(*text) : std::string();
}

// The memo is mutable and is updated here through a const State, so even this read belongs on the
// GUI thread.
const std::string& open_text(const State& web, const base::json::Value& arena, std::optional<OpenRevision> revision)
{
    return update_open_text(web.arena_text, arena, revision);
}

const TextDigest& open_digest(const State& web, const base::json::Value& arena, std::optional<OpenRevision> revision)
{
    return update_open_digest(web.arena_text, arena, revision);
}

// The wait belongs to the exact text refused: any edit that changes the text ends it. A final
// refusal of the same text waits with no time limit, another one until retry_at is reached.
bool save_waits_on_refusal(const State& web, const std::string& text)
{
    return web.refusal && web.refusal->text == text &&
           (web.refusal->final || std::chrono::steady_clock::now() < web.refusal->retry_at);
}

// The text is compared last, so a big arena is not written out unless a final refusal is on
// record.
bool refused_for_good(const State& web, const base::json::Value& arena, std::optional<OpenRevision> revision)
{
    return web.refusal && web.refusal->final && web.refusal->text == open_text(web, arena, revision);
}

// Ends the wait without sending anything: the wait test is a strict less-than, so the next check
// finds it over. A final refusal keeps blocking.
void try_refused_now(Service& service)
{
    State& web = state_of(service);
    if (web.refusal && !web.refusal->final)
        web.refusal->retry_at = std::chrono::steady_clock::now();
}

// Needs an origin, which callers must have checked. Without a saved text the arena counts as
// different, and its text is not even made.
bool differs_from_saved(const State& web, const base::json::Value& arena, std::optional<OpenRevision> revision)
{
    return !web.origin->saved_text || open_text(web, arena, revision) != *web.origin->saved_text;
}

// Gives the first reason that applies, worded to follow "Not saved: " in the chip, or none when
// the arena may be sent.
std::optional<std::string> save_blocker(const base::json::Value& arena)
{
    if (!is_current_format(arena))
        return "is in the old format";
    if (!has_player_spawn(arena))
        return "needs a player spawn";
    // The service refuses what is over a count limit of the arena; sending it would only bring back a refusal,
    // at every save and again at quit.
    if (auto over = ::arena::validate::over_count_limit(arena))
        return over;
    return std::nullopt;
}

// The first test that holds decides the chip, so the order is the priority: lasting obstacles
// first, then a save under way, a failed one, waiting edits, and saved last. Each result is the
// label, the state key and the tooltip.
SaveStatus save_status(const State& web, const base::json::Value& arena, float autosave_secs,
                       std::optional<OpenRevision> revision)
{
    if (web.read_only)
        return {"Read-only · not saved", "blocked",
                "Some members of this arena have the wrong type (see Problems): the editor shows it without them, "
                "so nothing of it is saved over the copy that holds them."};
    // Must stay ahead of the tests below, which read the origin without checking it again.
    if (!web.origin)
        return {signed_in(web) ? "No arena open" : "Not signed in", "", ""};
    if (web.conflict)
        return {"Changed elsewhere · Reload", "error",
                "Someone (or an applied capture) saved a newer revision. Click to reload it."};
    if (web.not_owner && web.origin->team)
        return {"The team's · not saved", "error",
                "This arena is the team's and you may not change it: your changes are not saved"};
    if (web.not_owner)
        return {"Another player's · not saved", "error", "You can't change this arena: your changes are not saved"};
    // Worked out once, after the cheaper tests, and used by the branches below.
    const bool is_dirty = differs_from_saved(web, arena, revision);
    // Too old for the service, the player is still signed in: a new sign-in would change nothing.
    if (is_dirty && web.too_old)
        return {"Update the editor · not saved", "error",
                "The server takes saves only from a newer editor. Your changes are kept on this computer and offered "
                "when the updated editor starts."};
    if (is_dirty && !signed_in(web))
        return {"Signed out · not saved", "error", "Sign in again and it saves by itself."};
    // Edits made while a save is out still show as saving, since this comes before the
    // unsaved-edits branch.
    if (web.saving)
        return {"Saving…", "saving", ""};
    // After an edit the text no longer matches the refused one, so the plain failure below shows
    // until the autosave's next look clears the error.
    if (web.save_error && refused_for_good(web, arena, revision))
        return {"Save failed · Retry", "error",
                *web.save_error + " The server refuses the arena as it is, so it isn't sent again: change the arena "
                                  "and it saves by itself."};
    if (web.save_error)
        return {"Save failed · Retry", "error", *web.save_error};
    if (is_dirty) {
        if (auto blocker = save_blocker(arena))
            return {"Not saved: " + *blocker, "blocked",
                    "An arena has exactly one player spawn (and one zeduva or route in grenade / movement arenas). "
                    "Fix it and it saves by itself."};
        // The delay is rounded to whole seconds for the tooltip: 2.5 reads as 3. Zero or less
        // means autosave is off, as in autosave.
        const float delay = autosave_secs;
        std::string tooltip =
            delay > 0 ? "Saves by itself " + std::to_string(static_cast<long long>(std::lround(delay))) +
                            " s after your last change (Save or Ctrl+S now)"
                      : std::string("Autosave is off (File → Settings): Save or Ctrl+S");
        return {"Edited · not saved", "dirty", std::move(tooltip)};
    }
    // A revision the service never gave is no figure to show: the arena is as it came, but at no known revision.
    const std::string service_revision =
        web.origin->revision_unconfirmed ? std::string() : " · r" + std::to_string(web.origin->revision);
    if (web.flights_dropped)
        return {"This server does not take recorded flights yet: saved without them." + service_revision, "saved",
                "The recorded flights stay in the editor and in a file you save; this server stores the arena "
                "without them."};
    // At revision 12 this reads "Saved · r12"; with an unconfirmed revision just "Saved".
    return {"Saved" + service_revision, "saved", ""};
}

// Takes the first anchor list whose first element has a position and looks at that element from
// behind. When none has one, the camera stays as it was.
void place_camera(render::Camera& camera, const base::json::Value& arena)
{
    struct Anchor {
        const char* collection;
        const char* position;
        const char* yaw;
    };
    constexpr Anchor anchors[] = {{"Player.Spawns", "Pos", "Yaw"}, {"Bots", "Pos", "Yaw"},
                                  {"Zeduvas", "StandPos", "ThrowYaw"}};
    for (const Anchor& anchor : anchors) {
        const base::json::Value* list = &arena;
        std::string_view path = anchor.collection;
        // Follows the dotted path one name a round: "Player.Spawns" finds Player and leaves
        // "Spawns", then finds that and leaves nothing. A step that fails makes the list null and
        // ends the walk.
        while (list && !path.empty()) {
            const auto dot = path.find('.');
            const auto* object = list->get_if<base::json::Object>();
            list = object ? object->find(path.substr(0, dot)) : nullptr;
            path = dot == std::string_view::npos ? std::string_view() : path.substr(dot + 1);
        }
        const auto* elements = list ? list->get_if<base::json::Array>() : nullptr;
        if (!elements || elements->empty())
            continue;
        const base::json::Value& first = elements->front();
        // Only the first element is tried; without a position the next anchor list is taken, not
        // the next element.
        const std::optional<::arena::V3> at = ::arena::json::xyz_field(first, anchor.position);
        if (!at)
            continue;
        // Degrees to radians; a missing yaw counts as 0.
        const double yaw = ::arena::json::number_field(first, anchor.yaw).value_or(0) * 0.017453292519943295;
        const float c = static_cast<float>(std::cos(yaw));
        const float s = static_cast<float>(std::sin(yaw));
        // The eye goes 220 units back along the yaw and 124 up: for a spawn at the origin with yaw
        // 0, to (-220, 0, 124).
        camera.eye = {static_cast<float>(at->x) - 220 * c, static_cast<float>(at->y) - 220 * s,
                      static_cast<float>(at->z) + 124};
        const float dx = static_cast<float>(at->x) - camera.eye.x;
        const float dy = static_cast<float>(at->y) - camera.eye.y;
        // The aim is 32 above the position, so in that example dz is 32 - 124 = -92, the length
        // about 238.5 and the pitch about -0.40.
        const float dz = static_cast<float>(at->z) + 32 - camera.eye.z;
        const float length_squared = dx * dx + dy * dy + dz * dz;
        if (length_squared >= 0.000001f) {
            // The camera's yaw is kept in degrees but its pitch in radians, clamped just short of
            // straight up or down.
            camera.yaw = std::atan2(dy, dx) * 57.29578f;
            camera.pitch = std::clamp(std::asin(dz / std::sqrt(length_squared)), -1.55f, 1.55f);
        }
        return;
    }
}

// Meant to be called over and over: each look compares texts, notes when a new one was first seen,
// and starts a save once that text has rested long enough.
void autosave(Service& service, const base::json::Value& arena, std::chrono::steady_clock::time_point now,
              bool text_focused, float autosave_secs, std::optional<OpenRevision> revision, SaveSource source)
{
    State& web = state_of(service);
    using namespace std::chrono_literals;
    // The origin test covers the dereferences below. Returning before the check time is moved lets
    // the first call after a save look without a further pause.
    if (!web.origin || web.conflict || web.not_owner || web.read_only || web.saving)
        return;
    if (now - web.autosave_checked_at < 500ms)
        return;
    web.autosave_checked_at = now;
    const std::string& text = open_text(web, arena, revision);
    // The status told the player signed out that the changes save by themselves once signed in again.
    const bool signed_in_again = web.save_on_sign_in && signed_in(web) && web.account;
    // Cleared only once the account is known, so a sign-in still waiting for its account keeps the
    // flag for a later look.
    if (signed_in_again)
        web.save_on_sign_in = false;
    if (web.origin->saved_text && text == *web.origin->saved_text)
        return;
    // Skips the rest after the last edit. The text is noted as seen first, so the next look does
    // not take it for a new edit.
    if (signed_in_again && autosave_secs > 0 && !save_blocker(arena) && !web.save_error) {
        web.last_seen_text = text;
        web.last_edit_at = now;
        save_if_changed(service, arena, revision, source);
        return;
    }
    // The rest counts from the look that first saw the text: seen at 10 s with a delay of 5, it
    // goes out at the first look from 15 s on, and each further change starts the count again.
    if (!web.last_seen_text || *web.last_seen_text != text) {
        web.last_seen_text = text;
        web.last_edit_at = now;
        web.save_error.reset(); // a change lifts a failed save's block
    }
    // Comes after the edit time is noted, so autosave switched on later counts from the last
    // change.
    if (autosave_secs <= 0 || save_blocker(arena))
        return;
    // A failed save goes out again by itself only once its wait is over, and never when the service refused the
    // arena as it is.
    if (web.save_error) {
        // An error without a recorded refusal is not retried here; it stays until the text changes
        // or a save is asked for elsewhere.
        if (web.refusal && !save_waits_on_refusal(web, text))
            save_if_changed(service, arena, revision, source);
        return;
    }
    auto delay = std::chrono::duration<float>(autosave_secs);
    // While a text field has the focus the rest is at least 8 s, so half-typed text is not sent: 3
    // becomes 8, 12 stays 12.
    if (text_focused)
        delay = std::max(delay, std::chrono::duration<float>(8));
    if (now - web.last_edit_at >= delay)
        save_if_changed(service, arena, revision, source);
}

} // namespace editor::backend
