/*
 * Turns one Workshop package into a plain-text report. read_training_map loads the package's maps,
 * hands each to maplogic::read_training_map with the package's title and the official map names,
 * and prints a headline per map, then indented lines for its zeduvas, player settings, brief and
 * left-out items. A reader error becomes the result's error through error_text, while a package
 * without maps still gives a normal report. Nothing is kept between calls.
 */
#include "tolvo-editor/imports/training_report.h"

#include "tolvo-editor/imports/map_names.h"
#include "tolvo-editor/imports/maplogic.h"

#include "cs2-assets/file_probe.h"
#include "cs2-assets/workshop/workshop.h"

#include <fmt/format.h>

namespace editor::training {

namespace {

// The text between the quotes is not escaped, so this is for reading, not for parsing back.
std::string quoted_or_none(const std::optional<std::string>& value)
{
    return value ? fmt::format("Some(\"{}\")", *value) : std::string("None");
}

// The title of the Workshop item this file belongs to, or the file name without its extension when
// the file lies outside a library or the library's list doesn't hold it.
std::string pack_name(const std::filesystem::path& path)
{
    std::string name = path.has_filename() ? path.stem().string() : std::string();
    // The sixth folder above the file: <library>/steamapps/workshop/content/730/<item>/<file>.
    int folders = 0;
    // Counts the folders down from the root: /games/steamapps/workshop/content/730/123/x.vpk has
    // six, which makes /games the library. With fewer than six the climb below would run past the
    // top.
    for (auto at = path.parent_path(); at.has_relative_path(); at = at.parent_path())
        ++folders;
    if (folders < 6)
        return name;
    const std::filesystem::path library = path.parent_path().parent_path().parent_path().parent_path().parent_path().parent_path();
    // Paths compare as spelled, so a file named by another route to the same place keeps its file
    // name as the title.
    for (const assets::workshop::WorkshopMap& item : assets::workshop::list_workshop_maps(assets::RealFiles(), library))
        if (item.path == path)
            return item.title;
    return name;
}

} // namespace

std::string error_text(const assets::AssetError& error)
{
    std::string text = error.to_string();
    if (error.cause)
        text += ": " + *error.cause;
    return text;
}

base::Result<std::string, std::string> read_training_map(const std::filesystem::path& path)
{
    auto maps = assets::workshop::read_workshop_map(path);
    if (!maps)
        return base::unexpected(error_text(maps.error()));
    const std::string pack = pack_name(path);
    if (maps->empty())
        return pack + ": no map in this pack\n";
    const std::vector<std::string> known(maplogic::official_maps().begin(), maplogic::official_maps().end());
    std::string out;
    for (const assets::workshop::WorkshopMapContent& map : *maps) {
        const maplogic::TrainingMapReading reading = maplogic::read_training_map(map, pack, known);
        const std::string where = reading.map_guess ? "plays on " + map_display_name(*reading.map_guess)
                                                    : std::string("no official map guessed");
        out += fmt::format("{} ({}): {} \u00b7 {} zeduvas \u00b7 {} spawns \u00b7 {} hint zones\n", pack, map.name, where,
                           reading.zeduvas.size(), reading.spawns.size(), reading.hint_zones.size());
        for (const maplogic::FoundZeduva& z : reading.zeduvas) {
            std::string weapon = z.grenade;
            while (weapon.starts_with("weapon_"))
                weapon.erase(0, 7);
            std::string line = fmt::format("  {} \u00b7 {} \u00b7 {}", z.name, weapon, z.technique);
            if (z.eye_height < 56.0)
                line += " crouched";
            if (z.click)
                line += fmt::format(" \u00b7 {} click", *z.click);
            if (z.by_hand)
                line += fmt::format(" \u00b7 by hand: {}", *z.by_hand);
            for (const std::string& note : z.notes)
                line += fmt::format(" \u00b7 \u25d0 {}", note);
            line += fmt::format(" \u00b7 at {:.2f} {:.2f} {:.2f}, aim {:.2f} {:.2f}\n", z.stand[0], z.stand[1], z.stand[2],
                                z.pitch, z.yaw);
            out += line;
        }
        // Tests whether each value was found, not what it is: an auto_bhop found as false still
        // prints the line, with Some(false).
        if (reading.team || reading.armor || reading.ammo || reading.auto_bhop)
            out += fmt::format("  player: PlayerFound {{ team: {}, armor: {}, ammo: {}, auto_bhop: {} }}\n",
                               quoted_or_none(reading.team), quoted_or_none(reading.armor), quoted_or_none(reading.ammo),
                               reading.auto_bhop ? fmt::format("Some({})", *reading.auto_bhop) : std::string("None"));
        if (reading.brief) {
            std::string brief = *reading.brief;
            // Keeps the brief on one report line: "a\nb" becomes "a / b". The inserted text holds
            // no line break, so searching on from the same spot ends.
            for (std::size_t at = 0; (at = brief.find('\n', at)) != std::string::npos;)
                brief.replace(at, 1, " / ");
            out += "  brief: " + brief + "\n";
        }
        for (const maplogic::SummaryLine& left : reading.summary)
            out += fmt::format("  left out ({}): {}\n", left.count, left.text);
    }
    return out;
}

} // namespace editor::training
