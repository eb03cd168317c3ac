/*
 * Turns the page's query and the overlay of one map into the view the page draws, and writes the
 * same query back into its links. overlays_view narrows the overlay to the asked side first, and
 * the layer counts and the empty flag follow from that narrowed copy. The notes and the number of
 * matches come from the whole overlay instead, so they stay the same whichever side is chosen. The
 * links are built from the map that is shown, which may differ from the one the query asked for.
 */
#include "core/matches/overlays_view.h"

#include "core/cards/map_label.h"
#include "core/matches/list_filter.h"

#include "base/json/writer.h"
#include "base/percent_encoding.h"

#include <algorithm>
#include <array>

namespace {

using i18n::localizer::text;

struct Layer {
    std::string_view key;
    std::string_view label_id;
};

// The order matters: layer_buttons reads row 0 as deaths, row 1 as kills, and takes each later row
// as the grenade kind numbered row - 2. "fire" in row 5 therefore counts the marks whose kind is
// 3, and a moved row would show another layer's count.
constexpr std::array<Layer, 7> layers = {{
    {"deaths", "overlays-deaths"},
    {"kills", "overlays-kills"},
    {"smoke", "overlays-kind-smoke"},
    {"flash", "overlays-kind-flash"},
    {"he", "overlays-kind-he"},
    {"fire", "overlays-kind-fire"},
    {"decoy", "overlays-kind-decoy"},
}};

// Works for deaths, kills and grenades alike, as it asks of a place only that it has a side. The
// order of the places is kept.
template <typename Place>
std::vector<Place> of_side(const std::vector<Place>& places, replay::Side side)
{
    std::vector<Place> kept;
    std::copy_if(places.begin(), places.end(), std::back_inserter(kept),
                 [&](const Place& place) { return place.side == side; });
    return kept;
}

std::string overlay_texts(const i18n::Localizer& localizer)
{
    base::json::Writer out;
    out.begin_object();
    out.key("level-upper").string(text(localizer, "replay-level-upper"));
    out.key("level-lower").string(text(localizer, "replay-level-lower"));
    // Each placeholder is given itself as its value, so "{n}" is still in the finished text and
    // the number can be put in later, mark by mark.
    out.key("mark-deaths").string(i18n::localizer::text_with_args(localizer, "overlays-mark-deaths", {{"n", "{n}"}}));
    out.key("mark-kills").string(i18n::localizer::text_with_args(localizer, "overlays-mark-kills", {{"n", "{n}"}}));
    out.key("mark-grenade")
        .string(i18n::localizer::text_with_args(localizer, "overlays-mark-grenade", {{"kind", "{kind}"}, {"n", "{n}"}}));
    for (std::string_view kind : {"smoke", "flash", "he", "fire", "decoy"})
        out.key("kind-" + std::string(kind)).string(text(localizer, "replay-kind-" + std::string(kind)));
    out.end_object();
    // Should the writer fail, the page still gets a valid, empty JSON object.
    auto json = std::move(out).finish();
    // The texts come from the bundled resources, which are UTF-8.
    return json ? std::move(*json) : std::string("{}");
}

} // namespace

// A later valid pair wins and a refused value changes nothing: "side=ct&side=t" gives t, while
// "side=ct&side=both" stays ct, because both is only the default and is not read as a value.
matches::overlay::OverlaysQuery matches::overlay::parse_overlays_query(std::string_view query)
{
    OverlaysQuery parsed;
    for (const auto& [key, value] : base::form_urldecode(query)) {
        if (key == "map" && is_map_name(value))
            parsed.map = value;
        else if (key == "side" && value == "ct")
            parsed.side = OverlaySide::ct;
        else if (key == "side" && value == "t")
            parsed.side = OverlaySide::t;
    }
    return parsed;
}

// Both sides are written by leaving "side" out, which parse_overlays_query reads back as both. The
// map "abc" with ct gives "?map=abc&side=ct" after the path. The path must not carry a query of
// its own, since "?" is put in front of the pairs.
std::string matches::overlay::overlays_query(std::string_view path, const OverlaysQuery& query)
{
    base::FormPairs pairs;
    if (!query.map.empty())
        pairs.emplace_back("map", query.map);
    if (query.side != OverlaySide::both)
        pairs.emplace_back("side", query.side == OverlaySide::ct ? "ct" : "t");
    std::string written = base::form_urlencode_pairs(pairs);
    return written.empty() ? std::string(path) : std::string(path) + "?" + written;
}

