#pragma once
// Small operations several arena checks share: the reference check, the weapon class lookup and the check of a
// recording's fire times.
#include "arena-format/arena.h"
#include "arena-format/recording.h"
#include "arena-format/validate/findings.h"

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace arena::validate {

// Appends "<label>: needs an existing <kind> (got '<id>')" to `list` unless the id map holds `id` with one of the
// `accepted` kind words. An Id of another kind reads as unknown.
void check_reference(const IdMap& ids, std::string_view label, std::string_view id, std::string_view kind,
    std::initializer_list<std::string_view> accepted, std::vector<std::string>& list);

// The weapon class a text stands for: white space trimmed, lower-cased, "weapon_" put in front when missing, then
// looked up among the 45 classes the runtime gives; none when it is not one of them.
std::optional<std::string_view> weapon_class(std::string_view text);

// Appends, for each fire time of the recording below 0, after its end (plus 0.000001 s), or before the one before
// it, "<label> needs each T within the recording (0..<length> s) and not before the one before it" with the length
// to 3 decimals. A Fire member that does not read as fire keys is not looked at.
void check_fire_times(const FramesJson& recording, std::string_view label, std::vector<std::string>& list);

// True when some event row has an Enable action naming `id`.
bool is_enabled_by_an_event(const Arena& arena, std::string_view id);
// The ids that Enable actions of the event rows name, for many lookups; they view the arena.
std::unordered_set<std::string_view> ids_enabled_by_events(const Arena& arena);

} // namespace arena::validate
