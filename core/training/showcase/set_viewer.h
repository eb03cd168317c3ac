#pragma once
// The set page's showcase viewer: one chapter per arena of the set, the chapter shown large (the one the page's view
// names, else the first with a picture) with its start picture, the strip of numbered chapters under it, the
// chapter's captions, and the state line of the whole set while no chapter has a picture yet.
#include "core/training/showcase/viewer.h"

#include "core/showcase/entry_state.h"

#include "i18n/localizer.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace training::showcase {

// One arena of the set as its chapter shows it.
struct SetChapter {
    std::string arena; // the arena's id, which the page's view names it by
    std::string name;
    std::string map; // the map's label
    std::int32_t revision = 0;
};

// What the set page gives its viewer: its arenas in order, their entry states in the same order (the showcase's
// answers; there may be fewer than arenas), the number of arenas the set has and the page's title.
struct SetPageData {
    std::vector<SetChapter> chapters;
    std::vector<::showcase::ShowcaseEntryState> states;
    std::size_t arena_count = 0;
    std::string title;
};

// The chapter's picture address without its file ending: the arena's picture base and its drawn "start" still,
// else its drawn poster; none without a picture key or such a still.
std::optional<std::string> chapter_picture(const ::showcase::ShowcaseEntryState& state);

// The strip's items of the positions first up to end (not past `limit` of them): label the position counting from
// 1; with a picture base the link "?view=" + the entry's key as one path segment, the thumbnail base + ".thumb.jpg",
// and current at `current`; without one no link and no picture, never current, and "…" as its pending text. Every position of the window must
// be below `bases.size()`, and one with a base below `keys.size()`.
std::vector<ShowcasePick> set_thumbnail(std::span<const std::optional<std::string>> bases,
                                        std::span<const std::string> keys, std::size_t current, std::size_t first,
                                        std::size_t end, std::size_t limit);

// The caption lines of chapter `index`: its place among the set's arenas, the arena's name and map, and the paused
// line while any entry of the page is paused.
std::vector<std::string> chapter_captions(const i18n::Localizer& localizer, const SetPageData& data,
                                          std::size_t index);

// The viewer of kind "set"; `game_address` is where the state line sends the player when no CS2 install was found.
ShowcaseViewer set_viewer(const i18n::Localizer& localizer, const SetPageData& data,
                          const std::optional<std::string>& view, std::string_view game_address);

} // namespace training::showcase