matches::OverlayPoints matches::overlay::filter_side(const OverlayPoints& overlay, OverlaySide side)
{
    if (side == OverlaySide::both)
        return overlay;
    replay::Side kept = side == OverlaySide::ct ? replay::Side::ct : replay::Side::t;
    // Built field by field, so a field added to OverlayPoints has to be copied here too, or it is
    // lost as soon as one side is chosen.
    OverlayPoints copy;
    copy.map = overlay.map;
    copy.matches = overlay.matches;
    copy.skipped = overlay.skipped;
    copy.left_out = overlay.left_out;
    copy.deaths = of_side(overlay.deaths, kept);
    copy.kills = of_side(overlay.kills, kept);
    copy.grenades = of_side(overlay.grenades, kept);
    return copy;
}

std::vector<matches::overlay::FilterChip> matches::overlay::map_chips(const i18n::Localizer&,
                                                                      std::span<const LibraryMap> maps,
                                                                      std::span<const contract::MapFilter> labels,
                                                                      OverlaySide side, std::string_view shown)
{
    std::vector<FilterChip> chips;
    // Each link keeps the current side, so changing the map does not reset it. The active chip is
    // found by the shown map, so one is marked even when the query named no map.
    for (const LibraryMap& map : maps)
        chips.push_back({training::map_label(labels, map.map),
                         overlays_query("/dashboard/matches/overlays", {map.map, side}), map.map == shown});
    return chips;
}

std::vector<matches::overlay::FilterChip> matches::overlay::side_chips(const i18n::Localizer& localizer,
                                                                       std::string_view shown,
                                                                       const OverlaysQuery& query)
{
    // The shown map goes into the links rather than query.map, which can be empty or a map the
    // library does not have; changing sides then stays on the map in view.
    std::string map(shown);
    auto chip = [&](std::string label, OverlaySide side) {
        return FilterChip{std::move(label), overlays_query("/dashboard/matches/overlays", {map, side}),
                          query.side == side};
    };
    return {chip(text(localizer, "overlays-side-both"), OverlaySide::both), chip("T", OverlaySide::t),
            chip("CT", OverlaySide::ct)};
}

std::vector<matches::overlay::LayerButton> matches::overlay::layer_buttons(const i18n::Localizer& localizer,
                                                                           const OverlayPoints& filtered)
{
    std::vector<LayerButton> buttons;
    for (std::size_t row = 0; row < layers.size(); ++row) {
        std::uint64_t count = 0;
        if (row == 0)
            count = filtered.deaths.size();
        else if (row == 1)
            count = filtered.kills.size();
        else
            count = static_cast<std::uint64_t>(
                std::count_if(filtered.grenades.begin(), filtered.grenades.end(), [&](const OverlayGrenadeMark& g) {
                    // The row is at least 2 here, so the unsigned subtraction cannot wrap.
                    return static_cast<std::size_t>(g.kind) == row - 2;
                }));
        // A layer without places gets its button too, with a count of 0, so the row of buttons is
        // the same for every map and side.
        buttons.push_back({text(localizer, layers[row].label_id), std::string(layers[row].key), count});
    }
    return buttons;
}

matches::overlay::OverlaysView matches::overlay::overlays_view(const i18n::Localizer& localizer,
                                                               std::span<const LibraryMap> maps,
                                                               const OverlayPoints& overlay,
                                                               const OverlaysQuery& query,
                                                               std::span<const contract::MapFilter> labels)
{
    OverlayPoints filtered = filter_side(overlay, query.side);
    OverlaysView view;
    if (overlay.skipped != 0)
        view.notes.push_back(i18n::localizer::text_with_numbers(localizer, "overlays-skipped",
                                                                {{"count", static_cast<double>(overlay.skipped)}}));
    if (overlay.left_out != 0)
        view.notes.push_back(i18n::localizer::text_with_numbers(localizer, "overlays-left-out",
                                                                {{"count", static_cast<double>(overlay.left_out)}}));
    view.map_chips = map_chips(localizer, maps, labels, query.side, overlay.map);
    view.side_chips = side_chips(localizer, overlay.map, query);
    view.layers = layer_buttons(localizer, filtered);
    // True when the chosen side has no places, even if the other side has some.
    view.empty = std::all_of(view.layers.begin(), view.layers.end(), [](const LayerButton& b) { return b.count == 0; });
    view.map = overlay.map;
    view.map_label = training::map_label(labels, overlay.map);
    view.matches_count = i18n::localizer::text_with_numbers(
        localizer, "matches-count", {{"count", static_cast<double>(overlay.matches.size())}});
    // Carries the same map and side as the counts above, so the places fetched from it belong to
    // the layers the buttons describe.
    view.points_url = overlays_query("/dashboard/matches/overlays/points.json", {overlay.map, query.side});
    view.replay_url = "/dashboard/matches/";
    view.texts = overlay_texts(localizer);
    return view;
}
