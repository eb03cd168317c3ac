/*
 * Turns a set's arenas and their entry states into one viewer with a strip of numbered chapters.
 * set_viewer first builds the script data, then pairs arenas with states, takes a picture base per
 * pair from chapter_picture and settles on the chapter to show. Without a picture, set_state
 * reduces the states to one line for the empty block; otherwise set_thumbnail and chapter_captions
 * fill in the strip and the caption. Chapters and states are matched by index alone, so both lists
 * must keep the same order.
 */
#include "core/training/showcase/set_viewer.h"

#include "core/training/showcase/arena_viewer.h"
#include "core/training/showcase/empty_viewer.h"

#include "base/percent_encoding.h"

#include <algorithm>

namespace {

using ::showcase::ShowcaseEntryState;
using ::showcase::ShowcaseReason;
using ::showcase::ShowcaseStatus;
using i18n::localizer::text;

// A set of up to eight arenas shows them all; a longer one shows seven and links to the list for the rest.
constexpr std::size_t most_tiles = 8;
// One tile fewer than the maximum, so the link takes the eighth place: 8 arenas give 8 tiles, 9
// give 7 tiles and a link counting 2.
constexpr std::size_t tiles_with_more = 7;

bool any_paused(std::span<const ShowcaseEntryState> states)
{
    return std::any_of(states.begin(), states.end(),
                       [](const ShowcaseEntryState& state) { return state.status == ShowcaseStatus::paused; });
}

// The state line's status and reason of the whole set: while any entry is still on its way the set is too (paused
// when one is paused); once every entry is unavailable, with their common reason, or failed when they differ.
std::pair<ShowcaseStatus, std::optional<ShowcaseReason>> set_state(std::span<const ShowcaseEntryState> states)
{
    // The test for an empty list matters because all_of is true for no elements; without it the
    // front() below would read from an empty span. A set with no states therefore counts as
    // preparing.
    bool all_unavailable = !states.empty() && std::all_of(states.begin(), states.end(), [](const auto& state) {
        return state.status == ShowcaseStatus::unavailable;
    });
    if (!all_unavailable)
        return {any_paused(states) ? ShowcaseStatus::paused : ShowcaseStatus::preparing, std::nullopt};
    // The first reason stands for the whole set until another differs: two entries with no_install
    // give no_install, one with no_install and one with failed give failed. An absent reason is
    // compared like any other value.
    std::optional<ShowcaseReason> reason = states.front().reason;
    for (const ShowcaseEntryState& state : states)
        if (state.reason != reason)
            return {ShowcaseStatus::unavailable, ShowcaseReason::failed};
    return {ShowcaseStatus::unavailable, reason};
}

} // namespace

std::optional<std::string> training::showcase::chapter_picture(const ShowcaseEntryState& state)
{
    if (!state.key)
        return std::nullopt;
    const ::showcase::ShowcaseStill* chosen = nullptr;
    // Only a drawn start still ends the search, so one that is planned but not done leaves the
    // poster its chance.
    for (const auto& still : state.stills)
        if (still.kind == "start" && still.done) {
            chosen = &still;
            break;
        }
    if (!chosen && state.poster)
        for (const auto& still : state.stills)
            if (still.id == *state.poster && still.done) {
                chosen = &still;
                break;
            }
    if (!chosen)
        return std::nullopt;
    return arena_picture_base(state.arena, *state.key) + "/" + chosen->id;
}

std::vector<training::showcase::ShowcasePick>
training::showcase::set_thumbnail(std::span<const std::optional<std::string>> bases, std::span<const std::string> keys,
                                  std::size_t current, std::size_t first, std::size_t end, std::size_t limit)
{
    std::vector<ShowcasePick> strip;
    // The comparison comes before the subtraction because the positions are unsigned: an end below
    // first would wrap to a huge count. With first 0, end 12 and limit 7 the count is 7.
    const std::size_t count = std::min(end > first ? end - first : 0, limit);
    for (std::size_t position = first; position < first + count; ++position) {
        ShowcasePick pick;
        pick.label = std::to_string(position + 1);
        if (const auto& base = bases[position]) {
            pick.id = keys[position];
            pick.picture = *base + ".thumb.jpg";
            pick.href = "?view=" + base::encode_path_segment(pick.id);
            pick.current = position == current;
        } else {
            pick.pending = "…";
        }
        strip.push_back(std::move(pick));
    }
    return strip;
}

