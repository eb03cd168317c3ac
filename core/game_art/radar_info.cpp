/*
 * Reads and writes a radar description as JSON. Two record tables drive the reading, while the
 * writing is spelled out by hand, so a change to a member's name or type must be made on both
 * sides. The result is the text that the disk cache keeps next to a radar's picture and parses
 * again in a later run.
 */
#include "core/game_art/radar_info.h"

#include "base/json/from_text.h"
#include "base/json/readers.h"
#include "base/json/record.h"

namespace {

using namespace base::json;
using game_art::RadarInfo;
using game_art::RadarLevel;

// Shared by both records, so a level inside a radar may be an array too, such as ["lower", -500,
// -100].
constexpr RecordOptions arrays_too{.array_form = ArrayForm::accepted};

// The order of the entries is part of the format: in the array form a value is matched to its
// member by position, so reordering them would change what such an array means.
constexpr Record<RadarLevel, 3> level_record{"RadarLevel",
                                             {
                                                 required<&RadarLevel::name, read_text>("name"),
                                                 required<&RadarLevel::min_z, read_finite_number>("min_z"),
                                                 required<&RadarLevel::max_z, read_finite_number>("max_z"),
                                             },
                                             arrays_too};

// Wraps the fixed-size reader in the form a record entry takes. The origin needs exactly two
// finite numbers, x first.
base::Result<std::array<double, 2>, RawError> read_origin(const RawValue& value)
{
    return read_fixed_array<2>(value, read_finite_number);
}

// Each element goes through level_record, so one bad level fails the whole list rather than being
// skipped.
base::Result<std::vector<RadarLevel>, RawError> read_levels(const RawValue& value)
{
    return read_list(value, [](const RawValue& level) { return level_record.read(level); });
}

// In array form a radar reads as [1024, 1024, [-2000, 3000], 4.5, [["default", -16384, 16384]]].
constexpr Record<RadarInfo, 5> radar_record{"RadarInfo",
                                            {
                                                required<&RadarInfo::width, read_int<std::uint32_t>>("width"),
                                                required<&RadarInfo::height, read_int<std::uint32_t>>("height"),
                                                required<&RadarInfo::origin, read_origin>("origin"),
                                                required<&RadarInfo::scale, read_finite_number>("scale"),
                                                required<&RadarInfo::levels, read_levels>("levels"),
                                            },
                                            arrays_too};

} // namespace

RadarInfo game_art::RadarInfo::with_default_level(std::uint32_t width, std::uint32_t height,
                                                  std::array<double, 2> origin, double scale)
{
    return RadarInfo{.width = width,
                     .height = height,
                     .origin = origin,
                     .scale = scale,
                     .levels = {RadarLevel{.name = "default", .min_z = -16384, .max_z = 16384}}};
}

// The keys must match those in level_record, or a kept description could not be read back.
void game_art::write_json(base::json::Writer& writer, const RadarLevel& level)
{
    writer.begin_object();
    writer.key("name").string(level.name);
    writer.key("min_z").number(level.min_z);
    writer.key("max_z").number(level.max_z);
    writer.end_object();
}

void game_art::write_json(base::json::Writer& writer, const RadarInfo& radar)
{
    writer.begin_object();
    writer.key("width").integer(radar.width);
    writer.key("height").integer(radar.height);
    // Written as a two-element array, x then y, which is the shape read_origin expects.
    writer.key("origin").begin_array().number(radar.origin[0]).number(radar.origin[1]).end_array();
    writer.key("scale").number(radar.scale);
    writer.key("levels").begin_array();
    for (const auto& level : radar.levels)
        write_json(writer, level);
    writer.end_array();
    writer.end_object();
}

base::Result<std::string, base::json::WriteError> game_art::to_json(const RadarInfo& radar)
{
    base::json::Writer writer;
    write_json(writer, radar);
    // Finishing consumes the writer and is where a failure of any earlier write is handed to the
    // caller.
    return std::move(writer).finish();
}

base::Result<RadarInfo, base::json::ParseError> game_art::parse_radar_info(std::string_view text)
{
    return base::json::from_text(text, {}, [](const RawValue& root) { return radar_record.read(root); });
}
