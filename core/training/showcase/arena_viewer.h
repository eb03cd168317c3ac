#pragma once
// The arena page's showcase viewer: which of the entry's pictures is shown large (its gameplay clip once drawn, the
// still the page's view names, the poster or the first drawn still), the strip of its stills, the captions, and
// the script data with which the page's script follows the entry's state.
#include "core/training/showcase/viewer.h"

#include "core/showcase/ask.h"
#include "core/showcase/entry_state.h"

#include "i18n/localizer.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace training::showcase {

// "/showcase/arena/" + arena id + "/" + the state's picture key ("<build>-r<renderer>-<revision>"), each
// percent-encoded as one path segment.
std::string arena_picture_base(std::string_view arena, std::string_view key);

// Whether every planned frame of the clip is drawn (and some were planned).
bool clip_complete(const ::showcase::ShowcaseGameplay& clip);
// The share of the clip drawn, in whole percent rounded down; 100 when no frames were planned.
std::uint32_t clip_percent(const ::showcase::ShowcaseGameplay& clip);

// The number of seconds as the page's language writes it, with one decimal place when needed; 0 for anything not
// above 0.
std::string seconds_text(double seconds, const i18n::Localizer& localizer);

// One chapter of a set's viewer as its script reads it: the arena, the link that shows it, its caption lines.
struct ViewerChapter {
    std::string arena;
    std::string href;
    std::vector<std::string> caption;
};

// The label of one shot of a zeduva's clip, "showcase-gameplay-shot" with the text of `shot_id` (a shot's message id:
// "showcase-shot-throw", "showcase-shot-flight" or "showcase-shot-landing") as its `shot`.
std::string gameplay_shot_label(const i18n::Localizer& localizer, std::string_view shot_id);

// The script data: {"kind","asks","states","view","chapters","texts"} as compact JSON; empty when it cannot be
// written. The asks are those the page was drawn from, which the script posts back as they are; only the set page
// has chapters.
std::string viewer_controls(const i18n::Localizer& localizer, std::string_view kind,
                            std::span<const ::showcase::ShowcaseAsk> asks,
                            std::span<const ::showcase::ShowcaseEntryState> states,
                            const std::optional<std::string>& view, std::span<const ViewerChapter> chapters = {});

// The viewer of one arena entry. `note_due` adds the owner's note "showcase-owner-no-solution".
// `revision` is the arena revision the page asked about, which the script's asks carry back.
ShowcaseViewer arena_viewer(const i18n::Localizer& localizer, const ::showcase::ShowcaseEntryState& state,
                            std::string_view title, std::string_view game_address,
                            const std::optional<std::string>& view, bool note_due,
                            std::optional<std::int32_t> revision = std::nullopt);

} // namespace training::showcase
