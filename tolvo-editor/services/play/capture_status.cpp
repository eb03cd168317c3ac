// The capture status read for the Record tab and for the checks that a recording is still under way.
#include "tolvo-editor/services/play/json_reading.h"
#include "tolvo-editor/services/play/capture_status.h"

#include "base/json/writer.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>

namespace editor::play {

namespace {

// Turns a failure code into words for the status line. A map code carries its detail after a
// colon: "map_unavailable: de_dust2" gives "wrong map (de_dust2)". A code with no wording of its
// own passes through as it came, so a new one still reaches the player.
std::string failure_reason(std::string code)
{
    constexpr std::string_view wrong_map = "map_unavailable";
    if (code.starts_with(wrong_map)) {
        // A view into the parameter, which is held by value and so outlives it. The loop strips
        // repeated ": " pairs, not just the first.
        std::string_view rest = std::string_view(code).substr(wrong_map.size());
        while (rest.starts_with(": "))
            rest.remove_prefix(2);
        return fmt::format("wrong map ({})", rest);
    }
    if (code.empty())
        return "unknown";
    if (code == "player_left")
        return "you left the server";
    if (code == "server_lost")
        return "the server stopped answering";
    if (code == "map_changed")
        return "the map changed";
    return code;
}

} // namespace

CaptureLine capture_status_line(const base::json::Value& status)
{
    const std::string word = text_member(status, "status");
    const std::string server = text_member(status, "serverName");
    if (word == "sent")
        return {"Sent. Get in game…"};
    if (word == "preparing")
        return {fmt::format("Preparing on {}: stopping training, moving you…", server)};
    if (word == "waiting_for_player")
        return {"You're not on the server. Hop in to record."};
    if (word == "ready")
        return {fmt::format("Ready on {}. In game: F {} · R resets.", server,
                            text_member(status, "kind") == "zeduva" ? "arms, then throw" : "starts, F stops")};
    if (word == "recording")
        return {"Recording in game…", true};
    if (word == "review")
        return {fmt::format("{} take(s). Record more in game, or use one.",
                            ::arena::json::array_field(status, "takes").size())};
    if (word == "applied") {
        // The revision is written as JSON text, so a number 7 reads "7", while a string would keep
        // its quotes.
        const base::json::Value* revision = ::arena::json::field(status, "appliedRevision");
        std::string text;
        if (revision)
            if (auto written = base::json::to_text(*revision))
                text = std::move(*written);
        return {fmt::format("Applied as revision {}.", text)};
    }
    if (word == "failed")
        return {"Failed: " + failure_reason(text_member(status, "error")), true};
    // Three endings: "editor" gives "Cancelled.", "replaced" gives "Cancelled: a newer recording
    // replaced it.", and other values, a missing error included, give "Cancelled in game."
    if (word == "cancelled") {
        const std::string error = text_member(status, "error");
        return {fmt::format("Cancelled{}.", error == "editor"     ? ""
                                            : error == "replaced" ? ": a newer recording replaced it"
                                                                  : " in game")};
    }
    if (word == "expired")
        return {"Expired."};
    // A status word without a sentence here is shown as it is; an empty word makes the empty line.
    return {word};
}

bool is_in_progress(const base::json::Value& status)
{
    // The finished words (applied, failed, cancelled, expired), an unknown word and a missing one
    // all count as not in progress. A new running state has to be added to this list as well as to
    // the sentences above.
    const std::string word = text_member(status, "status");
    constexpr std::array<std::string_view, 6> going = {"sent",    "ready",     "review",
                                                       "preparing", "recording", "waiting_for_player"};
    return std::find(going.begin(), going.end(), word) != going.end();
}

bool capture_is_local(const base::json::Value& status)
{
    // Two steps, because the field may be absent and may also hold something other than a bool;
    // both leave the pointer null.
    const base::json::Value* local = ::arena::json::field(status, "local");
    const bool* flag = local ? local->get_if<bool>() : nullptr;
    return flag && *flag;
}

} // namespace editor::play