std::vector<std::string> training::showcase::chapter_captions(const i18n::Localizer& localizer,
                                                              const SetPageData& data, std::size_t index)
{
    std::vector<std::string> lines;
    lines.push_back(i18n::localizer::text_with_numbers(
        localizer, "showcase-caption-chapter",
        {{"n", static_cast<double>(index + 1)}, {"count", static_cast<double>(data.arena_count)}}));
    // An index past the chapters still gives the place line, just without name and map.
    if (index < data.chapters.size()) {
        lines.push_back(data.chapters[index].name);
        lines.push_back(data.chapters[index].map);
    }
    if (any_paused(data.states))
        lines.push_back(text(localizer, "showcase-paused"));
    return lines;
}

training::showcase::ShowcaseViewer training::showcase::set_viewer(const i18n::Localizer& localizer,
                                                                 const SetPageData& data,
                                                                 const std::optional<std::string>& view,
                                                                 std::string_view game_address)
{
    std::vector<ViewerChapter> chapters;
    std::vector<::showcase::ShowcaseAsk> asks;
    for (std::size_t i = 0; i < data.chapters.size(); ++i) {
        chapters.push_back({data.chapters[i].arena, "?view=" + base::encode_path_segment(data.chapters[i].arena),
                            chapter_captions(localizer, data, i)});
        // The script's asks carry the revision the page asked about, as the rows' own lead asks do.
        if (i < data.states.size())
            asks.push_back({data.chapters[i].arena, std::nullopt, ::showcase::Part::lead, data.chapters[i].revision});
    }
    ShowcaseViewer viewer;
    viewer.kind = "set";
    viewer.chapters = true;
    viewer.config = viewer_controls(localizer, "set", asks, data.states, view, chapters);

    // There may be fewer states than arenas, so only the pairs both lists have are looked at; with
    // 5 arenas and 3 states the last two get no tile.
    const std::size_t positions = std::min(data.chapters.size(), data.states.size());
    std::vector<std::optional<std::string>> pictures;
    std::vector<std::string> keys;
    for (std::size_t i = 0; i < positions; ++i) {
        pictures.push_back(chapter_picture(data.states[i]));
        keys.push_back(data.chapters[i].arena);
    }
    std::optional<std::size_t> shown;
    // A view that names an unknown arena, or one without a picture yet, leaves shown unset and
    // falls through to the first chapter with a picture.
    for (std::size_t i = 0; i < positions && view; ++i)
        if (pictures[i] && keys[i] == *view) {
            shown = i;
            break;
        }
    for (std::size_t i = 0; i < positions && !shown; ++i)
        if (pictures[i])
            shown = i;
    // The configuration is already set, so this early return still gives the script what it
    // follows the entries with.
    if (!shown) {
        auto [status, reason] = set_state(data.states);
        viewer.empty = state_text(localizer, status, reason, data.title, game_address);
        return viewer;
    }

    viewer.picture = *pictures[*shown] + ".jpg";
    // The page script plays the chapters one after another on the canvas (each chapter's start picture, or its
    // gameplay once complete), opening on the chapter shown here.
    viewer.canvas = true;
    viewer.alt = text(localizer, "showcase-alt-start");
    viewer.tag = text(localizer, "showcase-still-start");
    const bool long_set = data.arena_count > most_tiles;
    viewer.picks = set_thumbnail(pictures, keys, *shown, 0, positions, long_set ? tiles_with_more : most_tiles);
    if (long_set)
        viewer.more = ShowcaseMore{
            "#arenas-heading",
            i18n::localizer::text_with_numbers(
                localizer, "showcase-more", {{"count", static_cast<double>(data.arena_count - tiles_with_more)}})};
    viewer.captions = chapter_captions(localizer, data, *shown);
    return viewer;
}
