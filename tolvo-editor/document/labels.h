#pragma once
// The names the editor gives arena objects and bot variants wherever it lists or shows them: an author's own name
// when there is one, else a word for the kind and the object's number in its list; with the short texts that
// describe recipes, recordings, zone roles and grenades.
#include "tolvo-editor/document/selection.h"
#include "base/json/value.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace editor::labels {

using base::json::Value;

// The characters of a name that one line of a list, a heading or a problem's text shows; a longer name is cut
// there and ends in "…".
inline constexpr std::size_t line_characters = 64;
// `name` as one line shows it: whole up to line_characters, else its first ones and "…".
std::string one_line(std::string_view name);

// The label of an object at `index` of its kind's list; never empty.
std::string describe_object(ObjectKind kind, const Value& object, std::size_t index);
// (id, label) of every bot but the one at `skip`, in document order; each label keeps its bot's own number.
std::vector<std::pair<std::string, std::string>> other_bot_labels(const Value& arena, std::size_t skip);
// The summary of a selected bot in the list of selected bots: "Holds its spot", its variant's label, or "N variants".
std::string bot_variants_summary(const Value& bot);

// The display name of a zone role: "Fail zone" also for a missing or empty role, "Zone" for an unknown one.
std::string_view zone_role_hint(std::string_view role);

// A value of the arena's "Ranked" (the member left out for "") with the words the windows show for it.
struct RankedChoice {
    std::string_view value;
    std::string_view title;
};
// The ranked kinds in the format's order, then "Not ranked": the choices of the Ranked as menu.
std::span<const RankedChoice> ranked_choices();
// The words for a "Ranked" value, "Aim" for "aim", "Not ranked" for none; empty for a value the format lacks.
std::string_view ranked_title(std::string_view ranked);

// The label of a recipe kind; "Recipe" for any other name.
std::string_view recipe_title(std::string_view kind);
// Whether a new recipe of this kind needs the end of a swing ("To").
bool needs_swing(std::string_view kind);
// A variant's label: its "Name", else its recipe's title, "Keys", "Recording", or "Variant".
std::string variant_label(const Value& variant);
// A recipe's title with its count: "Jiggle (1–3×)", "Hold".
std::string recipe_summary(const Value& recipe);

// How long a recording (a variant's "Frames" object: "Rate", 32 when missing or not above 0, and the "Frames" array)
// lasts, "2.0 s"; "empty" without a recording or frames.
std::string recording_length_text(const Value* recording);
// " · 1 jump · 3 crouches": the jumps and crouches of a recording; empty when it has none.
std::string recording_moves_text(const Value& recording);

// A grenade's short name: "weapon_hegrenade" gives "he", "weapon_incgrenade" "incendiary".
std::string grenade_label(std::string_view weapon);
// The text of a door's, vent's or glass's start state: "as the map has it", "open", "locked (can't be opened)"...
std::string_view door_state_title(std::string_view kind, std::string_view state);

// One line of the list of what an import left out: "<count> · <text>".
std::string counted_line(std::uint64_t count, std::string_view text);
// A timeline frame rate as the choice shows it: "30 fps".
std::string fps_label(std::uint32_t fps);

} // namespace editor::labels
