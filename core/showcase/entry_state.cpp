/*
 * Turns a showcase entry's state into the words, message ids and JSON that pages use. write_json
 * emits one object in a fixed member order, passing stills, clip and optional texts to small
 * helpers and taking the status and reason words from the same tables as to_text. state_line_id
 * stands apart and maps a status and reason to a message id.
 */
#include "core/showcase/entry_state.h"

#include "base/json/enum_reader.h"

namespace {

using base::json::EnumVariant;
using base::json::Writer;

// The entries carry no enumerator, so position alone ties a word to its value: keep both tables in
// the order of their enums, and extend them together.
constexpr EnumVariant status_words[] = {{"preparing"}, {"rendering"}, {"paused"},
                                        {"ready"},     {"unavailable"}, {"off"}};
constexpr EnumVariant reason_words[] = {{"no_install"}, {"no_map"},    {"no_device"},
                                        {"refused"},    {"not_found"}, {"failed"}};

// Writes only the value, so the caller must have written the key just before. An empty string is
// still written as a string; only an absent one becomes null.
void optional_text(Writer& writer, const std::optional<std::string>& text)
{
    if (text)
        writer.string(*text);
    else
        writer.null();
}

void write_still(Writer& writer, const showcase::ShowcaseStill& still)
{
    writer.begin_object();
    writer.key("id").string(still.id);
    writer.key("kind").string(still.kind);
    writer.key("done").boolean(still.done);
    writer.end_object();
}

void write_gameplay(Writer& writer, const showcase::ShowcaseGameplay& gameplay)
{
    writer.begin_object();
    writer.key("frames").integer(gameplay.frames);
    writer.key("done").integer(gameplay.done);
    writer.key("first").integer(gameplay.first);
    writer.key("fps").integer(gameplay.fps);
    // The length and the marks are doubles and go through number; the counts are written as
    // integers.
    writer.key("seconds").number(gameplay.seconds);
    writer.key("marks").begin_array();
    for (double mark : gameplay.marks)
        writer.number(mark);
    writer.end_array();
    writer.key("difficulty").string(gameplay.difficulty);
    writer.key("kills").integer(gameplay.kills);
    writer.end_object();
}

} // namespace

std::string_view showcase::to_text(ShowcaseStatus status)
{
    return base::json::enum_name(status, status_words);
}

std::string_view showcase::to_text(ShowcaseReason reason)
{
    return base::json::enum_name(reason, reason_words);
}

// The reason matters only for an unavailable entry: a paused one with reason `failed` still gives
// "showcase-paused".
std::string_view showcase::state_line_id(ShowcaseStatus status, std::optional<ShowcaseReason> reason)
{
    // Neither switch has a default, so a compiler can warn when a new enumerator is not handled.
    switch (status) {
    case ShowcaseStatus::paused:
        return "showcase-paused";
    case ShowcaseStatus::unavailable:
        break;
    case ShowcaseStatus::preparing:
    case ShowcaseStatus::rendering:
    case ShowcaseStatus::ready:
    case ShowcaseStatus::off:
        return "showcase-preparing";
    }
    if (!reason)
        return "showcase-failed";
    switch (*reason) {
    case ShowcaseReason::no_install:
        return "showcase-no-install";
    case ShowcaseReason::no_map:
        return "showcase-no-map";
    case ShowcaseReason::no_device:
        return "showcase-no-device";
    case ShowcaseReason::refused:
    case ShowcaseReason::not_found:
    case ShowcaseReason::failed:
        return "showcase-failed";
    }
    // Reached only by a value outside the enumerators.
    return "showcase-failed";
}

void showcase::write_json(base::json::Writer& writer, const ShowcaseEntryState& state)
{
    writer.begin_object();
    writer.key("arena").string(state.arena);
    writer.key("zeduva");
    optional_text(writer, state.zeduva);
    writer.key("status").string(to_text(state.status));
    writer.key("reason");
    // Written whenever it is set, whatever the status.
    if (state.reason)
        writer.string(to_text(*state.reason));
    else
        writer.null();
    writer.key("key");
    optional_text(writer, state.key);
    // No stills gives an empty array, not null.
    writer.key("stills").begin_array();
    for (const auto& still : state.stills)
        write_still(writer, still);
    writer.end_array();
    writer.key("poster");
    optional_text(writer, state.poster);
    writer.key("gameplay");
    if (state.gameplay)
        write_gameplay(writer, *state.gameplay);
    else
        writer.null();
    writer.end_object();
}
